#pragma once
// The boot scene's one component: it loads the scene "Logo" in the background and lets it replace
// the boot scene once the load has come to 90 % and 1.5 s of game time have passed.
#include <memory>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/sequence.h"

class LoadLogo : public engine::Component {
public:
    void Start() override;

private:
    engine::Sequence StartSequence();
    std::shared_ptr<engine::AsyncOperation> load_;
};
