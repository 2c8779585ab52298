/*
 * Draws an index for a PlaySound and remembers it in curInd, so that a later Stop addresses the
 * entry that was played. The two small components only forward their OnEnable to RandomPlay.
 */
#include "core/audio/RandomPlaySound.h"

#include "engine/kernel/archive.h"
#include "engine/random.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(RandomPlaySound)
LF_REGISTER_METHOD(RandomPlaySound, RandomPlay)
LF_REGISTER_METHOD(RandomPlaySound, Stop)
LF_REGISTER_COMPONENT(StartRandomPlaySound)
LF_REGISTER_COMPONENT(OnEnableRandomPlay)

void RandomPlaySound::Serialize(engine::Archive& ar) {
    ar("playSound", playSound);
    ar("MinIndex", MinIndex);
    ar("MaxIndex", MaxIndex);
    ar("DontFirstPlay", DontFirstPlay);
}

void RandomPlaySound::RandomPlay() {
    // The flag is used up by the first request and not set again, so later requests play normally.
    if (DontFirstPlay) {
        DontFirstPlay = false;
        return;
    }
    PlaySound* ps = playSound.get();
    if (!ps) return;
    curInd = engine::Random::Global().Range(MinIndex, MaxIndex);
    ps->PlaySoundNimber(curInd);
}

void RandomPlaySound::Stop() {
    // Before any play curInd is still 0, so this stops entry 0, or whatever its shared source is
    // playing.
    if (PlaySound* ps = playSound.get()) ps->StopSound(curInd);
}

void StartRandomPlaySound::Serialize(engine::Archive& ar) { ar("randomPlaySound", randomPlaySound); }
void StartRandomPlaySound::OnEnable() {
    if (RandomPlaySound* r = randomPlaySound.get()) r->RandomPlay();
}

void OnEnableRandomPlay::Serialize(engine::Archive& ar) { ar("randomPlaySound", randomPlaySound); }
void OnEnableRandomPlay::OnEnable() {
    if (RandomPlaySound* r = randomPlaySound.get()) r->RandomPlay();
}
