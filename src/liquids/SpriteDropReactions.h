#pragma once
// Level tools of the sprite-drop liquids: the reaction components (kept for the levels that hold
// them: at creation they gather their drops' effect components and pre-make their rock pools; the
// drops' meetings themselves no longer happen), rock and skull spawners that act once at level
// start, a contact probe that only logs, a statistics counter, the edit-time scene tidier and the
// developer test that saves and restores the acid's particles (keys S and V, with --dev only).
#include <vector>

#include "engine/fluid/fluid_solver.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"

namespace engine {
class FluidEmitter;
class CapsuleCollider2D;
class BoxCollider2D;
class MeshRenderer;
class Text;
}  // namespace engine
class Rock;
class AcidSR;
class GoldVfx;
class OilVfx;
class WaterSR;
class WaterVfx;
class InteractableObject;

// Makes `count` rocks, each a copy of a template picked at random, parked inactive at (-100, 0, 0)
// under a new object named `holder`.
std::vector<engine::Ref<Rock>> MakeRockPool(const std::vector<engine::TemplateRef>& templates, int count, const char* holder);

class CollWaterLava : public engine::Component {
public:
    engine::Ref<engine::GameObject> Lava, Water;
    std::vector<engine::TemplateRef> RocksTemplates;
    int MaxRocksCount = 0;
    int CurrentRockPool = 0;
    std::vector<engine::Ref<Rock>> Rocks;
    bool isStartRoutine = false;
    engine::Ref<engine::GameObject> parentWater, parentLava;
    engine::Vec3 instancePos;
    float timer = 0;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};

class CollLavaWithAcidOrWater : public engine::Component {
public:
    engine::Ref<engine::GameObject> Lava, Acid, Water;
    std::vector<engine::TemplateRef> RocksTemplatesWater, RocksTemplatesAcid;
    int MaxRocksCountWater = 0, MaxRocksCountAcid = 0;
    int CurrentRockPoolWater = 0, CurrentRockPoolAcid = 0;
    std::vector<engine::Ref<Rock>> RocksWater, RocksAcid;
    bool isStartRoutine = false;
    engine::Ref<engine::GameObject> parentAcid, parentLava, parentWater;
    engine::Vec3 instancePos;
    bool isWater = false;
    float timer = 0;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};

class CollOilWithWaterOrAcid : public engine::Component {
public:
    engine::Ref<engine::GameObject> Water, Acid, Oil;
    bool isStartRoutine = false;
    engine::Ref<engine::GameObject> parentWaterOrAcid;
    std::vector<engine::Ref<WaterSR>> waterSr;
    std::vector<engine::Ref<AcidSR>> acidSr;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};

class CollOilWithLava : public engine::Component {
public:
    engine::Ref<engine::GameObject> Lava, Oil;
    bool isStartRoutine = false;
    engine::Ref<engine::GameObject> parentOil;
    std::vector<engine::Ref<OilVfx>> oilVfxs;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};

class CollGoldLava : public engine::Component {
public:
    engine::Ref<engine::GameObject> Lava, Gold;
    bool isStartRoutine = false;
    engine::Ref<engine::GameObject> parentGold, parentLava;
    std::vector<engine::Ref<GoldVfx>> goldVfxs;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};

class CollAcidWater : public engine::Component {
public:
    engine::Ref<engine::GameObject> Water, Acid;
    bool isStartRoutine = false;
    engine::Ref<engine::GameObject> parentAcid;
    std::vector<engine::Ref<AcidSR>> acidSr;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};

class CollWaterWithDefault : public engine::Component {
public:
    engine::Ref<engine::GameObject> Water;
    bool isStartRoutine = false;
    engine::Ref<engine::GameObject> parentWater;
    std::vector<engine::Ref<WaterVfx>> waterVfxs;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};

class EmitRocks : public engine::Component {
public:
    engine::TemplateRef RockTemplate0, RockTemplate1, RockTemplate2;
    engine::Ref<engine::MeshRenderer> mr;
    engine::Ref<engine::Text> Tm;
    int CountRocks = 15;
    std::vector<engine::TemplateRef> rocks;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};

class EmitSkull : public engine::Component {
public:
    engine::TemplateRef SkullTemplate0, SkullTemplate1, SkullTemplate2, SkullTemplate3, SkullTemplate4, SkullTemplate5;
    engine::Ref<engine::MeshRenderer> mr;
    engine::Ref<engine::Text> Tm;
    int CountSkull = 15;
    std::vector<engine::TemplateRef> skull;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};

class CollisionFluid : public engine::Component {
public:
    engine::Ref<engine::FluidSolver> solver;
    engine::Ref<engine::Collider2D> targetCollider;
    engine::Ref<engine::FluidEmitter> Lava, Gold, Water;
    engine::Ref<engine::BoxCollider2D> WaterTrigger;
    int count = 0, indexLava = 0, indexWater = 0;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnColliderContacts(engine::FluidSolver* sender, const std::vector<engine::FluidContact>& contacts);
    void OnParticleContacts(engine::FluidSolver* sender, const std::vector<engine::FluidParticleContact>& contacts);

private:
    std::uint64_t colliderToken_ = 0, particleToken_ = 0;
    engine::Ref<engine::FluidSolver> joined_;
};

class MyStatistic : public engine::Component {
public:
    std::vector<engine::Ref<engine::FluidEmitter>> fluidEmitters;
    std::uint8_t countEmitters = 0, countLava = 0, countWater = 0, countAcid = 0, countOil = 0, countGas = 0;
    std::vector<engine::Ref<InteractableObject>> interactableObjects;
    std::uint8_t countInteractableObjects = 0, countDoor = 0, countDoorNormal = 0, countDoorReturnable = 0, countChain = 0;
    // Counts the level's liquids and mechanisms (adding to the counts already there).
    void Ini();
};

// Tidies a scene when the level editor opens it; in play it does nothing.
class SceneManagament : public engine::Component {};

class TestReturnableAcid : public engine::Component {
public:
    bool isSavePosition = false;
    std::vector<engine::Ref<engine::FluidEmitter>> AllEmitter;
    engine::Ref<engine::FluidEmitter> Acid;
    std::vector<engine::Vec3> posIndicies;
    std::vector<engine::ParticleInActor> particleToActor;
    void Start() override;
    void Update() override;
    void SavePositions();
    void RestorePositions();

private:
    std::vector<int> saved_;  // solver indices of the recorded particles
};
