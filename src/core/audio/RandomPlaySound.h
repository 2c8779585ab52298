#pragma once
// Plays a random sound out of an index range of a PlaySound; most gameplay code plays its sounds
// through it. StartRandomPlaySound and OnEnableRandomPlay play one each time their object is
// enabled.
#include "core/audio/PlaySound.h"
#include "engine/kernel/object.h"

class RandomPlaySound : public engine::Component {
public:
    engine::Ref<PlaySound> playSound;
    int32_t MinIndex = 0;
    int32_t MaxIndex = 1;
    bool DontFirstPlay = false;  // the first play request is ignored
    int32_t curInd = 0;          // the index played last

    void Serialize(engine::Archive& ar) override;
    void RandomPlay();
    void Stop();
};

class StartRandomPlaySound : public engine::Component {
public:
    engine::Ref<RandomPlaySound> randomPlaySound;
    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
};

class OnEnableRandomPlay : public engine::Component {
public:
    engine::Ref<RandomPlaySound> randomPlaySound;
    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
};
