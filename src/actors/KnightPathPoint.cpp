/*
 * Leads each walker through a graph of linked points, handing out one point per request. Points
 * join allPoints and complete their links in Awake; GetNextAwailablePoint then starts from the
 * walker's entry in curAwailableFor, or from its start point, and takes the first link that is
 * unpassed and in sight. Arrival has to be reported through Passed before the next request,
 * because an unpassed current point is offered again instead of a new one. The maps, the list and
 * the event are static, so all walkers share them until the run is reset.
 */
#include "actors/KnightPathPoint.h"

#include <algorithm>
#include <limits>

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/physics/physics2d.h"

LF_REGISTER_COMPONENT(KnightPathPoint)

using engine::Log;
using engine::Vec2;
using engine::Vec3;

namespace {
void NothingOnPathPoint(KnightPathPoint*) {}

// Clear drops the do-nothing handler along with the others, so it is added again last.
const int kResetGraph = engine::RunState::OnReset([] {
    KnightPathPoint::curAwailableFor.clear();
    KnightPathPoint::prevAwailableFor.clear();
    KnightPathPoint::allPoints.clear();
    KnightPathPoint::OnPathPoint.Clear();
    KnightPathPoint::OnPathPoint.Add(&NothingOnPathPoint);
});

// The event starts with a handler that does nothing, so raising it needs no test.
const int kEmptyHandler = (KnightPathPoint::OnPathPoint.Add(&NothingOnPathPoint), 0);

// Id 0 means no walker; Lists relies on that to match nothing for a null walker.
std::uint64_t WalkerId(const engine::Transform* walker) { return walker ? walker->gameObject()->GetInstanceID() : 0; }
std::string NameOf(const engine::Component* c) { return c ? c->gameObject()->name() : std::string(); }

// The walker's live entry in one of the shared maps; none when absent or when the point is gone.
KnightPathPoint* Entry(const std::unordered_map<std::uint64_t, engine::Ref<KnightPathPoint>>& map,
                       const engine::Transform* walker) {
    auto it = map.find(WalkerId(walker));
    return it == map.end() ? nullptr : it->second.get();
}
}  // namespace

void KnightPathPoint::Serialize(engine::Archive& ar) {
    ar("pointType", pointType);
    ar("pointUnawailable", pointUnawailable);
    ar("okDistance", okDistance);
    ar("linkedPoints", linkedPoints);
    ar("ignoreVisibility", ignoreVisibility);
}

void KnightPathPoint::Awake() {
    // Adds the missing half of one-way links: if A lists B but B does not list A, B gains A here.
    // A link already present on both sides is not doubled, and a point that lists itself counts as
    // listed, so the vector being walked does not grow.
    for (auto& link : linkedPoints) {
        KnightPathPoint* other = link.get();
        if (!other) continue;
        bool listsUs = std::any_of(other->linkedPoints.begin(), other->linkedPoints.end(),
                                   [this](const engine::Ref<KnightPathPoint>& r) { return r.get() == this; });
        if (!listsUs) other->linkedPoints.emplace_back(this);
    }
    allPoints.emplace_back(this);
}

void KnightPathPoint::OnDestroy() {
    // Handles already dead are swept out in the same pass. Neighbours keep their handle to this
    // point, which is why loops over linkedPoints test for null.
    allPoints.erase(std::remove_if(allPoints.begin(), allPoints.end(),
                                   [this](const engine::Ref<KnightPathPoint>& r) { return !r || r.get() == this; }),
                    allPoints.end());
}

bool KnightPathPoint::Lists(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::Transform* walker) {
    const std::uint64_t id = WalkerId(walker);
    return id != 0 && std::any_of(list.begin(), list.end(), [id](const engine::Ref<engine::GameObject>& r) { return r.id() == id; });
}

bool KnightPathPoint::isPointPassedFor(const engine::Transform* walker) const {
    return pointUnawailable || pointType == EPointType::StartPoint || Lists(passedTargets, walker);
}

void KnightPathPoint::SetPointPassed(const engine::Transform* walker) {
    // The second test keeps a walker from being listed twice, and keeps start and unavailable
    // points from collecting walkers.
    if (!walker || isPointPassedFor(walker)) return;
    Log::Info("<color=green> Point " + gameObject()->name() + " passed </color>");
    passedTargets.emplace_back(walker->gameObject());
}

void KnightPathPoint::Passed(const engine::Transform* walker) {
    SetPointPassed(walker);
    // Raised after the record is made, so handlers already see the point as passed. It is also
    // raised when the point was passed before.
    OnPathPoint.Invoke(this);
}

// Looks only at the direct neighbours and ignores line of sight. A point without live links is a
// dead end.
bool KnightPathPoint::IsDeadEnd(const engine::Transform* walker) const {
    for (const auto& link : linkedPoints)
        if (KnightPathPoint* p = link.get(); p && !p->isPointPassedFor(walker)) return false;
    return true;
}

bool KnightPathPoint::IsPointVisible(const KnightPathPoint* from) const {
    if (!from) return false;
    Vec2 start = transform().position().xy() + Vec2{0, 1};
    return Linecast(start, from->transform().position().xy());
}

bool KnightPathPoint::IsPointVisible(const engine::Transform* walker, const KnightPathPoint* point, bool) {
    if (!walker || !point) return false;
    return Linecast(walker->position().xy() + Vec2{0, 1}, point->transform().position().xy());
}

bool KnightPathPoint::Linecast(Vec2 start, Vec2 end) {
    static const std::uint32_t mask = engine::Layers::GetMask({"Default", "IntoTexture", "Floor"});
    static const int player = engine::Layers::NameToLayer("Player");
    static const int enemy = engine::Layers::NameToLayer("Enemy");
    engine::QueryFilter2D filter(mask);
    filter.Triggers(false);
    std::vector<engine::RaycastHit2D> hits = engine::Physics2D::LinecastAll(start, end, filter);
    Log::Info("Linkcast result: " + std::to_string(hits.size()));
    bool clear = true;
    for (const engine::RaycastHit2D& h : hits) {
        engine::GameObject* g = h.gameObject();
        Log::Info("path hit at: " + (g ? g->name() : std::string()));
        // A hit without an object gets layer -1, matches no creature and so blocks the line. The
        // loop goes on after a block so that every hit is logged.
        const int layer = g ? g->layer() : -1;
        if (layer == player || layer == enemy) continue;  // creatures never block the way
        clear = false;
    }
    return clear;
}

KnightPathPoint* KnightPathPoint::GetStartPoint() {
    for (const auto& r : allPoints)
        if (KnightPathPoint* p = r.get(); p && p->pointType == EPointType::StartPoint) return p;
    return nullptr;
}

KnightPathPoint* KnightPathPoint::GetStartPointFor(const engine::Transform* walker) {
    if (!walker) return nullptr;
    // An assignment made earlier wins even when another start point is nearer by now.
    for (const auto& r : allPoints)
        if (KnightPathPoint* p = r.get(); p && p->pointType == EPointType::StartPoint && Lists(p->startPointForTargets, walker))
            return p;
    // The nearest start point, for good: a walker keeps the one it got first.
    KnightPathPoint* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    const Vec2 at = walker->position().xy();
    for (const auto& r : allPoints) {
        KnightPathPoint* p = r.get();
        if (!p || p->pointType != EPointType::StartPoint) continue;
        float d = Vec2::Distance(p->transform().position().xy(), at);
        // Strictly less: of two start points at distance 3, the one registered first is kept.
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    if (best) best->startPointForTargets.emplace_back(walker->gameObject());
    return best;
}

void KnightPathPoint::SetKinghtPassedPoint(KnightPathPoint* point, const engine::Transform* walker) {
    if (!walker) return;
    prevAwailableFor[WalkerId(walker)] = point;
}

// With start S linked to A, and A to B, the first call returns A and stores it. Asked again before
// A is passed, it tests A again; once A is passed, A becomes the origin, S is skipped as a start
// point, and B is returned.
KnightPathPoint* KnightPathPoint::GetNextAwailablePoint(const engine::Transform* walker, bool closestToFounder) {
    if (!walker) return nullptr;
    if (std::none_of(allPoints.begin(), allPoints.end(), [](const engine::Ref<KnightPathPoint>& r) { return r.get() != nullptr; }))
        return nullptr;
    KnightPathPoint* origin = GetStartPointFor(walker);
    KnightPathPoint* target = nullptr;
    if (KnightPathPoint* cur = Entry(curAwailableFor, walker)) {
        // A passed current point is where the walker stands; an unpassed one is still its goal.
        if (cur->isPointPassedFor(walker)) origin = cur;
        else target = cur;
    }
    if (!origin && !target) return nullptr;

    auto accepts = [&](KnightPathPoint* candidate) -> bool {
        if (!candidate || candidate->isPointPassedFor(walker)) return false;
        // The flag only chooses where the sight line begins: one unit above the walker, or at the
        // origin point. It does not sort candidates by distance.
        Vec2 from = closestToFounder ? walker->position().xy() + Vec2{0, 1}
                                     : (origin ? origin->transform().position().xy() : walker->position().xy());
        if (!Linecast(from, candidate->transform().position().xy()) && !candidate->ignoreVisibility) return false;
        Log::Info("Попал физикой в другую точку: " + candidate->gameObject()->name());
        // Storing the choice is what lets the next call continue from here. A failed search leaves
        // the old entry in place.
        curAwailableFor[WalkerId(walker)] = candidate;
        return true;
    };
    auto firstLink = [&](KnightPathPoint* of) -> KnightPathPoint* {
        if (!of) return nullptr;
        // Links of a point may change while we test (none do today): copy them first.
        std::vector<engine::Ref<KnightPathPoint>> links = of->linkedPoints;
        // The order of the links decides: the first accepted one is returned.
        for (const auto& l : links)
            if (KnightPathPoint* c = l.get(); accepts(c)) return c;
        return nullptr;
    };

    if (target) {
        // When the goal is out of sight, the origin's links are not tried; the search moves on to
        // the links of the point in prevAwailableFor.
        if (accepts(target)) return target;
    } else if (KnightPathPoint* hit = firstLink(origin)) {
        return hit;
    }
    if (KnightPathPoint* prev = Entry(prevAwailableFor, walker))
        if (KnightPathPoint* hit = firstLink(prev)) return hit;
    Log::Info("Cant find next path point for: " + walker->gameObject()->name() + ", стартовая: " + NameOf(origin));
    return nullptr;
}
