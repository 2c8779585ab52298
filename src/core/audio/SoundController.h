#pragma once
// The rope sounds of a level scene, played by the rope and chain mechanisms.
#include "core/audio/RandomPlaySound.h"
#include "core/rig/Singleton.h"

class SoundController : public Singleton<SoundController> {
public:
    engine::Ref<RandomPlaySound> RopeCut;
    engine::Ref<RandomPlaySound> LaserRopeCut;
    engine::Ref<RandomPlaySound> RopeTension;

    void Serialize(engine::Archive& ar) override;
    void RopeCutPlay();
    // These two do not cut themselves off: they play only while their shared source is silent.
    void LaserRopeCutPlay();
    void RopeTensionPlay();
};
