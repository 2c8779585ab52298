/*
 * Sets up and observes the sprite-drop liquids of a level. The reaction components do their work
 * in Awake, building rock pools through MakeRockPool or collecting effect components into lists,
 * and the spawners drop their copies in Awake and then switch themselves off. CollisionFluid
 * listens to a solver between OnEnable and OnDisable and writes what it sees to the log.
 * MyStatistic sorts emitters by layer and mechanisms by type when Ini is called.
 * TestReturnableAcid records acid particles by solver index and later puts back those that still
 * have the same identity.
 */
#include "liquids/SpriteDropReactions.h"

#include "engine/application.h"
#include "engine/fluid/fluid_emitter.h"
#include "engine/fx/mesh_renderer.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "liquids/LiquidKinds.h"
#include "liquids/LiquidVisuals.h"
#include "liquids/PollRockOrVapor.h"
#include "mechanics/Chain.h"
#include "mechanics/EnvironmentDoor.h"
#include "mechanics/InteractableObject.h"

LF_REGISTER_COMPONENT(CollWaterLava)
LF_REGISTER_COMPONENT(CollLavaWithAcidOrWater)
LF_REGISTER_COMPONENT(CollOilWithWaterOrAcid)
LF_REGISTER_COMPONENT(CollOilWithLava)
LF_REGISTER_COMPONENT(CollGoldLava)
LF_REGISTER_COMPONENT(CollAcidWater)
LF_REGISTER_COMPONENT(CollWaterWithDefault)
LF_REGISTER_COMPONENT(EmitRocks)
LF_REGISTER_COMPONENT(EmitSkull)
LF_REGISTER_COMPONENT(CollisionFluid)
LF_REGISTER_COMPONENT(MyStatistic)
LF_REGISTER_COMPONENT(SceneManagament)
LF_REGISTER_COMPONENT(TestReturnableAcid)

using engine::GameObject;
using engine::Log;
using engine::Ref;
using engine::TemplateRef;

namespace {
template <class T>
std::vector<Ref<T>> All() {
    std::vector<Ref<T>> out;
    // The list is a snapshot: components created after the caller's Awake are not in it.
    for (T* t : engine::World::FindObjectsOfType<T>(true)) out.emplace_back(t);
    return out;
}

const TemplateRef& Pick(const std::vector<TemplateRef>& templates) {
    // The upper bound is the last index, 2 for three templates. An empty list would make it -1, so
    // each caller rules that out first.
    return templates[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(templates.size()) - 1))];
}
}  // namespace

std::vector<Ref<Rock>> MakeRockPool(const std::vector<TemplateRef>& templates, int count, const char* holder) {
    std::vector<Ref<Rock>> rocks;
    // Returns before the holder is created, so a component without templates adds no empty object
    // to the scene.
    if (templates.empty()) return rocks;
    GameObject* parent = GameObject::Create(holder);
    for (int i = 0; i < count; ++i) {
        GameObject* copy = engine::Instantiate(Pick(templates), {-100, 0, 0});
        // A failed copy is skipped, so the pool can hold fewer than `count` entries; go by its
        // size, not by the count asked for.
        if (!copy) continue;
        copy->transform().SetParent(&parent->transform(), true);
        copy->SetActive(false);
        // The rock is looked up on the root of the copy; a template without one there leaves an
        // entry that points to nothing.
        rocks.emplace_back(copy->GetComponent<Rock>());
    }
    return rocks;
}

// ---------------------------------------------------------------- reaction components

void CollWaterLava::Serialize(engine::Archive& ar) {
    ar("Lava", Lava);
    ar("Water", Water);
    ar("RocksTemplates", RocksTemplates);
    ar("MaxRocksCount", MaxRocksCount);
}
void CollWaterLava::Awake() {
    isStartRoutine = false;
    Rocks = MakeRockPool(RocksTemplates, MaxRocksCount, "RocksPool");
    CurrentRockPool = 0;
}

void CollLavaWithAcidOrWater::Serialize(engine::Archive& ar) {
    ar("Lava", Lava);
    ar("Acid", Acid);
    ar("Water", Water);
    ar("RocksTemplatesWater", RocksTemplatesWater);
    ar("RocksTemplatesAcid", RocksTemplatesAcid);
    ar("MaxRocksCountWater", MaxRocksCountWater);
    ar("MaxRocksCountAcid", MaxRocksCountAcid);
}
void CollLavaWithAcidOrWater::Awake() {
    isWater = isStartRoutine = false;
    // The first template decides for the whole list: if its slot is empty no pool is made, even
    // when later slots are filled. Water and acid are tested apart, so one pool can exist without
    // the other.
    if (!RocksTemplatesWater.empty() && !RocksTemplatesWater[0].empty()) {
        RocksWater = MakeRockPool(RocksTemplatesWater, MaxRocksCountWater, "RocksPoolWater");
        CurrentRockPoolWater = 0;
    }
    if (!RocksTemplatesAcid.empty() && !RocksTemplatesAcid[0].empty()) {
        RocksAcid = MakeRockPool(RocksTemplatesAcid, MaxRocksCountAcid, "RocksPoolAcid");
        CurrentRockPoolAcid = 0;
    }
}

void CollOilWithWaterOrAcid::Serialize(engine::Archive& ar) {
    ar("Water", Water);
    ar("Acid", Acid);
    ar("Oil", Oil);
}
void CollOilWithWaterOrAcid::Awake() {
    isStartRoutine = false;
    // Effects are gathered for both liquids that can meet the oil; the oil's own effects are
    // collected by CollOilWithLava.
    waterSr = All<WaterSR>();
    acidSr = All<AcidSR>();
}

void CollOilWithLava::Serialize(engine::Archive& ar) {
    ar("Lava", Lava);
    ar("Oil", Oil);
}
void CollOilWithLava::Awake() {
    isStartRoutine = false;
    oilVfxs = All<OilVfx>();
}

void CollGoldLava::Serialize(engine::Archive& ar) {
    ar("Lava", Lava);
    ar("Gold", Gold);
}
void CollGoldLava::Awake() {
    isStartRoutine = false;
    goldVfxs = All<GoldVfx>();
}

void CollAcidWater::Serialize(engine::Archive& ar) {
    ar("Water", Water);
    ar("Acid", Acid);
}
void CollAcidWater::Awake() {
    isStartRoutine = false;
    acidSr = All<AcidSR>();
}

void CollWaterWithDefault::Serialize(engine::Archive& ar) { ar("Water", Water); }
void CollWaterWithDefault::Awake() {
    isStartRoutine = false;
    waterVfxs = All<WaterVfx>();
}

// ---------------------------------------------------------------- spawners

void EmitRocks::Serialize(engine::Archive& ar) {
    ar("RockTemplate0", RockTemplate0);
    ar("RockTemplate1", RockTemplate1);
    ar("RockTemplate2", RockTemplate2);
    ar("mr", mr);
    ar("CountRocks", CountRocks);
}
void EmitRocks::Awake() {
    // rocks keeps all three slots as authored, empty ones included, while set holds only the
    // filled ones, so Pick cannot land on an empty slot. With slots 0 and 2 filled, set has two
    // entries and Pick chooses index 0 or 1.
    rocks = {RockTemplate0, RockTemplate1, RockTemplate2};
    std::vector<TemplateRef> set;
    for (const TemplateRef& t : rocks)
        if (!t.empty()) set.push_back(t);
    // Testing set in the loop condition keeps Pick from being called without templates.
    for (int i = 0; i < CountRocks && !set.empty(); ++i) {
        GameObject* copy = engine::Instantiate(Pick(set), transform().position());
        if (!copy) continue;
        // Rock::Awake makes its body kinematic, which would leave a copy hanging in the air;
        // dynamic lets it fall. The body may sit on a child of the copy.
        if (auto* rb = copy->GetComponentInChildren<engine::Rigidbody2D>(true)) rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    }
    // The spawner acts once. The copies are not its children, so switching it off leaves them in
    // play.
    gameObject()->SetActive(false);
}

void EmitSkull::Serialize(engine::Archive& ar) {
    ar("SkullTemplate0", SkullTemplate0);
    ar("SkullTemplate1", SkullTemplate1);
    ar("SkullTemplate2", SkullTemplate2);
    ar("SkullTemplate3", SkullTemplate3);
    ar("SkullTemplate4", SkullTemplate4);
    ar("SkullTemplate5", SkullTemplate5);
    ar("mr", mr);
    ar("CountSkull", CountSkull);
}
void EmitSkull::Awake() {
    GameObject* parent = GameObject::Create("parentSkull");
    skull.clear();
    // Takes addresses to avoid copying the six templates, and keeps the filled ones in slot order.
    for (const TemplateRef* t : {&SkullTemplate0, &SkullTemplate1, &SkullTemplate2, &SkullTemplate3, &SkullTemplate4, &SkullTemplate5})
        if (!t->empty()) skull.push_back(*t);
    engine::Random& rng = engine::Random::Global();
    for (int i = 0; i < CountSkull && !skull.empty(); ++i) {
        GameObject* copy = engine::Instantiate(Pick(skull), transform().position() + engine::Vec3{0, 0, 1});
        if (!copy) continue;
        engine::Rigidbody2D* rb = copy->GetComponent<engine::Rigidbody2D>();
        // A template need not bring a body of its own; one is added so that the skull can fall.
        if (!rb) rb = copy->AddComponent<engine::Rigidbody2D>();
        rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
        copy->SetLayer(30);
        const float s = rng.Range(0.2f, 0.35f);
        // Replaces the template's scale instead of multiplying it, so skulls come out between 0.2
        // and 0.35 whatever size they were authored at, and flat in z.
        copy->transform().SetLocalScale({s, s, 0});
        // Parented to the separate holder and not to this object, which is deactivated below and
        // would take its children with it.
        copy->transform().SetParent(&parent->transform(), true);
    }
    gameObject()->SetActive(false);
}

// ---------------------------------------------------------------- contact probe

void CollisionFluid::Serialize(engine::Archive& ar) {
    ar("targetCollider", targetCollider);
    ar("Lava", Lava);
    ar("Gold", Gold);
    ar("Water", Water);
    ar("WaterTrigger", WaterTrigger);
}
// The solver has to be on the same object; without one, OnEnable subscribes to nothing.
void CollisionFluid::Awake() { solver = GetComponent<engine::FluidSolver>(); }
void CollisionFluid::OnEnable() {
    engine::FluidSolver* s = solver.get();
    if (!s) return;
    colliderToken_ = s->onCollision.Add(this, &CollisionFluid::OnColliderContacts);
    particleToken_ = s->onParticleCollision.Add(this, &CollisionFluid::OnParticleContacts);
    // Remembers which solver the tokens belong to, so OnDisable unsubscribes from that one even if
    // `solver` has been changed in between.
    joined_ = s;
}
void CollisionFluid::OnDisable() {
    // If the solver is already gone there is nothing to unsubscribe from. The reset below makes a
    // second call harmless to the subscriptions.
    if (engine::FluidSolver* s = joined_.get()) {
        s->onCollision.Remove(colliderToken_);
        s->onParticleCollision.Remove(particleToken_);
    }
    joined_.reset();
}
void CollisionFluid::OnColliderContacts(engine::FluidSolver* s, const std::vector<engine::FluidContact>& contacts) {
    if (!s) return;
    const std::vector<engine::Collider2D*>& handles = s->colliderHandles();
    for (const engine::FluidContact& c : contacts) {
        // Contacts at a distance count only when closer than 0.001: 0.0005 passes, 0.001 does not.
        // Written as a negated test, it drops a NaN distance too. The collider index is checked
        // against the handle list before it is used.
        if (!(c.distance < 0.001f) || c.other < 0 || c.other >= static_cast<int>(handles.size())) continue;
        engine::Collider2D* hit = handles[static_cast<size_t>(c.other)];
        if (!hit || hit != targetCollider.get()) continue;
        Log::Info("Collision with player");
        // The particle index is range-checked before the lookup. A contact whose owner is unknown
        // has still been logged above, just without a liquid named.
        engine::FluidEmitter* owner = c.particle >= 0 && c.particle < s->particleCount() ? s->particleToActor(c.particle).actor : nullptr;
        if (owner && owner == Lava.get()) Log::Info("this is Lava");
        else if (owner && owner == Gold.get()) Log::Info("this is Gold");
    }
}
void CollisionFluid::OnParticleContacts(engine::FluidSolver* s, const std::vector<engine::FluidParticleContact>& contacts) {
    // An unset Lava has to stop here: below, a particle without an actor would otherwise equal it,
    // null matching null.
    if (!s || !Lava) return;
    for (const engine::FluidParticleContact& c : contacts) {
        if (!(c.distance < 0.001f)) continue;
        // Either side of the pair may be the lava. The break leaves only this inner loop, so a
        // pair with lava on both sides logs one line and the next contact is still examined.
        for (int i : {c.particleA, c.particleB})
            if (i >= 0 && i < s->particleCount() && s->particleToActor(i).actor == Lava.get()) {
                Log::Info("Gold In Lava");
                break;
            }
    }
}

// ---------------------------------------------------------------- statistics

void MyStatistic::Ini() {
    // The lists and the two overall totals are made anew on each call, while the counts by kind
    // keep growing: with three lava emitters, a second call leaves countLava at 6 and
    // countEmitters unchanged.
    fluidEmitters.clear();
    for (engine::FluidEmitter* e : engine::World::FindObjectsOfType<engine::FluidEmitter>(true)) fluidEmitters.emplace_back(e);
    // The total is kept in eight bits and wraps above 255: 300 emitters would show as 44.
    countEmitters = static_cast<std::uint8_t>(fluidEmitters.size());
    for (const Ref<engine::FluidEmitter>& e : fluidEmitters) {
        // The layer of the emitter's object decides its kind; an emitter on another layer counts
        // only in the total.
        switch (e->gameObject()->layer()) {
        case LiquidLayer::Lava: ++countLava; break;
        case LiquidLayer::Water_01: ++countWater; break;
        case LiquidLayer::Acid: ++countAcid; break;
        case LiquidLayer::Oil: ++countOil; break;
        case LiquidLayer::Gas: ++countGas; break;
        default: break;
        }
    }
    interactableObjects.clear();
    for (InteractableObject* o : engine::World::FindObjectsOfType<InteractableObject>(true)) interactableObjects.emplace_back(o);
    countInteractableObjects = static_cast<std::uint8_t>(interactableObjects.size());
    for (const Ref<InteractableObject>& o : interactableObjects) {
        // Every door adds to countDoor and to one of its two subtotals: five doors with two
        // returnable give 5, 2 and 3. Mechanisms that are neither door nor chain count only in the
        // total.
        if (auto* pin = dynamic_cast<EnvironmentDoor*>(o.get())) {
            ++countDoor;
            if (pin->returnable) ++countDoorReturnable;
            else ++countDoorNormal;
        } else if (dynamic_cast<Chain*>(o.get())) {
            ++countChain;
        }
    }
}

// ---------------------------------------------------------------- acid save and restore

void TestReturnableAcid::Start() {
    AllEmitter.clear();
    for (engine::FluidEmitter* e : engine::World::FindObjectsOfType<engine::FluidEmitter>()) {
        AllEmitter.emplace_back(e);
        // With several acid emitters the last one found is the one saved and restored.
        if (e->gameObject()->layer() == LiquidLayer::Acid) Acid = e;
    }
}

void TestReturnableAcid::Update() {
    if (!engine::Application::DevMode()) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::S)) SavePositions();
    if (engine::Input::GetKeyDown(engine::KeyCode::V)) RestorePositions();
}

void TestReturnableAcid::SavePositions() {
    if (isSavePosition) return;
    engine::FluidEmitter* acid = Acid.get();
    engine::FluidSolver* s = acid ? acid->boundSolver() : nullptr;
    if (!s) return;
    // Set only once an acid emitter with a solver is at hand, so a failed attempt can be repeated.
    // Nothing here clears it, so after a successful save further presses of S keep the first
    // recording.
    isSavePosition = true;
    posIndicies.clear();
    particleToActor.clear();
    saved_.clear();
    const std::vector<int>& indices = acid->solverIndices();
    // Stops at whichever ends first, the live particles or the index list. The three vectors
    // filled here run in parallel: entry k in each describes the same particle.
    for (int slot = 0; slot < acid->liveCount() && slot < static_cast<int>(indices.size()); ++slot) {
        const int i = indices[static_cast<size_t>(slot)];
        saved_.push_back(i);
        posIndicies.push_back(s->GetPosition(i));
        particleToActor.push_back(s->particleToActor(i));
    }
    Log::Info("Save acid position");
}

void TestReturnableAcid::RestorePositions() {
    engine::FluidEmitter* acid = Acid.get();
    engine::FluidSolver* s = acid ? acid->boundSolver() : nullptr;
    // Needs an earlier save that recorded at least one particle. The recording is kept, so the
    // acid can be put back any number of times.
    if (!s || saved_.empty()) return;
    for (size_t k = 0; k < saved_.size(); ++k) {
        const int i = saved_[k];
        // A particle that died or took another slot since it was recorded is left where it is.
        if (!s->IsAlive(i)) continue;
        const engine::ParticleInActor now = s->particleToActor(i);
        // A solver index can be reused, so the owner and the place within it must both match: if
        // index 40 was recorded as particle 7 of the acid and now holds particle 12, it is
        // skipped.
        if (now.actor != particleToActor[k].actor || now.indexInActor != particleToActor[k].indexInActor) continue;
        s->Teleport(i, posIndicies[k]);
    }
    Log::Info("Teleport Acid");
}
