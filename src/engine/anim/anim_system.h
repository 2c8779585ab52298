#pragma once
// The animation system: advances skeletons and animators once per frame in System::Frame() (after
// Update, before LateUpdate) by the scaled frame step, and draws skeletons in System::Render().
// Registered with the world on first use; Reset forgets every component.
#include <vector>

#include "engine/kernel/object.h"
#include "engine/kernel/world.h"

namespace engine {

class SkeletonComponent;
class Animator;

class AnimSystem : public System {
public:
    static AnimSystem& Get();

    void Add(SkeletonComponent* s);
    void Remove(SkeletonComponent* s);
    void Add(Animator* a);
    void Remove(Animator* a);

    void Frame() override;
    void Render() override;
    void Reset() override;

private:
    std::vector<Ref<SkeletonComponent>> skeletons_;
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
