/*
 * Runs the timed threat that comes for the knight when a level takes too long. Update steps
 * through the states in order: a delay with dimming backgrounds, the darkness gliding in, a pause,
 * then the hand's descent. At Catch it hands over to the coroutine IECatch, which seizes the
 * knight, spends a life and raises OnGameOver. That same event, raised here or elsewhere, comes
 * back to GameOverEvent, which stops a running grab and leaves the state at Done. Positions are
 * interpolated from a fixed start, so each phase lasts its set time even when the target moves.
 */
#include "mechanics/DarknessController.h"

#include "actors/CameraController.h"
#include "actors/Hero.h"
#include "core/economy/LifeController.h"
#include "core/flow/EventsController.h"
#include "core/flow/GameplayController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "mechanics/BackgroundMover.h"
#include "mechanics/ClipFields.h"

LF_REGISTER_COMPONENT(DarknessController)

using engine::Vec3;
using engine::mathf::Clamp01;

namespace {
Vec3 Along(Vec3 from, Vec3 to, float k) { return from + (to - from) * k; }
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
}  // namespace

// finalPos.y is loaded as a height relative to the knight and becomes a world height once his
// position is added. darknessDelay and handAppearDelay serve as countdowns themselves, so their
// values shrink during play.
void DarknessController::Serialize(engine::Archive& ar) {
    ar("startPosition", startPosition);
    ar("finalPos", finalPos);
    ar("handParent", handParent);
    ar("hand_ik", hand_ik);
    ar("bones", bones);
    ar("skull", skull);
    ar("handAnimator", handAnimator);
    ar("darknessDelay", darknessDelay);
    ar("darknessComeTime", darknessComeTime);
    ar("handAppearDelay", handAppearDelay);
    ar("handCatchDelay", handCatchDelay);
    ar("handAppearSpeed", handAppearSpeed);
    ar("cloudsObject", cloudsObject);
    ar("shakeBones", shakeBones);
    ar("shakeFrequency", shakeFrequency);
    ar("shakePower", shakePower);
    clip_fields::Field(ar, "darknessHorrorClip", darknessHorrorClip);
    ar("darknessState", darknessState);
    ar("music", music);
    ar("grabSound", grabSound);
    ar("killSound", killSound);
    ar("bonesSound", bonesSound);
    ar("skullIndicator", skullIndicator);
}

void DarknessController::OnEnable() {
    EventsController::OnGameOver.Add(this, &DarknessController::GameOverEvent);
    EventsController::OnGameStart.Add(this, &DarknessController::OnGameStart);
}

void DarknessController::OnDisable() {
    EventsController::OnGameOver.Remove(this, &DarknessController::GameOverEvent);
    EventsController::OnGameStart.Remove(this, &DarknessController::OnGameStart);
}

void DarknessController::Start() {
    d_delay = darknessDelay;
    h_downSpeed = handCatchDelay > 0 ? 0.3f / handCatchDelay : 0;
    if (BackgroundMover* mover = BackgroundMover::Get())
        for (engine::SpriteRenderer* s : mover->GetComponentsInChildren<engine::SpriteRenderer>(true)) backs.emplace_back(s);
    // foundHero records that the knight's height is already in finalPos, so OnGameStart adds it
    // only when he did not exist yet on this first frame.
    if (Hero* knight = Hero::instance()) {
        finalPos.y += knight->transform().position().y;
        foundHero = true;
    }
    transform().SetPosition(startPosition);
}

void DarknessController::OnGameStart() {
    if (Hero* knight = Hero::instance(); knight && !foundHero) finalPos.y += knight->transform().position().y;
    isGameStart = true;
}

void DarknessController::GameOverEvent(WinLooseCondition::Condition, Core::EGameEvent) {
    engine::Log::Info("Game over, darkness does not work now");
    if (catchRoutine.IsRunning()) {
        // The stopped coroutine never reaches its own unlocking line, so the lock has to be
        // released here. The flag makes sure that only a lock taken by the grab is lifted.
        catchRoutine.Stop();
        // The grab that is stopped no longer holds the level's conditions.
        if (conditionsLockedByGrab_)
            if (GameplayController* gameplay = GameplayController::Get()) gameplay->SetConditionsLocked(false);
    }
    conditionsLockedByGrab_ = false;
    catchRoutine = {};
    SetState(EDarknessState::Done);
}

void DarknessController::SetState(EDarknessState state) {
    if (state == EDarknessState::Catch)
        if (PlaySound* s = grabSound.get()) s->PlaySoundNimber(0);
    if (state == EDarknessState::HandCome)
        if (SkullIndicator* s = SkullIndicator::Get()) s->CreateSmoke();
    darknessState = state;
}

// Seconds until the hand arrives, counted from the start of DarknessCome. With a catch time of 4,
// an appear delay of 2 and 7 of 10 seconds of coming elapsed, it gives 4 + 2 + 3 - 0 = 9.
float DarknessController::Remaining() const {
    return handCatchDelay + handAppearDelay + (darknessComeTime - t_ct) - t_hcd;
}

void DarknessController::MusicCheck() {
    BackgroundMusicChecker* checker = music.get();
    if (!checker || checker->gameObject()->activeSelf()) return;
    const float length = darknessHorrorClip ? darknessHorrorClip->length() : 0;
    // The horror music starts once the time left is 3 seconds shorter than the clip: a 12-second
    // clip starts with 9 seconds left, so it outlasts the hand's arrival. The activeSelf test
    // above makes this happen once.
    if (Remaining() <= length - 3) checker->gameObject()->SetActive(true);
}

void DarknessController::Update() {
    if (!isGameStart) return;
    const float dt = engine::Time::deltaTime;
    Hero* knight = Hero::instance();
    switch (darknessState) {
    case EDarknessState::DarknessDelay: {
        darknessDelay -= dt;
        if (darknessDelay > 0) break;
        t_eFd += dt;
        // The dimming takes darknessComeTime, and the glide that follows takes as long again. With
        // a delay of 5 and a come time of 10, the darkness begins to move about 15 seconds after
        // the start. A come time of 0 skips straight to the end.
        const float r = darknessComeTime > 0 ? t_eFd / darknessComeTime : 1;
        if (SkullIndicator* s = SkullIndicator::Get()) s->SetEyeFireScale(r);
        for (const auto& ref : backs)
            if (engine::SpriteRenderer* b = ref.get()) b->color = engine::Color::Lerp(engine::Color::White(), kGrey, Clamp01(r));
        if (r >= 1) SetState(EDarknessState::DarknessCome);
        break;
    }
    case EDarknessState::DarknessCome: {
        if (!knight) {
            engine::Log::Error(name() + ": the darkness has no knight to come for; it waits");
            // Halts the whole state machine instead of logging an error every frame; only another
            // OnGameStart resumes it.
            isGameStart = false;
            break;
        }
        MusicCheck();
        t_ct += dt;
        const float k = darknessComeTime > 0 ? t_ct / darknessComeTime : 1;
        prepareToCatchPos = {finalPos.x, finalPos.y, finalPos.z};
        transform().SetPosition(Along(startPosition, finalPos, Clamp01(k)));
        if (k >= 1) {
            // The hand phase glides on from here, so the start is moved to the place reached.
            startPosition = transform().position();
            SetState(EDarknessState::WaitForHand);
        }
        break;
    }
    case EDarknessState::WaitForHand:
        MusicCheck();
        handAppearDelay -= dt;
        if (handAppearDelay <= 0) SetState(EDarknessState::HandCome);
        break;
    case EDarknessState::HandCome: {
        if (!knight) {
            engine::Log::Error(name() + ": the darkness has no knight to reach; the hand waits");
            isGameStart = false;
            break;
        }
        MusicCheck();
        // The hand's starting points are captured once, on the first frame of this state; reading
        // them every frame would turn the even glide into one that speeds up.
        if (!handStarted_) {
            handStarted_ = true;
            if (engine::GameObject* ik = hand_ik.get()) handIkStartPos = ik->transform().position();
            if (engine::GameObject* root = handParent.get()) handParentStartPos = root->transform().position();
        }
        t_hcd += dt;
        const float k = Clamp01(handCatchDelay > 0 ? t_hcd / handCatchDelay : 1);
        const Vec3 at = knight->transform().position();
        // The targets follow the knight each frame while the starts stay fixed, so at k = 1 the
        // hand is at him wherever he has run. The darkness stops 11 units above him, the hand's
        // root 8 above.
        finalPos.y = at.y + 11;
        transform().SetPosition(Along(startPosition, finalPos, k));
        if (engine::GameObject* root = handParent.get())
            root->transform().SetPosition(Along(handParentStartPos, {at.x, at.y + 8, at.z}, k));
        if (engine::GameObject* ik = hand_ik.get())
            ik->transform().SetPosition(Along(handIkStartPos, at + Vec3{0, 1.5f, 0} + Vec3{0.6f, 0, 0}, k));
        if ((handCatchDelay > 0 ? t_hcd / handCatchDelay : 1) >= 1) SetState(EDarknessState::Catch);
        break;
    }
    case EDarknessState::Catch:
        if (!catchRoutine.IsRunning()) catchRoutine = StartCoroutine(IECatch());
        // GrabBack does nothing in Update, which keeps the grab from being started again while the
        // coroutine plays it.
        SetState(EDarknessState::GrabBack);
        break;
    case EDarknessState::GrabBack:
    case EDarknessState::Done: break;
    }
}

// Shakes the bones by random turns about Z that are redrawn at intervals. shakeFrequency counts
// draws per minute: 600 gives a new set every 0.1 seconds. Each turn multiplies the bone's current
// rotation, so turns add up over frames unless something else sets the pose again. The frame that
// draws a set does not apply it.
void DarknessController::LateUpdate() {
    if (shakeRotations.size() != shakeBones.size()) shakeRotations.assign(shakeBones.size(), engine::Quat::Identity());
    if (t_newShakeRotations <= 0) {
        for (engine::Quat& q : shakeRotations) q = engine::Quat::EulerZ(engine::Random::Global().Range(-shakePower, shakePower));
        t_newShakeRotations = shakeFrequency > 0 ? 60 / shakeFrequency : 1;
        return;
    }
    t_newShakeRotations -= engine::Time::deltaTime;
    for (size_t i = 0; i < shakeBones.size(); ++i)
        if (engine::GameObject* bone = shakeBones[i].get())
            bone->transform().SetLocalRotation(bone->transform().localRotation() * shakeRotations[i]);
}

engine::Sequence DarknessController::IECatch() {
    engine::Ref<Hero> knight(Hero::instance());
    engine::GameObject* ik = hand_ik.get();
    if (!knight || !ik) {
        engine::Log::Error(name() + ": the hand has no knight or no target to grab with");
        co_return;
    }
    // Reach.
    const Vec3 reachFrom = ik->transform().position();
    const engine::Quat rotFrom = ik->transform().rotation();
    const engine::Quat rotTo = rotFrom * engine::Quat::AngleAxis(15, {0, 0, 1});
    float tk = 0;
    while (tk < 1) {
        tk += engine::Time::deltaTime / 0.3f;
        if (Hero* k = knight.get(); k && (ik = hand_ik.get())) {
            ik->transform().SetPosition(Along(reachFrom, k->transform().position(), Clamp01(tk)));
            ik->transform().SetRotation(engine::Quat::Slerp(rotFrom, rotTo, Clamp01(tk)));
        }
        if (engine::Animator* a = handAnimator.get()) a->SetTrigger("catch");
        co_await engine::NextFrame();
    }
    // Catch.
    if (LifeController* lives = LifeController::Get()) lives->SpendLife();
    if (GameplayController* gameplay = GameplayController::Get()) {
        gameplay->SetConditionsLocked(true);
        // Tells GameOverEvent that there is a lock to undo if the grab is cut short.
        conditionsLockedByGrab_ = true;
    }
    Hero* k = knight.get();
    if ((ik = hand_ik.get()) && k) ik->transform().SetPosition(k->transform().position());
    co_await engine::WaitForSeconds(0.05f);
    // Seize.
    if ((k = knight.get()) && (ik = hand_ik.get())) {
        // Physics must let go of the body before it is parented to the hand, or the simulation
        // would compete with the hand for his position.
        if (engine::Rigidbody2D* body = k->m_rigidbody.get()) {
            body->SetBodyType(engine::RigidbodyType2D::Kinematic);
            body->SetSimulated(false);
        }
        k->isGrounded = false;
        k->transform().SetParent(&ik->transform(), true);
        if (engine::CapsuleCollider2D* c = k->m_capsuleCollider.get()) c->SetEnabled(false);
    }
    // Read after the knight is attached, so the pull starts from the pose in which he is held and
    // carries him along.
    const Vec3 ikLocal = (ik = hand_ik.get()) ? ik->transform().localPosition() : Vec3{};
    const Vec3 rootFrom = handParent ? handParent->transform().position() : Vec3{};
    const Vec3 rootTo = rootFrom + Vec3{0, 7, 0};
    if (PlaySound* s = killSound.get()) s->PlaySoundNimber(0);
    // Pull.
    float tkill = 0;
    while (tkill < 1) {
        tkill += engine::Time::deltaTime / 1.2f;
        if ((ik = hand_ik.get())) ik->transform().SetLocalPosition(Along(ikLocal, ikLocal - Vec3{0, 17, 0}, Clamp01(tkill)));
        if (engine::GameObject* root = handParent.get()) root->transform().SetPosition(Along(rootFrom, rootTo, Clamp01(tkill)));
        // Each call asks for a shake of one frame's length, so the shaking lasts just as long as
        // the pull.
        if (CameraController* cam = CameraController::Get()) cam->ShakeCamera(engine::Time::deltaTime, 0.2f);
        co_await engine::NextFrame();
    }
    // Bones.
    if ((k = knight.get())) {
        // Taken before he is hidden, so the bones appear where the pull left him.
        const Vec3 at = k->transform().position();
        k->gameObject()->SetActive(false);
        if (engine::GameObject* b = bones.get()) {
            b->transform().SetPosition(at);
            b->SetActive(true);
        }
    }
    if (CameraController* cam = CameraController::Get()) cam->ShakeCamera(0.5f, 1);
    co_await engine::WaitForSeconds(2.2f);
    // End.
    if (PlaySound* s = bonesSound.get()) s->PlaySoundNimber(0);
    if (GameplayController* gameplay = GameplayController::Get()) gameplay->SetConditionsLocked(false);
    conditionsLockedByGrab_ = false;
    if (CameraController* cam = CameraController::Get())
        if (engine::GameObject* s = skull.get()) cam->SetTemporaryTarget(s->transform().position(), 2500);
    // Must be cleared before the event is raised: GameOverEvent listens to it and would otherwise
    // stop this very coroutine, and the clouds below would not start.
    catchRoutine = {};
    EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::PLAYER_DIE, Core::EGameEvent::Loose);
    StartCoroutine(IEClouds());
}

// Moves the clouds to 8 units above the skull in one second. It runs apart from catchRoutine, so a
// later game over does not stop it. Both end points are fixed at the start, and the clouds are
// checked again after every wait.
engine::Sequence DarknessController::IEClouds() {
    engine::GameObject* clouds = cloudsObject.get();
    engine::GameObject* s = skull.get();
    if (!clouds || !s) co_return;
    const Vec3 from = clouds->transform().position();
    const Vec3 to = s->transform().position() + Vec3{0, 8, 0};
    float elapsed = 0;
    while (elapsed < 1) {
        co_await engine::WaitForEndOfFrame();
        elapsed += engine::Time::deltaTime;
        if ((clouds = cloudsObject.get())) clouds->transform().SetPosition(Along(from, to, Clamp01(elapsed)));
    }
}
