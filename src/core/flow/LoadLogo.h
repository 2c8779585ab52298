#pragma once
// The boot scene's one component: it loads the scene "Logo" in the background and lets it replace
// the boot scene once the load has come to 90 % and 1.5 s of game time have passed.
#include <memory>

#include "engine/kernel/object.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/sequence.h"

class LoadLogo : public engine::Component {
public:
    void Start() override;

private:
    engine::Sequence StartSequence();
    std::shared_ptr<engine::AsyncOperation> load_;
};
