/*
 * Traces a beam from the laser along its up axis, follows it through mirrors and portals, and acts
 * on what the last ray meets. Each shot first withdraws this laser from the Connected lists of all
 * lasers and then adds it to the one it hits. A prism takes its power from its own list in
 * BeforeUpdate, so light passes from laser to laser through that shared state. Before the first
 * mouse press a coroutine fires the shots; from then on Update does, and it also turns the laser.
 * The member `hit` carries the result of the trace to the methods that burn, cut or explode.
 */
#include "mechanics/laser/Laser.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "actors/FightingCreature.h"
#include "actors/Health.h"
#include "core/audio/RandomPlaySound.h"
#include "core/flow/EventsController.h"
#include "core/rig/FindLoaded.h"
#include "engine/fx/particle_system.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "mechanics/Chest.h"
#include "mechanics/laser/LaserMirror.h"

LF_REGISTER_COMPONENT(Laser)
LF_REGISTER_COMPONENT(LaserManager)

namespace {
constexpr float kRayLength = 100;
constexpr int kSegments = 7;
// A reflected ray starts this far off the mirror's surface, so it cannot meet the mirror it leaves.
constexpr float kLeaveSurface = 1e-3f;
// Segments and glows that are not in use are moved to far-off points instead of being disabled, so
// showing one again only means placing it.
const engine::Vec3 kParkSegment{100, 0, 0};
const engine::Vec3 kParkGlow{0, 100, 0};
const engine::Vec3 kUnusedSegment{0, 1000, 0};

// The laser list and the touch event are static and outlive a run, so both are emptied on reset.
[[maybe_unused]] const int kResetLasers = engine::RunState::OnReset([] {
    LaserManager::Lasers.clear();
    Laser::OnLaserTouch.Clear();
});

// A gap anywhere in the chain from sound to audio source counts as not playing.
bool SourcePlaying(const RandomPlaySound* s) {
    if (!s || !s->playSound || !s->playSound->AS) return false;
    return s->playSound->AS->isPlaying();
}

// The rotation about the view axis that turns the up axis along `dir`.
engine::Quat UpAlong(engine::Vec2 dir) { return engine::Quat::EulerZ(engine::Vec2::SignedAngle({0, 1}, dir)); }

void SetShown(engine::SpriteRenderer* r, bool shown) {
    if (r) r->SetEnabled(shown);
}
}  // namespace

void Laser::Serialize(engine::Archive& ar) {
    InteractableObject::Serialize(ar);
    ar("Type", Type);
    ar("Powered", Powered);
    ar("prevPowered", prevPowered);
    ar("StaticLaser", StaticLaser);
    ar("LaserLine", LaserLine);
    ar("laserObject", laserObject);
    ar("laserSprite", laserSprite);
    ar("Flame", Flame);
    ar("MirrorGlow", MirrorGlow);
    ar("LeftRotateOnclick", LeftRotateOnclick);
    ar("RotateIcon", RotateIcon);
    ar("AlwaysRotatedLaserSpeed", AlwaysRotatedLaserSpeed);
    ar("rotateSound", rotateSound);
    ar("buzzSound", buzzSound);
    ar("activationSound", activationSound);
    ar("reflectoinSound", reflectoinSound);
    ar("CurrentAgle", CurrentAgle, 0, 7);
    ar("LaserRay", LaserRay);
    ar("Disabled", Disabled);
    ar("Enabled", Enabled);
}

// ------------------------------------------------------------------ set-up

bool Laser::MissingReference() const {
    // The names are gathered first, so a single log line reports all the missing fields.
    std::string missing;
    auto need = [&](bool present, const char* field) {
        if (!present) missing += missing.empty() ? field : std::string(", ") + field;
    };
    need(static_cast<bool>(LaserLine), "LaserLine");
    need(static_cast<bool>(laserObject), "laserObject");
    need(static_cast<bool>(laserSprite), "laserSprite");
    need(static_cast<bool>(Flame), "Flame");
    need(static_cast<bool>(RotateIcon), "RotateIcon");
    need(static_cast<bool>(rotateSound), "rotateSound");
    need(static_cast<bool>(buzzSound), "buzzSound");
    need(static_cast<bool>(activationSound), "activationSound");
    need(static_cast<bool>(reflectoinSound), "reflectoinSound");
    need(static_cast<bool>(Disabled), "Disabled");
    need(static_cast<bool>(Enabled), "Enabled");
    // MirrorGlow is needed only when a LaserRay is given, because Ini creates the two in pairs.
    need(LaserRay.path.empty() || !MirrorGlow.path.empty(), "MirrorGlow");
    if (missing.empty()) return false;
    engine::Log::Error("Laser " + name() + ": missing " + missing + "; the laser stays dark");
    return true;
}

void Laser::Awake() {
    InitIntObject();
    Started = false;
    timer = 0;
    if (MissingReference()) {
        // Ini is skipped, and with it the setting of ready_, which Start, Update and OnPress test
        // before doing anything.
        Powered = false;
        LaserManager::Lasers.emplace_back(this);  // still a body other beams end on
        return;
    }
    Ini();
}

void Laser::Ini() {
    ready_ = true;
    Connected.clear();
    LaserManager::Lasers.emplace_back(this);
    // The mirrors are collected once. One that loads later is not in this list, and MirrorOf then
    // treats it as an ordinary obstacle.
    for (LaserMirror* m : FindAllLoaded<LaserMirror>()) Mirrors.emplace_back(m);

    // A prism starts dark and waits for another beam; the other types are powered from the start.
    if (Type == LaserType::Prism) {
        SetShown(Enabled, false);
        SetShown(Disabled, true);
        Powered = false;
    } else {
        Powered = true;
        SetShown(Enabled, true);
        SetShown(Disabled, false);
    }
    CheckPowered();

    laserObject->transform().SetLocalPosition({0, 0, 0});
    if (StaticLaser) RotateIcon->gameObject()->SetActive(false);

    TakeBombs();
    chest = FindLoaded<Chest>();
    for (FightingCreature* c : FindAllLoaded<FightingCreature>()) Chars.emplace_back(c);

    StartRot = transform().eulerAngles();
    // OnPress turns the laser only when this has fallen below zero, and it falls only in Update
    // once play has started.
    delay = 0.5f;

    // Only these layers stop a beam. The laser puts itself on "Floor", which is among them, so the
    // beam of another laser can end on it and feed it.
    lay = engine::Layers::GetMask({"Floor", "Player", "Rope", "Princess", "Pickable", "Enemy"});
    gameObject()->SetLayer(engine::Layers::NameToLayer("Floor"));

    if (LaserRay.path.empty()) {
        if (!Mirrors.empty())
            engine::Log::Error("Laser " + name() + ": no LaserRay; the beam ends at the first mirror");
    } else if (!Mirrors.empty()) {
        // Segment i and glow i belong together, and EnableMirrors indexes both lists up to
        // kSegments. The lists must therefore hold all seven pairs or none.
        for (int i = 0; i < kSegments; ++i) {
            engine::GameObject* seg = engine::Instantiate(LaserRay, {-100, 0, 0});
            engine::GameObject* glowObj = engine::Instantiate(MirrorGlow, {-100, 0, 0});
            AfterPortalLaser* segment = seg ? seg->GetComponent<AfterPortalLaser>() : nullptr;
            engine::ParticleSystem* ps = glowObj ? glowObj->GetComponent<engine::ParticleSystem>() : nullptr;
            // One failed pair undoes the whole set, including the half that was made. The empty
            // list then tells EnableMirrors to stop at the first mirror.
            if (!segment || !ps) {
                engine::Log::Error("Laser " + name() + ": LaserRay or MirrorGlow makes no segment or glow; the beam ends at the first mirror");
                for (auto& s : _LaserMirrored) engine::Object::Destroy(s->gameObject());
                for (auto& g : MirrorsGlowPS) engine::Object::Destroy(g->gameObject());
                if (seg) engine::Object::Destroy(seg);
                if (glowObj) engine::Object::Destroy(glowObj);
                _LaserMirrored.clear();
                MirrorsGlowPS.clear();
                break;
            }
            seg->SetName(gameObject()->name() + "_MirroredLaser" + std::to_string(i));
            _LaserMirrored.emplace_back(segment);
            MirrorsGlowPS.emplace_back(ps);
            ps->Play();
        }
    }

    BeforeUpdate();
    EventsController::OnGameOver.Add(this, &Laser::OnGameOver);
    subscribed_ = true;
    preStart_ = StartCoroutine(StartRendering());
}

void Laser::Start() {
    if (ready_) TakeGlow();
}

void Laser::OnDestroy() {
    auto& all = LaserManager::Lasers;
    // Dead references are swept out together with this laser's own entry.
    all.erase(std::remove_if(all.begin(), all.end(), [this](const engine::Ref<Laser>& l) { return !l || l.get() == this; }),
              all.end());
    // A laser that failed its reference check never subscribed, hence the flag.
    if (subscribed_) EventsController::OnGameOver.Remove(this, &Laser::OnGameOver);
    subscribed_ = false;
}

// ------------------------------------------------------------------ contract and notices

void Laser::Highlight() {
    engine::Log::Info("Shining" + std::string(126, '!') + "." + name());
    SetGlow(1);
}

bool Laser::TryToUse() { return false; }

void Laser::OnGameOver(WinLooseCondition::Condition, Core::EGameEvent gameEvent) {
    if (gameEvent != Core::EGameEvent::Loose && gameEvent != Core::EGameEvent::Win) return;
    // Frozen until the next touch: no tracing, no damage, no turning. The pre-start shots end for good.
    Started = false;
    gameOver_ = true;
    preStart_.Stop();
}

int Laser::GetCurrentAngleByRotation(engine::Quat rot) {
    // Rounds to the nearest 45 degree step: 93 gives 2. Negative angles map to the same step
    // counted upwards, so -90 gives 6 and -45 gives 7.
    const int step = static_cast<int>(std::lround(rot.EulerAngles().z / 45.0f));
    if (step == -2) return 6;
    if (step == -1) return 7;
    return step;
}

void Laser::OnPress() {
    if (!ready_) return;
    // A press within half a second of the last turn does not turn the laser again, but the calls
    // after this block still run.
    if (delay < 0) {
        rotateSound->RandomPlay();
        delay = 0.5f;
        CurrentAgle += LeftRotateOnclick ? 1 : -1;
        // Keeps the step within 0 to 7 by wrapping: 7 + 1 becomes 0, and 0 - 1 becomes 7.
        if (CurrentAgle > 7) CurrentAgle = 0;
        if (CurrentAgle < 0) CurrentAgle = 7;
        OnObjectUsed();
    }
    OnTurnOn();
    SetGlow(0);
    OnLaserTouch.Invoke();
}

// ------------------------------------------------------------------ frame

engine::Sequence Laser::StartRendering() {
    for (;;) {
        co_await engine::WaitForEndOfFrame();
        if (gameOver_) co_return;
        // Read before the shot, so a change made during the shot does not count in this pass. Once
        // play has started, one more shot is fired here and Update carries on alone.
        const bool started = Started;
        LaserShot();
        if (started) co_return;
    }
}

void Laser::Update() {
    if (!ready_) return;
    // A left press anywhere starts the laser, and also wakes it again after OnGameOver has frozen
    // it.
    if (engine::Input::GetMouseButtonDown(0)) {
        Started = true;
        gameOver_ = false;
    } else if (!Started) {
        return;
    }
    const float dt = engine::Time::deltaTime;
    timer += dt;
    delay -= dt;
    BeforeUpdate();
    LaserShot();
    LaserPosition();
}

void Laser::BeforeUpdate() {
    if (Type == LaserType::Prism) {
        // The list is filled by the shots of other lasers, so a prism reacts when it next gets
        // here, and a row of prisms may take several frames to light up.
        if (!Connected.empty()) {
            if (!Flame->isPlaying()) Flame->Play();
            Powered = true;
            SetShown(Enabled, true);
            SetShown(Disabled, false);
        } else {
            SetShown(Enabled, false);
            SetShown(Disabled, true);
            Powered = false;
            // LaserShot does not redraw the main beam of an unpowered laser, so its length has to
            // be cut to zero here.
            laserSprite->size = {laserSprite->size.x, 0};
            laserObject->transform().SetLocalPosition({0, 0, 0});
            for (auto& s : _LaserMirrored)
                if (s) s->transform().SetPosition(kParkSegment);
            Flame->Stop();
        }
    }
    CheckPowered();
}

void Laser::CheckPowered() {
    if (Powered) {
        // The buzz is started again whenever it has run out, while the activation sound plays only
        // when the power state changes.
        if (!SourcePlaying(buzzSound)) buzzSound->RandomPlay();
        if (Powered != prevPowered && !SourcePlaying(activationSound)) activationSound->RandomPlay();
    } else {
        if (SourcePlaying(buzzSound)) buzzSound->Stop();
        if (Powered != prevPowered && SourcePlaying(activationSound)) activationSound->Stop();
    }
    // Must come last, since both branches compare against the state of the previous call.
    prevPowered = Powered;
}

void Laser::LaserPosition() {
    engine::Transform& tr = transform();
    const float dt = engine::Time::deltaTime;
    if (Type == LaserType::LaserAlwaysRotated) {
        // The target is worked out from the start rotation and the total time, so the lag of the
        // smoothing does not add up. Speed 30 after 2 s gives 60 degrees.
        const float turn = AlwaysRotatedLaserSpeed * timer * (LeftRotateOnclick ? 1.0f : -1.0f);
        const engine::Quat target = engine::Quat::Euler(StartRot + engine::Vec3{0, 0, turn});
        tr.SetRotation(engine::Quat::Lerp(tr.rotation(), target, dt * 5));
        return;
    }
    if (StaticLaser) return;
    // Step 2 stands for 90 degrees. The laser eases towards it over several frames, so the beam
    // sweeps across whatever lies between.
    tr.SetRotation(engine::Quat::Slerp(tr.rotation(), engine::Quat::EulerZ(45.0f * static_cast<float>(CurrentAgle)), dt * 3));
    // The negative half of the sine is clamped to 0, so the line rests at width 0.6 for half of
    // each cycle and swells to 1.0 in the other half.
    const float s = engine::mathf::Clamp01(std::sin(timer));
    const float width = engine::mathf::LerpUnclamped(0.6f, 1.0f, s);
    engine::Transform& line = LaserLine->transform();
    line.SetLocalScale({width, line.localScale().y, width});
}

// ------------------------------------------------------------------ the shot

void Laser::LaserShot() {
    const bool powered = Powered;
    // Done even without power, so a prism loses this laser's link as soon as the beam goes out or
    // turns away.
    DisableAllPrisms();
    if (!powered) {
        mirrorSoundPlayed = false;
        return;
    }
    EnableMirrors();
    // `hit` now holds the last ray traced, not the first. If that ray met nothing there is no
    // collider to read, and the calls below depend on one.
    if (!hit) return;
    engine::GameObject* target = hit.collider->gameObject();
    EnablePrism(target);
    KillChars(target);
    CutRopes(target);
    DestroyChest(target);
    ExplodeBomb(target);
}

void Laser::DisableAllPrisms() {
    for (const auto& l : LaserManager::Lasers) {
        if (Laser* other = l.get()) {
            auto& c = other->Connected;
            c.erase(std::remove(c.begin(), c.end(), engine::Ref<Laser>(this)), c.end());
        }
    }
    DisableMirrors();
}

void Laser::DisableMirrors() {
    for (auto& s : _LaserMirrored)
        if (s) s->transform().SetPosition(kParkSegment);
    for (auto& g : MirrorsGlowPS)
        if (g) g->transform().SetPosition(kParkGlow);
}

engine::RaycastHit2D Laser::Ray(engine::Vec2 origin, engine::Vec2 direction) const {
    return engine::Physics2D::Raycast(origin, direction, kRayLength, engine::QueryFilter2D(lay, gameObject()));
}

LaserMirror* Laser::MirrorOf(const engine::RaycastHit2D& h) const {
    if (!h) return nullptr;
    // The component alone is not enough: the mirror must also be in the list gathered by Ini.
    LaserMirror* m = h.collider->gameObject()->GetComponent<LaserMirror>();
    if (!m) return nullptr;
    for (const auto& listed : Mirrors)
        if (listed.get() == m) return m;
    return nullptr;
}

void Laser::LaserRendering(const engine::RaycastHit2D& first) {
    const float length = first ? first.distance : kRayLength;
    laserSprite->size = {laserSprite->size.x, length};
    // The sprite is moved half its length along the beam so that it begins at the laser: a hit at
    // distance 8 puts it at local y 4.
    laserObject->transform().SetLocalPosition({0, length * 0.5f, 0});
    if (first) Flame->transform().SetPosition(engine::Vec3(first.point, 0));
    else Flame->transform().SetPosition({0, kRayLength, 0});
}

void Laser::EnableMirrors() {
    // An x of 100 stands for no mirror met yet on this shot.
    lastMirror = {100, 100};
    const engine::Vec2 origin = transform().position().xy();
    hit = Ray(origin, transform().up().xy());
    LaserRendering(hit);

    LaserMirror* mirror = MirrorOf(hit);
    if (!mirror) {
        DisableMirrors();
        mirrorSoundPlayed = false;
        return;
    }
    // The sound plays once per contact. The flag is cleared when the first ray no longer meets a
    // mirror or the power goes.
    if (!mirrorSoundPlayed) {
        reflectoinSound->RandomPlay();
        mirrorSoundPlayed = true;
    }
    if (_LaserMirrored.empty()) return;  // no segments to draw: the beam ends at the first mirror

    engine::Vec2 incoming = hit.point - origin;
    bool ended = false;
    // Each pass draws one segment from the present hit and traces the ray that leaves it, which
    // gives the hit for the next pass. Seven segments at most, so facing mirrors cannot keep the
    // loop going.
    for (int i = 0; i < kSegments; ++i) {
        AfterPortalLaser* segment = _LaserMirrored[static_cast<size_t>(i)].get();
        engine::ParticleSystem* glowPs = MirrorsGlowPS[static_cast<size_t>(i)].get();
        // The beam has already ended on something other than a mirror, so the flame stays at that
        // hit and the remaining pairs are put away.
        if (ended) {
            Flame->transform().SetPosition(engine::Vec3(hit.point, 0));
            if (segment) segment->transform().SetPosition(kUnusedSegment);
            if (glowPs) glowPs->transform().SetPosition(kUnusedSegment);
            continue;
        }
        const engine::Vec2 p = hit.point;
        engine::Vec2 start = p, dir;
        // An id of 0 means no other side was set, so this is a plain mirror. A beam going up, (0,
        // 1), onto a normal of (0.707, -0.707) leaves along (1, 0).
        if (mirror->OtherSide.id() == 0) {
            dir = engine::Vec2::Reflect(incoming.Normalized(), hit.normal).Normalized();
        } else {
            engine::GameObject* other = mirror->OtherSide.get();
            // An id is set but its object no longer exists, which is a different case from a plain
            // mirror and is reported.
            if (other == nullptr) {
                mirror->ReportOtherSideGone();
                return;  // the beam ends on this portal
            }
            engine::Transform& in = mirror->transform();
            engine::Transform& out = other->transform();
            // The entry point is read in the axes of the first portal and placed at the same local
            // point of the other, so a beam entering off centre leaves equally off centre.
            start = out.TransformPoint(in.InverseTransformPoint(engine::Vec3(p, in.position().z))).xy();
            const engine::Vec2 entering = lastMirror.x == 100 ? p - origin : p - lastMirror;
            // The direction is negated so that the beam comes out instead of going in: entering
            // along local (0, -1), it leaves along (0, 1) of the exit.
            dir = (-out.TransformDirection(in.InverseTransformDirection(engine::Vec3(entering, 0)))).xy().Normalized();
        }
        if (segment) segment->transform().SetPositionAndRotation(engine::Vec3(start, 0), UpAlong(dir));
        Flame->transform().SetPosition(engine::Vec3(p, 0));
        if (glowPs) glowPs->transform().SetPosition(engine::Vec3(p, 0));
        lastMirror = p;

        engine::RaycastHit2D next = Ray(start + dir * kLeaveSurface, dir);
        // The ray began kLeaveSurface beyond `start`, where the segment is drawn from, so that bit
        // is added back: 4.999 becomes 5.
        if (next) next.distance += kLeaveSurface;
        if (segment) segment->SetPosition(next ? next.distance : kRayLength);
        hit = next;
        // The beam runs off into the open. Later segments need no placing, because
        // DisableAllPrisms parked them all at the start of the shot.
        if (!next) return;
        incoming = next.point - start;
        mirror = MirrorOf(next);
        ended = mirror == nullptr;
    }
}

// ------------------------------------------------------------------ acts on the final hit

void Laser::EnablePrism(engine::GameObject* target) {
    const engine::Ref<Laser> self(this);
    for (const auto& l : LaserManager::Lasers) {
        Laser* other = l.get();
        if (!other) continue;
        auto& c = other->Connected;
        if (other->gameObject() == target) {
            // The search keeps a laser from being listed twice. Lasers of other types get the
            // entry too, but only a prism takes power from it.
            if (std::find(c.begin(), c.end(), self) == c.end()) c.push_back(self);
            return;
        }
        c.erase(std::remove(c.begin(), c.end(), self), c.end());
    }
}

void Laser::KillChars(engine::GameObject* target) {
    engine::Transform* parent = hit.collider->transform().parent();
    for (const auto& ref : Chars) {
        FightingCreature* creature = ref.get();
        if (!creature) continue;
        engine::GameObject* own = creature->gameObject();
        // A creature is burnt if its own object was hit or is the direct parent of the hit
        // collider, so a body part one level down counts and a deeper one does not.
        if (own != target && !(parent && parent->gameObject() == own)) continue;
        engine::Log::Info("Laser burns " + own->name());
        // Dealt on every shot, so the damage repeats for as long as the beam rests on the
        // creature.
        if (Health* h = creature->health.get()) h->GetDamage(25, Health::HOT);
    }
}
