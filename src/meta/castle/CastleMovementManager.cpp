/*
 * Turns a pointer press into a creature's tap or a walk order. Start builds two lists from the
 * castle: pawns that can be tapped, and entries that tie a floor zone to the creature it steers.
 * Update then polls the pointer, casts a press into the world through the camera, and hands the
 * point to RouteTap, which reads both lists. InitFloorEntities has to run again when the
 * princesses change, because routing looks at the stored lists and not at the castle.
 */
#include "meta/castle/CastleMovementManager.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "actors/TagController.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/KnightCastleController.h"
#include "meta/Princess.h"
#include "meta/castle/TapLogicPawn.h"

LF_REGISTER_COMPONENT(CastleMovementManager)

namespace {
// What an object draws first, as (sorting layer, sorting order); the lowest key when it draws nothing.
std::pair<int, int> DrawKey(engine::GameObject* g) {
    // The lowest possible pair makes an object without renderers sort behind whatever does draw.
    std::pair<int, int> best{INT_MIN, INT_MIN};
    if (!g) return best;
    // Pairs compare layer first and order second, so (2, 0) beats (1, 50). The maximum over
    // sprites and skeletons becomes the key.
    for (engine::SpriteRenderer* r : g->GetComponentsInChildren<engine::SpriteRenderer>())
        best = std::max(best, std::pair<int, int>{r->sortingLayer, r->sortingOrder});
    for (engine::SkeletonComponent* s : g->GetComponentsInChildren<engine::SkeletonComponent>())
        best = std::max(best, std::pair<int, int>{s->sortingLayer, s->sortingOrder});
    return best;
}
}  // namespace

void CastleMovementManager::Serialize(engine::Archive& ar) {
    ar("mainCamera", mainCamera);
    ar("layerMask", layerMask);
    ar("floorZones", floorZones);
}

void CastleMovementManager::Awake() {
    if (!mainCamera) mainCamera = engine::World::FindObjectOfType<engine::Camera>();
}

void CastleMovementManager::Start() { InitFloorEntities(); }
void CastleMovementManager::Update() { InputClick(); }

void CastleMovementManager::AddPawnOf(engine::GameObject* object) {
    // A null object, or one without a TapLogicPawn, adds nothing, so callers can pass a missing
    // knight unchecked.
    if (TapLogicPawn* pawn = object ? object->GetComponent<TapLogicPawn>() : nullptr) tapLogicPawns.emplace_back(pawn);
}

void CastleMovementManager::InitFloorEntities() {
    // Both lists are emptied first, so a repeated call leaves no duplicates, and a missing castle
    // leaves nothing to route to.
    tapLogicPawns.clear();
    floorEntities.clear();
    CastleController* castle = CastleController::Get();
    if (!castle) return;
    std::vector<Princess*> princesses;
    for (const auto& p : castle->allActivePrincesses)
        if (Princess* live = p.get()) princesses.push_back(live);
    KnightCastleController* knight = castle->knight.get();
    engine::GameObject* knightObject = knight ? knight->gameObject() : nullptr;

    // With equal counts the pairing goes by index: three zones and three princesses give 0-0, 1-1
    // and 2-2.
    if (floorZones.size() == princesses.size()) {
        for (size_t i = 0; i < princesses.size(); ++i) {
            floorEntities.push_back({princesses[i], floorZones[i], princesses[i]->gameObject()});
            AddPawnOf(princesses[i]->gameObject());
        }
        if (!floorEntities.empty()) {
            // The knight takes over zone 0 from the first princess. Her pawn stays in the tap
            // list, so she can still be tapped but no longer walks.
            floorEntities[0].movableCreature = knight;
            floorEntities[0].targetObject = knightObject;
            AddPawnOf(knightObject);
        }
        return;
    }
    if (floorZones.empty()) return;
    // With unequal counts zone 0 belongs to the knight, and the princesses are placed by skin
    // instead of by index.
    floorEntities.push_back({knight, floorZones[0], knightObject});
    AddPawnOf(knightObject);
    for (Princess* p : princesses) {
        // Added before the checks below, so the frog and a princess without a zone still react to
        // taps.
        AddPawnOf(p->gameObject());
        // Tapping a hall never steers the frog; a princess walks in her own hall (Olivia's 1,
        // Sofia's 2), whatever the order of the records.
        if (p->princessType == Princess::EPrincessType::Frog) continue;
        const size_t zone = HallOf(p->princessSkin);
        // Zone 0 means an unlisted skin and is also the knight's hall, so it is refused. With two
        // zones, Sofia's 2 is out of range and gets logged.
        if (zone == 0 || zone >= floorZones.size()) {
            engine::Log::Error(gameObject()->name() + ": no hall zone for " + p->gameObject()->name() + "; her hall does not steer her");
            continue;
        }
        floorEntities.push_back({p, floorZones[zone], p->gameObject()});
    }
}

size_t CastleMovementManager::HallOf(Princess::EPrincessSkin skin) {
    switch (skin) {
        case Princess::EPrincessSkin::Olivia: return 1;
        case Princess::EPrincessSkin::Sofia: return 2;
        case Princess::EPrincessSkin::Frog: return 3;
    }
    return 0;
}

std::vector<engine::Collider2D*> CastleMovementManager::HitsFrontToBack(engine::Vec2 point, std::uint32_t mask) {
    std::vector<engine::Collider2D*> hits = engine::Physics2D::OverlapPointAll(point, engine::QueryFilter2D(mask));
    std::vector<std::pair<std::pair<int, int>, engine::Collider2D*>> keyed;
    keyed.reserve(hits.size());
    for (engine::Collider2D* c : hits) keyed.emplace_back(DrawKey(c->gameObject()), c);
    // The sort must be stable: hits with equal keys keep the order the physics query returned them
    // in.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) hits[i] = keyed[i].second;
    return hits;
}

void CastleMovementManager::InputClick() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    engine::Camera* camera = mainCamera.get();
    if (!camera) {
        // The flag limits the error to one line, since this branch runs again on each press while
        // the camera is missing.
        if (!warnedNoCamera_) engine::Log::Error(gameObject()->name() + ": no camera to cast taps through; taps are ignored");
        warnedNoCamera_ = true;
        return;
    }
    const engine::Vec2 screen = engine::Input::MousePosition();
    const engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    RouteTap({world.x, world.y});
}

void CastleMovementManager::RouteTap(engine::Vec2 worldPoint) {
    const std::string pickTag = TagController::Name(TagController::Tag::CastlePick);
    for (engine::Collider2D* hit : HitsFrontToBack(worldPoint, layerMask)) {
        engine::Transform* hitTransform = &hit->transform();
        // Once a pawn has been tapped the collider is not read again: the transform address was
        // taken beforehand and the check below stops at the flag.
        bool tapped = false;
        // A copy: a tap may spawn pick-ups or rebuild the pairing.
        const std::vector<engine::Ref<TapLogicPawn>> pawns = tapLogicPawns;
        for (const auto& ref : pawns) {
            TapLogicPawn* pawn = ref.get();
            // Matching is by transform address, so the pawn must sit on the same object as the
            // collider. References that no longer resolve are skipped.
            if (!pawn || &pawn->transform() != hitTransform) continue;
            pawn->Tap(worldPoint);
            tapped = true;
        }
        if (tapped || hit->CompareTag(pickTag)) return;
        // A zone hit does not end the walk, so colliders behind it are still visited, and two
        // overlapping zones would both send their creatures to the point.
        for (FloorEntity& e : floorEntities)
            if (e.floorZone.get() == hit)
                if (MovableCreature* m = e.movableCreature.get()) m->movePosition = worldPoint;
    }
}
