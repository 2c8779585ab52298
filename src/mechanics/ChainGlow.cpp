/*
 * Places a hint tip on a rope or other interactable object and switches it on and off. Awake
 * decides once whether it serves a rope, creates the tip and subscribes to the shared turn-on
 * event; Update then keeps a rope's tip between its surviving end links. Showing and hiding both
 * go through Higlighter, which replaces the running routine, so the latest request wins.
 * GlowRopesManager adds the component to the ropes and lasers it finds when it awakes.
 */
#include "mechanics/ChainGlow.h"

#include "core/flow/LevelsManager.h"
#include "core/rig/Core.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"
#include "engine/render/sprite_renderer.h"
#include "mechanics/Chain.h"
#include "mechanics/Link.h"

LF_REGISTER_COMPONENT(ChainGlow)
LF_REGISTER_COMPONENT(GlowRopesManager)

void ChainGlow::Serialize(engine::Archive& ar) {
    ar("tip", tip);
    ar("handleGlowRenderer", handleGlowRenderer);
    ar("barGlowRenderer", barGlowRenderer);
    ar("highlightSpeed", highlightSpeed);
}

// The midpoint between the first and last links that still exist, so the tip moves as links are
// destroyed. With ends at x = 2 and x = 6 it lies at x = 4. With no link left it falls back to
// this object's own position.
engine::Vec3 ChainGlow::TipPlace() const {
    Chain* c = chain.get();
    Link *first = nullptr, *last = nullptr;
    if (c)
        for (auto& r : c->connectedLinks)
            if (Link* l = r.get()) {
                if (!first) first = l;
                last = l;
            }
    if (!first) return transform().position();
    engine::Vec3 m = (first->transform().position() + last->transform().position()) * 0.5f;
    m.z = 0;
    return m;
}

void ChainGlow::Awake() {
    InteractableObject* io = GetComponent<InteractableObject>();
    if (!io) return;
    const engine::TemplateRef tipTemplate{"ChainGlow/Tip"};
    if (Chain* c = dynamic_cast<Chain*>(io)) {
        chain = c;
        isChain = true;
        Link *first = nullptr, *last = nullptr;
        for (auto& r : c->connectedLinks)
            if (Link* l = r.get()) {
                if (!first) first = l;
                last = l;
            }
        // A rope that has no links at this moment gets no tip, and later code checks for that.
        if (first && engine::Resources::Exists(tipTemplate.path)) {
            const engine::Quat rot =
                engine::Quat::FromToRotation(first->transform().position(), last->transform().position());
            tip = engine::Instantiate(tipTemplate, TipPlace(), rot, &transform(), false);
        }
    } else {
        isChain = false;
        if (engine::Resources::Exists(tipTemplate.path))
            tip = engine::Instantiate(tipTemplate, transform().position(), transform().rotation(), &transform(), false);
    }
    InteractableObject::ImTurnOn.Add(this, &ChainGlow::HighlightOff);
}

void ChainGlow::OnDestroy() { InteractableObject::ImTurnOn.Remove(this, &ChainGlow::HighlightOff); }

// Follows only while the tip is showing. Once the last link is gone the tip stays where it was,
// since TipPlace would otherwise make it jump to the rope object's own position.
void ChainGlow::Update() {
    if (!isChain || !tip || !tip->activeSelf() || !chain) return;
    bool any = false;
    for (auto& r : chain->connectedLinks) any = any || static_cast<bool>(r);
    if (any) tip->transform().SetPosition(TipPlace());
}

void ChainGlow::Higlighter(float endAlpha) {
    highlightRoutine.Stop();
    highlightRoutine = StartCoroutine(HighlightSequence(endAlpha));
}

// The tip switches at the start, and only the sign of endAlpha matters. The loop afterwards just
// counts time: at speed 2 it runs for about half a second.
engine::Sequence ChainGlow::HighlightSequence(float endAlpha) {
    if (endAlpha > 0) {
        if (engine::GameObject* t = tip.get()) {
            t->transform().SetRotation(transform().rotation().Inverse() * engine::Quat::EulerZ(90));
            t->SetActive(true);
        }
    } else if (engine::GameObject* t = tip.get()) {
        t->SetActive(false);
    }
    if (highlightSpeed <= 0) co_return;  // the count would never reach its end
    float value = 0;
    while (value < 1) {
        value = std::min(1.0f, value + engine::Time::deltaTime * highlightSpeed);
        co_await engine::WaitForFixedUpdate();
    }
}

void GlowRopesManager::Awake() {
    if (Core::AlreadyDestroyed()) return;
    // The castle scene gets no glows.
    if (engine::SceneManager::GetActiveScene().buildIndex == LevelsManager::GetCastleScene(false)) return;
    for (InteractableObject* io : engine::World::FindObjectsOfType<InteractableObject>()) {
        const bool rope = dynamic_cast<Chain*>(io) != nullptr;
        // Lasers are looked up by their registered name, so this manager needs no part of them.
        const bool laser = io->TypeName() == "Laser";
        // An object that already carries a glow keeps it, with its stored settings, and gets no
        // second one.
        if ((rope || laser) && !io->GetComponent<ChainGlow>()) io->gameObject()->AddComponent<ChainGlow>();
    }
}
