#pragma once
// Decorative copies of an object that lies inactive on the screen, made one after another in real
// time (the coin burst of the result screen), with a random sound when set.
#include <cstdint>

#include "core/audio/RandomPlaySound.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

class UI_PublicClone : public engine::Component {
public:
    engine::Ref<engine::GameObject> clone;
    float delay = 0.05f;
    int32_t count = 5;
    engine::Ref<RandomPlaySound> randomPlaySound;

    void ClonProcess();
    void Clone();

    void Serialize(engine::Archive& ar) override;

private:
    engine::Sequence ClonProcessRoutine();
};
