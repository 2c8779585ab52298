#pragma once
// The knight path graph: points placed in the scene (start points near the spawn door, ordinary
// points, points the walker only waits at, and finish points), linked to their neighbours. A walker
// never gets a full route: each time it is ready to move it asks for the next point linked to where
// it is, not yet passed by it, and in clear line of sight; as obstacles go, hidden points appear.
//
// Passing is recorded per walker, so several walkers share one graph. Walkers are known by their
// object's id, and the shared maps hold weak handles to points: a destroyed walker or point reads
// as none and never matches a later object.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/math.h"

class KnightPathPoint : public engine::Component {
public:
    enum class EPointType { PathPoint = 0, StartPoint = 1, FinishPoint = 2, PathPointNotWalkable = 3 };

    // --- fields, in declaration order ---
    EPointType pointType = EPointType::PathPoint;
    bool pointUnawailable = false;  // never a target: passed for every walker
    std::vector<engine::Ref<engine::GameObject>> startPointForTargets;
    std::vector<engine::Ref<engine::GameObject>> passedTargets;
    float okDistance = 0.5f;
    std::vector<engine::Ref<KnightPathPoint>> linkedPoints;  // made symmetric at creation
    bool ignoreVisibility = false;

    // --- shared state, kept for the whole run ---
    static inline std::unordered_map<std::uint64_t, engine::Ref<KnightPathPoint>> curAwailableFor;
    static inline std::unordered_map<std::uint64_t, engine::Ref<KnightPathPoint>> prevAwailableFor;
    static inline std::vector<engine::Ref<KnightPathPoint>> allPoints;
    static inline engine::Event<KnightPathPoint*> OnPathPoint;

    // A point is passed for a walker when it is unavailable, a start point, or lists the walker.
    bool isPointPassedFor(const engine::Transform* walker) const;
    void SetPointPassed(const engine::Transform* walker);
    void Passed(const engine::Transform* walker);
    void ClearPointPassed() { passedTargets.clear(); }
    bool IsDeadEnd(const engine::Transform* walker) const;
    // Line of sight from 1 unit above this point to the other point.
    bool IsPointVisible(const KnightPathPoint* from) const;

    static KnightPathPoint* GetStartPointFor(const engine::Transform* walker);
    static KnightPathPoint* GetStartPoint();
    static KnightPathPoint* GetNextAwailablePoint(const engine::Transform* walker, bool closestToFounder);
    static void SetKinghtPassedPoint(KnightPathPoint* point, const engine::Transform* walker);
    static bool IsPointVisible(const engine::Transform* walker, const KnightPathPoint* point, bool drawRay);
    // A line cast against the non-trigger colliders of "Default", "IntoTexture" and "Floor": true
    // when nothing but creatures ("Player", "Enemy") is hit.
    static bool Linecast(engine::Vec2 start, engine::Vec2 end);

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;

private:
    static bool Lists(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::Transform* walker);
};
