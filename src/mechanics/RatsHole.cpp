/*
 * Keeps the static list of holes and spawns the rats that run between them. Awake adds a hole to
 * `all` and draws its sprite, OnDestroy takes it out, and SliceGameController picks from that list
 * and calls SpawnRat. The round supplies the rat kind, this hole the start point and the paired
 * hole the goal.
 */
#include "mechanics/RatsHole.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/random.h"
#include "mechanics/SliceGameController.h"
#include "mechanics/SlisableRat.h"

LF_REGISTER_COMPONENT(RatsHole)

namespace {
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { RatsHole::all.clear(); });
}  // namespace

void RatsHole::Serialize(engine::Archive& ar) {
    ar("m_renderer", m_renderer);
    ar("holes", holes);
    ar("pair", pair);
    ar("ratHideout", ratHideout);
    ar("ratsNames", ratsNames);
}

void RatsHole::Awake() {
    all.emplace_back(this);
    if (!m_renderer) m_renderer = GetComponent<engine::SpriteRenderer>();
    if (engine::SpriteRenderer* r = m_renderer.get(); r && !holes.empty()) {
        const int i = engine::Random::Global().Range(0, static_cast<int>(holes.size()) - 1);
        r->sprite = holes[static_cast<size_t>(i)];
    }
}

void RatsHole::OnDestroy() {
    // Dead references go in the same pass as this hole.
    std::erase_if(all, [this](const engine::Ref<RatsHole>& h) { return !h || h.get() == this; });
}

engine::Vec3 RatsHole::HideoutPosition() const {
    const engine::GameObject* h = ratHideout.get();
    return h ? h->transform().position() : transform().position();
}

void RatsHole::SpawnRat() {
    SliceGameController* round = SliceGameController::Get();
    const RandomRat* kind = round ? round->GetRandomRat() : nullptr;
    if (!kind) {
        engine::Log::Error(name() + ": no rat kind to spawn (the round has no rats)");
        return;
    }
    if (kind->rat.empty()) {
        engine::Log::Error(name() + ": a rat kind of the round has no template; no rat spawns");
        return;
    }
    // Tested before Instantiate, so a hole without a pair leaves no stray rat in the scene.
    RatsHole* target = pair.get();
    if (!target) {
        engine::Log::Error(name() + ": the hole has no pair; no rat spawns");
        return;
    }
    engine::GameObject* g = engine::Instantiate(kind->rat, HideoutPosition());
    SlisableRat* rat = g ? g->GetComponent<SlisableRat>() : nullptr;
    if (!rat) {
        engine::Log::Error(name() + ": rat template \"" + kind->rat.path + "\" makes no rat");
        if (g) engine::Object::Destroy(g);
        return;
    }
    // The goal is the pair's hideout, or the pair itself when it has none. The second argument is
    // this hole's own transform, not its hideout.
    rat->SetTargetPosition(target->ratHideout ? &target->ratHideout->transform() : &target->transform(), &transform());
    const int layer = engine::Layers::NameToLayer("MinigameRat");
    // With a negative index the rat keeps its template's layers. Only direct children follow the
    // rat onto the layer; deeper ones keep theirs.
    if (layer >= 0) {
        g->SetLayer(layer);
        for (int i = 0; i < g->transform().childCount(); ++i) g->transform().GetChild(i)->gameObject()->SetLayer(layer);
    }
    g->SetName(SliceGameController::RatName(ratsNames));
}
