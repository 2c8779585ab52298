#pragma once
// The castle's tap router. It pairs each hall's tap zone with the creature that lives there
// (FloorEntity) and, on every press, walks the colliders under the pointer front to back: a hit
// creature takes the tap (its TapLogicPawn), a pick-up tagged CastlePick swallows it, and a hall's
// zone sends its creature walking to the tapped spot.
#include <cstdint>
#include <vector>

#include "core/rig/Singleton.h"
#include "engine/kernel/object.h"
#include "engine/math.h"
#include "meta/Princess.h"

namespace engine {
class Camera;
class Collider2D;
}  // namespace engine
class MovableCreature;
class TapLogicPawn;

struct FloorEntity {
    engine::Ref<MovableCreature> movableCreature;
    engine::Ref<engine::Collider2D> floorZone;
    engine::Ref<engine::GameObject> targetObject;
};

class CastleMovementManager : public Singleton<CastleMovementManager> {
public:
    // --- fields, in declaration order ---
    engine::Ref<engine::Camera> mainCamera;
    std::uint32_t layerMask = 0xFFFFFFFFu;
    std::vector<FloorEntity> floorEntities;
    std::vector<engine::Ref<TapLogicPawn>> tapLogicPawns;
    std::vector<engine::Ref<engine::Collider2D>> floorZones;

    // Rebuilds the pairing from the castle's princesses and knight.
    void InitFloorEntities();
    // The router: one pass per press of the primary pointer.
    void InputClick();
    // Routes a tap at a world point (what InputClick does after casting the pointer).
    void RouteTap(engine::Vec2 worldPoint);

    // The colliders under a world point on the mask, front to back in drawing order: the higher
    // sorting layer, then order, of what the hit object draws first; among equals nearer the camera
    // first. Objects that draw nothing (the halls' zones) come last.
    static std::vector<engine::Collider2D*> HitsFrontToBack(engine::Vec2 point, std::uint32_t mask);
    // The hall a princess walks in (its zone index): Olivia 1, Sofia 2, the frog 3.
    static size_t HallOf(Princess::EPrincessSkin skin);

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void AddPawnOf(engine::GameObject* object);
    bool warnedNoCamera_ = false;
};
