/*
 * Answers taps on a castle pawn by counting them: animations and tap effects up to the ninth, the
 * main reaction at the tenth, exhaustion at the eleventh. Awake fetches the component that matches
 * pawnType and, for a princess only, reads the saved exhaustion back. Tap does the checks and the
 * counting, then TapActions picks the step from tapCount. TapHeartLogic works on its own, spawning
 * an effect and removing it and itself after a delay.
 */
#include "meta/castle/TapLogicPawn.h"

#include "core/device/PublicVibration.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/KnightCastleController.h"
#include "meta/Princess.h"
#include "meta/castle/CastleEconomyLinks.h"

LF_REGISTER_COMPONENT(TapLogicPawn)
LF_REGISTER_METHOD(TapLogicPawn, TapAction)
LF_REGISTER_COMPONENT(TapHeartLogic)

void TapLogicPawn::Serialize(engine::Archive& ar) {
    ar("pawnType", pawnType);
    ar("tapHeart", tapHeart);
    ar("ignoreTapParticle", ignoreTapParticle);
    ar("id", id);
}

// A missing key means not exhausted. Any stored text without "false" in it counts as exhausted,
// including the "true" written by Exhaust and TapAction.
bool TapLogicPawn::ReadsExhausted(const std::string& key) {
    if (!engine::Prefs::HasKey(key)) return false;
    return engine::Prefs::GetString(key).find("false") == std::string::npos;
}

void TapLogicPawn::Awake() {
    if (pawnType == EPawnType::Princess) {
        tapActionDone = ReadsExhausted(KeyName());
        princess = GetComponent<Princess>();
    } else {
        knight = GetComponent<KnightCastleController>();
    }
    publicVibration = GetComponent<PublicVibration>();
}

void TapLogicPawn::Start() {
    castle_economy::RegisterTapKey(KeyName());
}

void TapLogicPawn::Tap(engine::Vec2 tapPos) {
    Princess* p = princess.get();
    KnightCastleController* k = knight.get();
    if (pawnType == EPawnType::Princess && !p) {
        engine::Log::Error(gameObject()->name() + ": a princess pawn without its Princess; the tap is skipped");
        return;
    }
    if (pawnType == EPawnType::Knight && !k) {
        engine::Log::Error(gameObject()->name() + ": a knight pawn without its KnightCastleController; the tap is skipped");
        return;
    }
    if (tapActionDone) {
        if (p) p->PlaySadAnimation();
        return;
    }
    // Tested before the increment, so a count of 10 still passes and becomes 11, the step that
    // exhausts the pawn and sets the count back to 0.
    if (tapCount > 10) return;
    if (k) {
        if (!k->chairLogic) k->StartTapIdle();
        ++tapCount;
    } else {
        // Leaves before the increment, so a tap during the reward state does not use up a step.
        if (p->princessState == Princess::EPrincessState::GiveReward) return;
        p->StartTapIdle();
        ++tapCount;
    }
    if (PublicVibration* v = publicVibration.get()) v->Vibration_LightImpact();
    TapActions(tapPos);
    if (tapActionDone && p) p->PlaySadAnimation();
}

void TapLogicPawn::TapActions(engine::Vec2 pos) {
    // The count has already been raised, so the first tap arrives as 1.
    switch (tapCount) {
        case 1: case 4: case 7: RandomAnimation(); break;
        case 2: case 3: case 5: case 6: case 8: case 9:
            if (!ignoreTapParticle) InstantiateKiss(pos);
            break;
        case 10: TapAnimation(); break;
        case 11:
            if (Princess* p = princess.get(); p && pawnType == EPawnType::Princess) p->PlaySadAnimation();
            Exhaust();
            break;
        default: break;
    }
}

void TapLogicPawn::Exhaust() {
    tapCount = 0;
    tapActionDone = true;
    engine::Prefs::SetString(KeyName(), "true");
}

// Gives the reaction of the tenth tap and the exhausted state of the eleventh in one call,
// whatever the count was.
void TapLogicPawn::TapAction() {
    tapActionDone = true;
    tapCount = 0;
    TapAnimation();
    engine::Prefs::SetString(KeyName(), "true");
}

void TapLogicPawn::RandomAnimation() {
    if (KnightCastleController* k = knight.get()) k->PlayRandomAnimation();
    else if (Princess* p = princess.get()) p->PlayRandomAnimation();
}

void TapLogicPawn::TapAnimation() {
    // A knight only plays an animation and returns here, so coins and hints come from a princess
    // pawn alone.
    if (KnightCastleController* k = knight.get()) {
        k->PlayRandomAnimation();
        return;
    }
    Princess* p = princess.get();
    if (!p) return;
    p->PlayHappyAnimation();
    CastleController* castle = CastleController::Get();
    if (!castle) return;
    if (p->princessType == Princess::EPrincessType::Frog) {
        const float r = engine::Random::Global().Range(0.0f, 100.0f);
        const GlobalConfigs* configs = GlobalConfigs::Get();
        // With hints active, a draw of 85 spawns a hint and one of 80 a coin, so about one in five
        // gives a hint. Otherwise the threshold is 100, which the draw cannot exceed, and a coin
        // always comes.
        const float threshold = configs && configs->hintSettings.isActive ? 80.0f : 100.0f;
        if (r > threshold) castle->SpawnHint(&transform());
        else castle->SpawnCoin(&transform());
        return;
    }
    castle->SpawnCoin(&transform());
}

void TapLogicPawn::InstantiateKiss(engine::Vec2 spawnPos) {
    if (tapHeart.empty()) return;
    engine::Instantiate(tapHeart, engine::Vec3{spawnPos.x, spawnPos.y, 0});
}

// ---------------------------------------------------------------- hearts
void TapHeartLogic::Serialize(engine::Archive& ar) { ar("heart", heart); }

void TapHeartLogic::Start() {
    // The effect gets the shorter delay, 4 against 5, so it goes before this object does. If
    // nothing was spawned, only this object is removed.
    if (engine::GameObject* effect = engine::Instantiate(heart, transform().position())) Destroy(effect, 4);
    Destroy(gameObject(), 5);
}
