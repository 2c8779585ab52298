/*
 * Switches the castle scene between its two looks by rereading SettingsController::dungeonOn. Each
 * component subscribes its DungeonModeUpdate through Listen while it is enabled, and also calls it
 * once at the start, because no event announces the look already in force. The update sets
 * pictures, activity or music directly, except for the clouds, whose colour a coroutine fades over
 * several frames. The components share no state but that setting.
 */
#include "meta/castle/CastleBackdrop.h"

#include "core/audio/BackgroundMusicManager.h"
#include "core/device/SettingsController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/render/sprite_renderer.h"

LF_REGISTER_COMPONENT(CastleBackgroundContainer)
LF_REGISTER_COMPONENT(CastleCloudsContainer)
LF_REGISTER_COMPONENT(CastleLeafsContainer)
LF_REGISTER_COMPONENT(CastleBackgroundMusicChecker)

namespace {
// Both events lead to the same handler, which takes the look from dungeonOn and not from the event
// that fired. Each Add needs its Remove, or a disabled component would still be called.
template <class C>
void Listen(C* c, bool on) {
    if (on) {
        SettingsController::DungeonOnEvent.Add(c, &C::DungeonModeUpdate);
        SettingsController::DungeonOffEvent.Add(c, &C::DungeonModeUpdate);
    } else {
        SettingsController::DungeonOnEvent.Remove(c, &C::DungeonModeUpdate);
        SettingsController::DungeonOffEvent.Remove(c, &C::DungeonModeUpdate);
    }
}
}  // namespace

// ---------------------------------------------------------------- pictures
void CastleBackgroundContainer::Serialize(engine::Archive& ar) {
    ar("back", back);
    ar("castleBack", castleBack);
    ar("dungeonBack", dungeonBack);
    ar("front", front);
    ar("castleFront", castleFront);
    ar("dungeonFront", dungeonFront);
    ar("castleFrontY", castleFrontY);
    ar("dungeonFrontY", dungeonFrontY);
    ar("dungeon", dungeon);
}

void CastleBackgroundContainer::OnEnable() {
    Listen(this, true);
    DungeonModeUpdate();
}
void CastleBackgroundContainer::OnDisable() { Listen(this, false); }

void CastleBackgroundContainer::DungeonModeUpdate() {
    const bool d = SettingsController::dungeonOn;
    if (engine::SpriteRenderer* b = back.get()) b->sprite = d ? dungeonBack : castleBack;
    if (engine::SpriteRenderer* f = front.get()) {
        f->sprite = d ? dungeonFront : castleFront;
        // Only the height belongs to the look, so the position is read first and x and z are kept.
        engine::Vec3 p = f->transform().position();
        p.y = d ? dungeonFrontY : castleFrontY;
        f->transform().SetPosition(p);
    }
    if (engine::GameObject* g = dungeon.get()) g->SetActive(d);
}

// ---------------------------------------------------------------- clouds
void CastleCloudsContainer::Serialize(engine::Archive& ar) {
    ar("clouds", clouds);
    ar("castleColor", castleColor);
    ar("dungeonColor", dungeonColor);
}

void CastleCloudsContainer::OnEnable() {
    Listen(this, true);
    DungeonModeUpdate();
}
void CastleCloudsContainer::OnDisable() { Listen(this, false); }

bool CastleCloudsContainer::SameColor(engine::Color a, engine::Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

void CastleCloudsContainer::DungeonModeUpdate() {
    const engine::Color target = SettingsController::dungeonOn ? dungeonColor : castleColor;
    // A fade still running is stopped first; otherwise two fades with different targets would pull
    // the colours against each other.
    fade.Stop();
    fade = StartCoroutine(SetCloudColor(target));
}

engine::Sequence CastleCloudsContainer::SetCloudColor(engine::Color target) {
    // The first cloud's colour is the starting point for all of them, so the others take its shade
    // on the first step.
    engine::SpriteRenderer* first = clouds.empty() ? nullptr : clouds.front().get();
    if (!first) {
        engine::Log::Error(gameObject()->name() + ": no clouds to colour");
        co_return;
    }
    engine::Color current = first->color;
    while (!SameColor(current, target)) {
        // At 60 frames a second each step removes about 8.3 percent of the gap, so a gap of 1 in
        // one channel falls below SameColor's limit, a distance of 0.00001, after about 133 frames
        // or 2.2 s.
        current = engine::Color::Lerp(current, target, engine::Time::deltaTime * 5);
        for (const auto& c : clouds)
            if (engine::SpriteRenderer* r = c.get()) r->color = current;
        co_await engine::WaitForEndOfFrame();
    }
}

// ---------------------------------------------------------------- leaves
void CastleLeafsContainer::Serialize(engine::Archive& ar) { ar("leafs", leafs); }
void CastleLeafsContainer::OnEnable() {
    Listen(this, true);
    DungeonModeUpdate();
}
void CastleLeafsContainer::OnDisable() { Listen(this, false); }
void CastleLeafsContainer::DungeonModeUpdate() {
    if (engine::GameObject* g = leafs.get()) g->SetActive(SettingsController::dungeonOn);
}

// ---------------------------------------------------------------- music
void CastleBackgroundMusicChecker::Serialize(engine::Archive& ar) { ar("backgroundMusicManager", backgroundMusicManager); }
void CastleBackgroundMusicChecker::OnEnable() { Listen(this, true); }
void CastleBackgroundMusicChecker::OnDisable() { Listen(this, false); }
void CastleBackgroundMusicChecker::Start() { DungeonModeUpdate(); }

void CastleBackgroundMusicChecker::DungeonModeUpdate() {
    if (!BackgroundMusicManager::instance) {
        engine::GameObject* g = engine::Instantiate(backgroundMusicManager);
        if (!g) {
            engine::Log::Error(gameObject()->name() + ": no music service template (backgroundMusicManager)");
            return;
        }
    }
    // The new object is not used directly: instance is read again, and if creating the template
    // did not set it, the update ends here without a music change.
    BackgroundMusicManager* music = BackgroundMusicManager::instance.get();
    if (!music) return;
    music->SetCurMusicType(SettingsController::dungeonOn ? BackgroundMusicManager::MusicType::CastleDungeon
                                                         : BackgroundMusicManager::MusicType::Castle);
}
