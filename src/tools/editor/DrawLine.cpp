/*
 * Records a line drawn with the pointer and turns it into a chain of linked path points.
 * DrawLine::Update adds world points to pointsList and to the LineRenderer in step.
 * GreedScene::GeneratePathPoints reads the vertices back from the renderer it finds, not from
 * pointsList, so a line put there by SetVertices counts as well. It then places a start point at
 * the door, adds the vertices chosen by PathPointPicks, links the points in order and colours the
 * line green.
 */
#include "tools/editor/DrawLine.h"

#include <algorithm>

#include "actors/KnightPathPoint.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/world.h"
#include "engine/render/renderer.h"
#include "engine/widgets/event_system.h"
#include "mechanics/EnvironmentDoor1.h"
#include "tools/editor/BaseSettings.h"
#include "tools/editor/LoadLevel.h"

namespace tools::editor {

using namespace engine;

LF_REGISTER_COMPONENT(DrawLine)
LF_REGISTER_COMPONENT(GreedScene)
LF_REGISTER_METHOD(GreedScene, GeneratePathPoints)

void DrawLine::Awake() {
    LineRenderer* l = GetComponent<LineRenderer>();
    if (!l) l = gameObject()->AddComponent<LineRenderer>();
    line = Ref<LineRenderer>(l);
    l->SetPositions({});
    l->SetWidth(0.1f, 0.1f);
    l->SetColors(Color::Gray(), Color::Gray());
    pointsList.clear();
    // Runs last, when the renderer has been found or added, emptied and styled.
    if (LoadLevel* builder = World::FindObjectOfType<LoadLevel>()) builder->CreateWayLine();
}

std::vector<Vec3> DrawLine::Vertices() const { return line ? line->positions() : std::vector<Vec3>{}; }
void DrawLine::SetVertices(std::vector<Vec3> v) {
    if (LineRenderer* l = line.get()) l->SetPositions(v);
}
void DrawLine::SetColor(Color c) {
    if (LineRenderer* l = line.get()) l->SetColors(c, c);
}
Color DrawLine::color() const { return line ? line->startColor : Color::Gray(); }
void DrawLine::Append(Vec3 p) {
    if (LineRenderer* l = line.get()) {
        l->SetPositionCount(l->positionCount() + 1);
        l->SetPosition(l->positionCount() - 1, p);
    }
}

bool DrawLine::OverControl(const char* what) {
    auto hits = EventSystem::RaycastAll(Input::MousePosition());
    if (hits.empty()) return false;
    GameObject* first = hits.front().gameObject.get();
    Log::Info(std::string(what) + (first ? first->name() : std::string()));
    return true;
}

void DrawLine::Update() {
    if (Input::GetMouseButtonDown(0)) {
        // A press on a control returns before anything is cleared, so the line drawn earlier
        // survives.
        if (OverControl("Canvas")) return;
        isMousePressed = true;
        SetVertices({});
        pointsList.clear();
        SetColor(Color::Gray());
    }
    if (Input::GetMouseButtonUp(0)) isMousePressed = false;
    if (!isMousePressed) return;
    // Over a control no point is added but drawing stays on; the next free point is joined to the
    // last one by a straight segment.
    if (OverControl("Canvas")) return;
    mousePos = Input::MousePosition();
    const Vec2 w = Renderer::Get().MainCamera().ScreenToWorld(mousePos);
    const Vec3 p{w.x, w.y, 0};
    // The whole list is searched, so a resting pointer adds nothing and neither does a return to a
    // recorded point.
    if (std::find(pointsList.begin(), pointsList.end(), p) != pointsList.end()) return;
    pointsList.push_back(p);
    Append(p);
}

bool DrawLine::isLinesIntersect(const myLine& a, const myLine& b) {
    if (checkPoints(a.StartPoint, b.StartPoint) || checkPoints(a.StartPoint, b.EndPoint) ||
        checkPoints(a.EndPoint, b.StartPoint) || checkPoints(a.EndPoint, b.EndPoint))
        return false;
    auto overlap = [](float a0, float a1, float b0, float b1) {
        return std::max(std::min(a0, a1), std::min(b0, b1)) <= std::min(std::max(a0, a1), std::max(b0, b1));
    };
    return overlap(a.StartPoint.x, a.EndPoint.x, b.StartPoint.x, b.EndPoint.x) &&
           overlap(a.StartPoint.y, a.EndPoint.y, b.StartPoint.y, b.EndPoint.y);
}

bool DrawLine::isLineCollide() const {
    if (pointsList.size() < 3) return false;
    std::vector<myLine> segments;
    for (size_t i = 0; i + 1 < pointsList.size(); ++i) segments.push_back({pointsList[i], pointsList[i + 1]});
    const myLine& last = segments.back();
    // The segment just before the last is left out, since it shares a vertex with it. Four points
    // give segments 0 to 2, and only 0 is compared with 2.
    for (size_t i = 0; i + 2 < segments.size(); ++i)
        if (isLinesIntersect(segments[i], last)) return true;
    return false;
}

std::vector<int> PathPointPicks(int n) {
    std::vector<int> out;
    if (n <= 0) return out;
    if (n <= 5) return {n / 2};
    // For n = 25, m is 23: the first loop gives 0, 10 and 20, the second 23 and 24.
    const int m = n - n / 10;
    for (int i = 0; i < m; i += 10) out.push_back(i);
    for (int i = m; i < n; ++i) out.push_back(i);
    // Needed for 6 to 9, where n / 10 is 0: for n = 8 the loops give just 0, and 7 is added here.
    if (out.back() != n - 1) out.push_back(n - 1);
    return out;
}

void GreedScene::Serialize(Archive& ar) { ar("pathPoint", pathPoint); }

void GreedScene::GetPositions() {
    wayPoints.clear();
    if (LineRenderer* line = lineForPlayer.get())
        for (const Vec3& v : line->positions()) wayPoints.push_back({v.x, v.y});
}

void GreedScene::GeneratePathPoints() {
    // The loop relies on DestroyImmediate to end: with a deferred destroy, Find could keep
    // returning the same object.
    for (const char* name : {"ParentGreed", "ParentPathPoint"})
        while (GameObject* old = GameObject::Find(name)) Object::DestroyImmediate(old);
    lineForPlayer = Ref<LineRenderer>(World::FindObjectOfType<LineRenderer>());
    auto* door = World::FindObjectOfType<EnvironmentDoor1>();
    knight = Ref<GameObject>(door ? door->gameObject() : nullptr);
    if (door) {
        const Vec3 p = door->transform().position();
        closetPointStart = {p.x, p.y};
    }
    // Order matters: BuildPathPoint reads wayPoints, which GetPositions fills from lineForPlayer,
    // and closetPointStart, which keeps its former value when there is no door.
    GetPositions();
    BuildPathPoint();
    VisualizeWay();
    if (LineRenderer* line = lineForPlayer.get()) line->SetColors(Color::Green(), Color::Green());
}

void GreedScene::BuildPathPoint() {
    allPathPoints.clear();
    GameObject* parent = GameObject::Create("ParentPathPoint");
    parent->SetLayer(kBackdropLayer);
    auto place = [&](Vec2 at) -> KnightPathPoint* {
        GameObject* go = Instantiate(pathPoint, {at.x, at.y, 0}, Quat::Identity(), &parent->transform());
        KnightPathPoint* p = go ? go->GetComponent<KnightPathPoint>() : nullptr;
        if (!p) {
            Log::Error("GreedScene: the path point template " + pathPoint.path + " gives no path point");
            return nullptr;
        }
        allPathPoints.push_back(Ref<KnightPathPoint>(p));
        return p;
    };
    KnightPathPoint* start = place(closetPointStart);
    if (!start) return;
    start->pointType = KnightPathPoint::EPointType::StartPoint;
    for (int i : PathPointPicks(static_cast<int>(wayPoints.size())))
        if (!place(wayPoints[static_cast<size_t>(i)])) return;
    // Linking waits until the points are all placed. With a start and two picks, 0 links to 1 and
    // 1 to 2; the last gets no link here, and 0 keeps its StartPoint type.
    for (size_t i = 0; i < allPathPoints.size(); ++i) {
        KnightPathPoint* p = allPathPoints[i].get();
        p->pointUnawailable = true;
        if (i + 1 < allPathPoints.size()) p->linkedPoints.push_back(allPathPoints[i + 1]);
        if (i > 0) p->pointType = KnightPathPoint::EPointType::PathPoint;
    }
}

}  // namespace tools::editor
