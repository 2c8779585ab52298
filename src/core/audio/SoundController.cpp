/*
 * Forwards each rope event to its RandomPlaySound, and for two of them first asks whether the
 * shared source is busy.
 */
#include "core/audio/SoundController.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(SoundController)
LF_REGISTER_METHOD(SoundController, RopeCutPlay)
LF_REGISTER_METHOD(SoundController, LaserRopeCutPlay)
LF_REGISTER_METHOD(SoundController, RopeTensionPlay)

namespace {
// A missing link in the chain counts as silence, so the caller still makes its request. Sounds on
// their own SelfAS are not seen.
bool SharedSourcePlaying(RandomPlaySound* r) {
    PlaySound* ps = r ? r->playSound.get() : nullptr;
    engine::AudioSource* as = ps ? ps->AS.get() : nullptr;
    return as && as->isPlaying();
}
}  // namespace

void SoundController::Serialize(engine::Archive& ar) {
    ar("RopeCut", RopeCut);
    ar("LaserRopeCut", LaserRopeCut);
    ar("RopeTension", RopeTension);
}

void SoundController::RopeCutPlay() {
    if (RopeCut) RopeCut->RandomPlay();
}

void SoundController::LaserRopeCutPlay() {
    if (LaserRopeCut && !SharedSourcePlaying(LaserRopeCut.get())) LaserRopeCut->RandomPlay();
}

void SoundController::RopeTensionPlay() {
    if (RopeTension && !SharedSourcePlaying(RopeTension.get())) RopeTension->RandomPlay();
}
