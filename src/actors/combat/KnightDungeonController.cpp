/*
 * Keeps two knights at one spot and swaps which of them is drawn, collides and is simulated.
 * Enemies enter through StartCombatWith and leave through DoneCombatWith or by being destroyed,
 * which Update notices. A fight's start and end both go through SetState, whose sequence plays the
 * hand-over animation, waits and then calls SetActiveKnight. The target list decides when a fight
 * ends, and currentCombatZoneIndex, moved on at that end, picks the next zone from a static list
 * that zones join in Awake. CombatCamera works apart from this and follows two given objects.
 */
#include "actors/combat/KnightDungeonController.h"

#include <algorithm>

#include "actors/Hero.h"
#include "actors/SkeletonAnimator.h"
#include "actors/UI_MoveButton.h"
#include "actors/combat/SkeletonAnimator.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"

LF_REGISTER_COMPONENT(KnightDungeonController)
LF_REGISTER_COMPONENT(CombatZone)
LF_REGISTER_COMPONENT(CombatCamera)

using engine::Log;
using engine::Vec3;
using State = KnightDungeonController::EKnightState;

namespace {
engine::Ref<KnightDungeonController>& Current() {
    static engine::Ref<KnightDungeonController> c;
    return c;
}
std::vector<engine::Ref<CombatZone>>& Zones() {
    static std::vector<engine::Ref<CombatZone>> z;
    return z;
}
}  // namespace

// ---------------------------------------------------------------- KnightHolder
void KnightHolder::Serialize(engine::Archive& ar) {
    ar("animator", animator);
    ar("combatAnimator", combatAnimator);
    ar("root", root);
    ar("switchAnimation", switchAnimation);
    ar("switchToMeAnimation", switchToMeAnimation);
    ar("meshRenderer", meshRenderer);
    ar("collider", collider);
    ar("mBody", mBody);
}

// Parts set in the scene win; only empty ones are looked up. The collider and body must sit on the
// root itself, while the animators and the skeleton may sit below it.
void KnightHolder::FillFromRoot() {
    engine::GameObject* r = root.get();
    if (!r) return;
    if (!animator) animator = r->GetComponentInChildren<SkeletonAnimator>(true);
    if (!combatAnimator) combatAnimator = r->GetComponentInChildren<KnightCombat::SkeletonAnimator>(true);
    if (!meshRenderer) meshRenderer = r->GetComponentInChildren<engine::SkeletonComponent>(true);
    if (!collider) collider = r->GetComponent<engine::CapsuleCollider2D>();
    if (!mBody) mBody = r->GetComponent<engine::Rigidbody2D>();
}

// Hiding switches off the parts and leaves the root object's active state alone, so the hidden
// knight can still be moved along with the shown one.
void KnightHolder::Show(bool shown) {
    if (engine::SkeletonComponent* r = meshRenderer.get()) r->meshRenderer().enabled = shown;
    if (engine::Collider2D* c = collider.get()) c->SetEnabled(shown);
    if (engine::Rigidbody2D* b = mBody.get()) b->SetSimulated(shown);
}

void KnightHolder::StopBody() {
    if (engine::Rigidbody2D* b = mBody.get()) b->SetVelocity({});
}

void KnightHolder::PlaceAt(Vec3 position) {
    engine::GameObject* r = root.get();
    if (!r) return;
    r->transform().SetPosition(position);
    // Transform and body are both written so that the two agree on the new place at once.
    if (engine::Rigidbody2D* b = mBody.get()) b->SetPosition(position.xy());
}

Vec3 KnightHolder::Position() const {
    engine::GameObject* r = root.get();
    return r ? r->transform().position() : Vec3{};
}

float KnightHolder::SwitchDuration() {
    engine::AnimationReference* a = switchAnimation.get();
    return a ? a->Duration() : 0.0f;
}

// ---------------------------------------------------------------- KnightDungeonController
const char* KnightDungeonController::StateName(EKnightState s) {
    switch (s) {
        case State::Combat: return "Combat";
        case State::Walk: return "Walk";
        case State::Switch: return "Switch";
    }
    return "?";
}

KnightDungeonController* KnightDungeonController::get() { return Current().get(); }

void KnightDungeonController::Serialize(engine::Archive& ar) {
    ar("combatKnight", combatKnight);
    ar("walkKnight", walkKnight);
}

void KnightDungeonController::Awake() {
    // The holders must be filled first: SetActiveKnight works through the parts found here.
    combatKnight.FillFromRoot();
    walkKnight.FillFromRoot();
    SetActiveKnight(true);
    Current() = this;
}

void KnightDungeonController::OnDestroy() {
    // The slot is cleared only by its current holder, so a controller that awoke later keeps its
    // place when an older one is destroyed.
    if (Current().get() == this) Current().reset();
}

void KnightDungeonController::SetActiveKnight(bool walk) {
    // The position comes from the knight being hidden, read before anything changes, and both
    // knights are put there at the end. Called from Awake, this means the place of the combat
    // knight's root.
    const Vec3 shownBefore = walk ? combatKnight.Position() : walkKnight.Position();
    const bool placed = walk ? static_cast<bool>(combatKnight.root) : static_cast<bool>(walkKnight.root);
    walkKnight.Show(walk);
    combatKnight.StopBody();
    combatKnight.Show(!walk);
    combatKnight.StopBody();
    // Without a root Position() returns zero, and going on would send the other knight to the
    // world origin.
    if (!placed) return;
    walkKnight.PlaceAt(shownBefore);
    combatKnight.PlaceAt(shownBefore);
}

void KnightDungeonController::Update() {
    const bool toggle = engine::Application::DevMode() &&
                        (engine::Input::GetKeyDown(engine::KeyCode::Tab) || UI_MoveButton::GetButtonDown("strike_c"));
    if (toggle) SetState(knightstate != State::Combat ? State::Combat : State::Walk);
    // PruneTargets is true only in the call that empties the list, so this ends a fight once. A
    // fighter toggled in with no enemies listed is not sent back by it.
    if (PruneTargets() && knightstate == State::Combat) {
        Log::Info(gameObject()->name() + ": the enemies of the fight are gone");
        SetState(State::Walk);
        DeactivateCombatZone();
    }
    // The hidden knight follows the shown one. During a switch knightstate already names the
    // coming knight, so the leaving one, still visible, is held at the coming one's place.
    if (knightstate == State::Walk)
        combatKnight.PlaceAt(walkKnight.Position());
    else if (knightstate == State::Combat)
        walkKnight.PlaceAt(combatKnight.Position());
}

void KnightDungeonController::SetState(EKnightState s) {
    if (s == knightstate) {
        Log::Error(std::string("Knight dungeon controller already in state: ") + StateName(s));
        return;
    }
    // The leaving knight is moved onto the coming one, which Update has kept at the same spot, so
    // the swap happens in place.
    if (s == State::Walk)
        combatKnight.PlaceAt(walkKnight.Position());
    else if (s == State::Combat)
        walkKnight.PlaceAt(combatKnight.Position());
    // The state changes at once, but the old knight stays drawn until SwitchSequence ends;
    // IsSwitching() tells the two moments apart.
    knightstate = s;
    switch_.Stop();
    switch_ = StartCoroutine(SwitchSequence(s));
}

engine::Sequence KnightDungeonController::SwitchSequence(EKnightState s) {
    const bool toWalk = s == State::Walk;
    if (toWalk) {
        if (KnightCombat::SkeletonAnimator* a = combatKnight.combatAnimator.get())
            a->PlayAnimation(combatKnight.switchAnimation.get());
        co_await engine::WaitForSeconds(combatKnight.SwitchDuration());
        if (SkeletonAnimator* a = walkKnight.animator.get())
            a->PlayAnimation(walkKnight.switchToMeAnimation.get(), false, true, 0.0f);
    } else {
        float d = 0;
        // The wait is the value PlayAnimation returns, with negatives raised to 0; without an
        // animator d stays 0 and the switch does not wait for an animation.
        if (SkeletonAnimator* a = walkKnight.animator.get()) d = std::max(0.0f, a->PlayAnimation(walkKnight.switchAnimation.get()));
        if (Hero* h = Hero::instance()) h->StopCharacter(d);
        co_await engine::WaitForSeconds(d);
        if (KnightCombat::SkeletonAnimator* a = combatKnight.combatAnimator.get())
            a->PlayAnimation(combatKnight.switchToMeAnimation.get(), false, true, 0.0f);
    }
    // The coming knight's animation was started while he was still hidden; the swap waits for the
    // end of the frame before showing him.
    co_await engine::WaitForEndOfFrame();
    SetActiveKnight(toWalk);
}

bool KnightDungeonController::IsListed(engine::GameObject* target) const {
    return std::any_of(combatTargets.begin(), combatTargets.end(),
                       [target](const engine::Ref<engine::GameObject>& t) { return t.get() == target; });
}

bool KnightDungeonController::PruneTargets() {
    // An already empty list answers false, so the result marks the moment of emptying and not the
    // empty state.
    if (combatTargets.empty()) return false;
    std::erase_if(combatTargets, [](const engine::Ref<engine::GameObject>& t) { return !t; });
    return combatTargets.empty();
}

std::vector<engine::GameObject*> KnightDungeonController::Targets() {
    std::vector<engine::GameObject*> out;
    for (auto& t : combatTargets)
        if (engine::GameObject* g = t.get()) out.push_back(g);
    return out;
}

// Only the enemy that opens the fight gets a wait. If A opens it with a 0.8 s switch animation, A
// receives 0.8; B, arriving even during that switch, is listed and receives 0, because knightstate
// is Combat already. The fight then lasts until both are gone.
float KnightDungeonController::StartCombatWith(engine::GameObject* target) {
    if (!target) return 0;
    if (IsListed(target)) {
        Log::Info("Target " + target->name() + " already in combat controller");
        return 0;
    }
    combatTargets.emplace_back(target);
    if (knightstate == State::Combat) return 0;  // the knight fights already: listed, no wait
    ActivateCombatZone();
    const float d = walkKnight.SwitchDuration();
    if (Hero* h = Hero::instance()) h->StopCharacter(d);
    SetState(State::Combat);
    return d;
}

void KnightDungeonController::DoneCombatWith(engine::GameObject* target) {
    if (!IsListed(target)) {
        Log::Info(gameObject()->name() + " does not in target list in combat controller");
        return;
    }
    std::erase_if(combatTargets, [target](const engine::Ref<engine::GameObject>& t) { return t.get() == target; });
    // Destroyed enemies are dropped too, so they cannot hold the fight open. The list itself is
    // tested next, because PruneTargets answers false if the erase above emptied it.
    PruneTargets();
    if (!combatTargets.empty()) return;
    SetState(State::Walk);
    DeactivateCombatZone();
}

void KnightDungeonController::ActivateCombatZone() {
    // The index counts live zones only. With three zones, indices 0 to 2 open one each; from index
    // 3 on a fight runs without a zone.
    std::vector<CombatZone*> z = CombatZone::zones();
    if (currentCombatZoneIndex >= 0 && currentCombatZoneIndex < static_cast<int>(z.size()))
        z[static_cast<size_t>(currentCombatZoneIndex)]->gameObject()->SetActive(true);
}

void KnightDungeonController::DeactivateCombatZone() {
    std::vector<CombatZone*> z = CombatZone::zones();
    if (currentCombatZoneIndex >= 0 && currentCombatZoneIndex < static_cast<int>(z.size()))
        z[static_cast<size_t>(currentCombatZoneIndex)]->gameObject()->SetActive(false);
    // The index moves on even when no zone was hidden, so it counts ended fights.
    ++currentCombatZoneIndex;
}

// ---------------------------------------------------------------- CombatZone
std::vector<CombatZone*> CombatZone::zones() {
    std::vector<CombatZone*> out;
    for (auto& z : Zones())
        if (CombatZone* c = z.get()) out.push_back(c);
    return out;
}

void CombatZone::Awake() {
    // The list is static and may hold references to destroyed zones; they are dropped before this
    // one joins. The zone then hides itself until ActivateCombatZone picks it.
    std::erase_if(Zones(), [](const engine::Ref<CombatZone>& z) { return !z; });
    Zones().emplace_back(this);
    gameObject()->SetActive(false);
}

void CombatZone::OnDestroy() {
    std::erase_if(Zones(), [this](const engine::Ref<CombatZone>& z) { return !z || z.get() == this; });
}

// ---------------------------------------------------------------- CombatCamera
void CombatCamera::Serialize(engine::Archive& ar) {
    ar("characterLeft", characterLeft);
    ar("characterRight", characterRight);
    ar("moveSpeed", moveSpeed);
}

void CombatCamera::Awake() {
    cameraStartPosition = transform().position().xy();
    cam = GetComponent<engine::Camera>();
}

void CombatCamera::FixedUpdate() {
    engine::GameObject* left = characterLeft.get();
    engine::GameObject* right = characterRight.get();
    if (!left || !right) return;
    const Vec3 l = left->transform().position(), r = right->transform().position();
    const Vec3 target{l.x + (r.x - l.x) * 0.5f, cameraStartPosition.y, -10};
    const float dt = engine::Time::fixedDeltaTime;
    // With moveSpeed 3 and a 0.02 s step the camera covers 0.06 of the remaining way per step; the
    // clamp keeps a large speed from overshooting.
    transform().SetPosition(Vec3::Lerp(transform().position(), target, engine::mathf::Clamp01(dt * moveSpeed)));
    if (engine::Camera* c = cam.get()) {
        const float aspect = c->aspect();
        // Fighters 16 units apart at aspect 2 want 16 / 2 - 1 = 7. From size 5 with a 0.02 s step
        // the size moves 0.08 of the gap, to 5.16. An aspect of zero wants -1, so the size shrinks
        // until the clamp holds it at 4.
        const float want = (aspect > 0 ? engine::Vec2::Distance(l.xy(), r.xy()) / aspect : 0.0f) - 1.0f;
        const float size = engine::mathf::Lerp(c->orthographicSize, want, dt * 4.0f);
        c->orthographicSize = std::clamp(size, 4.0f, 9.0f);
    }
}
