#pragma once
// One rope of a level, recorded once (IniRope) as its pose and its end object's pose, with an
// inactive copy of the rope made at that pose. LoadState brings the copy into play, puts the end
// object back and makes a new copy, so the rope can be restored after a cut. In a developer run the
// key X does it.
#include "engine/kernel/object.h"
#include "engine/math.h"

class Chain;

class HintRope : public engine::Component {
public:
    // --- fields, in declaration order ---
    engine::Ref<Chain> chain;
    engine::Vec3 startpos;
    engine::Quat startrot = engine::Quat::Identity();
    engine::Vec3 Bstartpos;
    engine::Quat Bstartrot = engine::Quat::Identity();
    engine::Ref<engine::GameObject> A;
    engine::Ref<engine::GameObject> B;

    void IniRope();
    void LoadState();

    void Serialize(engine::Archive& ar) override;
    void Update() override;

private:
    void CopyChain();
    bool recorded_ = false;
};
