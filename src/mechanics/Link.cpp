/*
 * Gathers a rope link's component references, turns its collider into a trigger when the link is
 * cut, and hands the link's object to the listeners of the static cutEvent. References loaded from
 * the archive are kept, because Init fills only empty ones. Cut may add the burst effect, while
 * ForceCut asks for the rope-cut sound instead.
 */
#include "mechanics/Link.h"

#include "core/audio/SoundController.h"
#include "engine/fx/particle_system.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "mechanics/Chain.h"
#include "mechanics/ChainManager.h"

LF_REGISTER_COMPONENT(Link)
LF_REGISTER_METHOD(Link, ForceCut)
LF_REGISTER_METHOD(Link, CutAndExplode)

namespace {
// cutEvent is static and outlives every link, so listeners left over from one run must be dropped
// before the next.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { Link::cutEvent.Clear(); });
}

void Link::Serialize(engine::Archive& ar) {
    ar("spriteRenderer", spriteRenderer);
    ar("hingeJoint2D", hingeJoint2D);
    ar("body", body);
    ar("parentChain", parentChain);
    ar("collider", collider);
    ar("Explode", Explode);
    ar("vfx", vfx);
}

void Link::Awake() { Init(false); }

void Link::Start() { soundController = SoundController::Get(); }

void Link::Init(bool vfxOn) {
    // The link's own sprite is preferred; a child's sprite is searched for only when the link has
    // none.
    if (!spriteRenderer) {
        spriteRenderer = GetComponent<engine::SpriteRenderer>();
        if (!spriteRenderer) spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>(true);
    }
    if (!collider) collider = GetComponent<engine::Collider2D>();
    if (!body) body = GetComponent<engine::Rigidbody2D>();
    if (!hingeJoint2D) hingeJoint2D = GetComponent<engine::HingeJoint2D>();
    if (!parentChain) parentChain = GetComponentInParent<Chain>();
    if (vfxOn) vfx = true;
}

void Link::Cut() {
    // The collider stops blocking before the event goes out, so listeners already see a cut link.
    if (engine::Collider2D* c = collider.get()) c->SetIsTrigger(true);
    cutEvent.Invoke(gameObject());
    if (vfx) PlayExplosion();
}

void Link::ForceCut() {
    if (engine::Collider2D* c = collider.get()) c->SetIsTrigger(true);
    if (SoundController* sc = SoundController::Get()) sc->RopeCutPlay();
    cutEvent.Invoke(gameObject());
}

void Link::PlayExplosion() {
    // An assigned effect is used first. Otherwise one is created at the link's position from the
    // template of the chain's manager; without a chain, manager or template the cut simply shows
    // no burst.
    engine::ParticleSystem* ps = Explode.get();
    if (!ps) {
        Chain* rope = parentChain.get();
        ChainManager* manager = rope ? rope->chainManager.get() : nullptr;
        if (!manager || manager->explodeRope.empty()) return;
        engine::GameObject* fx = engine::Instantiate(manager->explodeRope, transform().position());
        ps = fx ? fx->GetComponent<engine::ParticleSystem>() : nullptr;
        if (!ps) return;
        Explode = ps;
    }
    // Detaching lets the effect finish even if the link is destroyed meanwhile; it then needs its
    // own removal, 5 seconds later.
    ps->transform().SetParent(nullptr);
    ps->Play();
    Destroy(ps->gameObject(), 5.0f);
}

void Link::Update() {
    engine::Rigidbody2D* rb = body.get();
    SoundController* sc = soundController.get();
    // Asked again every frame while the speed is above 1; exactly 1 stays quiet.
    if (rb && sc && rb->speed() > 1) sc->RopeTensionPlay();
}

void Link::OnDestroy() {
    if (removeMeFromList) removeMeFromList(gameObject());
}
