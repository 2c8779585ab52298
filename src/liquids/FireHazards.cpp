/*
 * Fire that hurts creatures, and fire effects that are created ahead of time and played on demand.
 * FireDamager turns particle collisions into throttled heat damage. FireCollider and
 * DragonFireController both get stopped effects from ParkedFire and later move and play them. In
 * the dragon controller, FixedUpdate finds the points that fire can reach, Update sorts them and
 * keeps the time, and a coroutine lights them one after another.
 */
#include "liquids/FireHazards.h"

#include <algorithm>

#include "actors/Health.h"
#include "actors/LayerController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/fx/mesh_renderer.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/text.h"
#include "liquids/CreatureHarm.h"

LF_REGISTER_COMPONENT(FireDamager)
LF_REGISTER_COMPONENT(FireCollider)
LF_REGISTER_COMPONENT(PointDragonFire)
LF_REGISTER_COMPONENT(WayDragonFire)
LF_REGISTER_COMPONENT(DragonFireController)
LF_REGISTER_COMPONENT(GazCircleEditor)

using engine::GameObject;
using engine::Log;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr int kButtonsLayer = 8;

// Creates a copy away from the origin and silences it until someone plays it. Gives null when the
// template is empty, fails to load or holds no particle system, so callers must check.
engine::ParticleSystem* ParkedFire(const engine::TemplateRef& templ, GameObject* holder) {
    GameObject* copy = templ.empty() ? nullptr : engine::Instantiate(templ, {100, 100, 0});
    engine::ParticleSystem* ps = copy ? copy->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
    if (!ps) return nullptr;
    // Stopping only ends emission; clearing also removes particles that are already alive.
    ps->Stop(true);
    ps->Clear(true);
    if (holder) copy->transform().SetParent(&holder->transform(), true);
    return ps;
}
}  // namespace

// ---------------------------------------------------------------- fire particles that hurt

void FireDamager::Awake() {
    partSystem = GetComponent<engine::ParticleSystem>();
    killables.clear();
}

bool FireDamager::IsDamage(GameObject* target, std::uint32_t type, float value) {
    return FluidInteraction::ThrottledHit(killables, target, type, value);
}

void FireDamager::OnParticleCollision(GameObject* other) {
    engine::ParticleSystem* ps = partSystem.get();
    // The call also fills collisionEvents; a count of zero means there was no contact to act on.
    if (!other || !ps || ps->GetCollisionEvents(other, collisionEvents) == 0) return;
    if (!LayerController::IsKillable(other->layer())) return;
    GlobalConfigs* g = GlobalConfigs::Get();
    // Without a GlobalConfigs the hit is worth 5. The log line is written only when IsDamage
    // reports true, not for every collision.
    if (IsDamage(other, Health::HOT, g ? g->poisonDPS : 5.0f))
        Log::Info("[Gas] damage to " + other->name() + " -> " + Health::TypeName(Health::HOT));
}

// ---------------------------------------------------------------- fire collider

void FireCollider::Serialize(engine::Archive& ar) {
    ar("collider", collider);
    ar("particle", particle);
}

void FireCollider::PoolParticles() {
    particles.clear();
    engine::Collider2D* c = collider.get();
    if (!c || particle.empty()) {
        Log::Warning("FireCollider " + name() + " has no collider or fire template");
        return;
    }
    const engine::Bounds b = c->bounds();
    // Three fires, at the centre and two opposite corners of the bounds: a box from (0, 0) to (4,
    // 2) gets them at (2, 1), (0, 0) and (4, 2).
    for (Vec3 at : {b.center, b.Min(), b.Max()}) {
        engine::ParticleSystem* ps = ParkedFire(particle, nullptr);
        if (!ps) continue;
        ps->gameObject()->transform().SetPosition(at);
        particles.emplace_back(ps);
    }
}

void FireCollider::StartParticleFire() {
    // Systems already playing are left alone, so repeated calls do not disturb a burning fire.
    for (const Ref<engine::ParticleSystem>& p : particles)
        if (engine::ParticleSystem* ps = p.get(); ps && !ps->isPlaying()) ps->Play();
}

// ---------------------------------------------------------------- dragon fire

void PointDragonFire::Serialize(engine::Archive& ar) { ar("weight", weight); }

void PointDragonFire::Awake() {
    if (auto* sr = GetComponent<engine::SpriteRenderer>()) sr->SetEnabled(false);
}

void WayDragonFire::Serialize(engine::Archive& ar) { ar("wayFire", wayFire); }

void DragonFireController::Serialize(engine::Archive& ar) {
    ar("fire", fire);
    ar("timeToBurn", timeToBurn);
    ar("timeBetweenBoom", timeBetweenBoom);
}

void DragonFireController::Awake() {
    // Every list is emptied before the rebuild. SortWayPoint must then run before CreatePool,
    // because the pool is sized by the number of points it collects.
    wayDragonFires.clear();
    pointDragonFires.clear();
    particleFire.clear();
    pointsToBurn.clear();
    sortedList.clear();
    tempHelp.clear();
    // The search can also return a component on the controller's own object; that one is left out.
    for (WayDragonFire* w : GetComponentsInChildren<WayDragonFire>(true))
        if (w->gameObject() != gameObject()) wayDragonFires.emplace_back(w);
    SortWayPoint();
    CreatePool();
}

// No ordering by weight happens here: points are collected in way order, each once. Ways holding
// points 1, 2, 3 and 3, 4 give four entries, so a shared point gets one fire.
void DragonFireController::SortWayPoint() {
    for (const Ref<WayDragonFire>& w : wayDragonFires)
        if (WayDragonFire* way = w.get())
            for (const Ref<PointDragonFire>& p : way->wayFire)
                if (p && std::find(pointDragonFires.begin(), pointDragonFires.end(), p) == pointDragonFires.end())
                    pointDragonFires.push_back(p);
}

void DragonFireController::CreatePool() {
    GameObject* holder = GameObject::Create("DragonFirePool");
    if (fire.empty()) {
        Log::Warning("DragonFireController " + name() + " has no fire template; its ways burn nothing");
        return;
    }
    // One fire per distinct point is enough, as pointsToBurn takes its entries from the same ways
    // without duplicates. A failed copy makes the pool shorter, which PlayParticles allows for.
    for (size_t i = 0; i < pointDragonFires.size(); ++i)
        if (engine::ParticleSystem* ps = ParkedFire(fire, holder)) particleFire.emplace_back(ps);
}

void DragonFireController::FixedUpdate() { RaycastPoints(); }

// Walks each way from its start, casting a ray between neighbouring points until a collider on
// kButtonsLayer is met. tempHelp is rebuilt on each pass and shared by all ways, so a point
// blocked on an earlier way is refused on later ones too. pointsToBurn is only added to here, so a
// point once reached stays in it.
void DragonFireController::RaycastPoints() {
    tempHelp.clear();
    auto blocked = [this](const Ref<PointDragonFire>& p) { return std::find(tempHelp.begin(), tempHelp.end(), p) != tempHelp.end(); };
    auto reach = [&](const Ref<PointDragonFire>& p) {
        if (p && !blocked(p) && std::find(pointsToBurn.begin(), pointsToBurn.end(), p) == pointsToBurn.end())
            pointsToBurn.push_back(p);
    };
    for (const Ref<WayDragonFire>& w : wayDragonFires) {
        WayDragonFire* way = w.get();
        if (!way) continue;
        const std::vector<Ref<PointDragonFire>>& pts = way->wayFire;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            // Skips just this segment, whose start was blocked by an earlier way; the later
            // segments are still tested.
            if (blocked(pts[i])) continue;
            PointDragonFire* a = pts[i].get();
            PointDragonFire* b = pts[i + 1].get();
            if (!a || !b) continue;
            const Vec2 from = a->transform().position().xy();
            const Vec2 delta = b->transform().position().xy() - from;
            // Only the collider returned by the cast counts: if it lies on another layer, the
            // segment is treated as open.
            engine::RaycastHit2D hit = engine::Physics2D::Raycast(from, delta, delta.Length(), engine::Physics2D::kAllLayers);
            if (hit && hit.layer() == kButtonsLayer) {
                // The point in front of the obstacle is blocked as well. With four points and a
                // hit between the second and third, the second, third and fourth go into tempHelp;
                // a second point already reached over the first segment stays in pointsToBurn.
                for (size_t k = i; k < pts.size(); ++k) tempHelp.push_back(pts[k]);
                break;
            }
            reach(pts[i]);
            reach(pts[i + 1]);
        }
    }
}

std::vector<Ref<PointDragonFire>> DragonFireController::SortPoints() {
    std::vector<Ref<PointDragonFire>> list;
    // Empty references must be dropped before sorting, because the comparison reads the weight
    // through them.
    for (const Ref<PointDragonFire>& p : pointsToBurn)
        if (p) list.push_back(p);
    // Lowest weight burns first, and the stable sort keeps equal weights in the order they were
    // reached.
    std::stable_sort(list.begin(), list.end(), [](const Ref<PointDragonFire>& a, const Ref<PointDragonFire>& b) {
        return a->weight < b->weight;
    });
    for (const Ref<PointDragonFire>& p : list) Log::Info("Points weight" + std::to_string(p->weight));
    return list;
}

void DragonFireController::Update() {
    timer += engine::Time::deltaTime;
    // Refreshed before the timer check, so a coroutine started this frame begins with the current
    // points.
    sortedList = SortPoints();
    if (timer > timeToBurn) {
        timer = 0;
        StartCoroutine(PlayParticles());
    }
}

engine::Sequence DragonFireController::PlayParticles() {
    // Update replaces sortedList while this coroutine waits, so the loop uses an index and reads
    // the size again each time; an iterator would not survive the wait.
    for (size_t i = 0; i < sortedList.size(); ++i) {
        PointDragonFire* point = sortedList[i].get();
        engine::ParticleSystem* ps = i < particleFire.size() ? particleFire[i].get() : nullptr;
        if (point && ps) {
            ps->transform().SetPosition(point->transform().position());
            if (!ps->isPlaying()) ps->Play();
        }
        // The wait also follows entries that were skipped. With 0.2 s between them, three points
        // light at about 0, 0.2 and 0.4 s.
        co_await engine::WaitForSeconds(timeBetweenBoom);
    }
}

// ---------------------------------------------------------------- design aid

void GazCircleEditor::Serialize(engine::Archive& ar) {
    ar("mr", mr);
    ar("Tm", Tm);
    ar("capacity", capacity);
}

void GazCircleEditor::Awake() {
    // References stored in the data are kept; the search only fills empty ones. Both visuals are
    // then hidden.
    if (!mr) mr = GetComponent<engine::MeshRenderer>();
    if (!Tm) Tm = GetComponentInChildren<engine::Text>(true);
    if (engine::MeshRenderer* m = mr.get()) m->SetEnabled(false);
    if (engine::Text* t = Tm.get()) t->SetEnabled(false);
}

void GazCircleEditor::Reset() {
    mr = GetComponent<engine::MeshRenderer>();
    engine::Transform& t = transform();
    // The particle system is expected on the second child. The count check guards that access, and
    // without a system there the capacity becomes 0.
    engine::ParticleSystem* ps = t.childCount() > 1 ? t.GetChild(1)->gameObject()->GetComponent<engine::ParticleSystem>() : nullptr;
    capacity = ps ? ps->maxParticles : 0;
}
