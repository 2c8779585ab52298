#pragma once
// The knight's way: drawn with the pointer as one line of world points (a press starts a new line,
// presses on controls draw nothing), then turned into path points (GreedScene).
#include <string>
#include <vector>

#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/math.h"
#include "engine/render/line_renderer.h"

class EnvironmentDoor1;
class KnightPathPoint;

namespace tools::editor {

class DrawLine : public engine::Component {
public:
    struct myLine {
        engine::Vec3 StartPoint, EndPoint;
    };
    engine::Ref<engine::LineRenderer> line;
    bool isMousePressed = false;
    std::vector<engine::Vec3> pointsList;
    engine::Vec2 mousePos;

    void Awake() override;
    void Update() override;

    // The line's vertices and its colour (grey while drawn, green once points were made from it).
    std::vector<engine::Vec3> Vertices() const;
    void SetVertices(std::vector<engine::Vec3> v);
    void SetColor(engine::Color c);
    engine::Color color() const;

    bool isLineCollide() const;
    static bool isLinesIntersect(const myLine& a, const myLine& b);
    static bool checkPoints(engine::Vec3 a, engine::Vec3 b) { return a.x == b.x && a.y == b.y; }

private:
    bool OverControl(const char* what);
    void Append(engine::Vec3 p);
};

// Which way points get a path point for a line of n vertices: every tenth one up to the last tenth
// of the line, then each of that last tenth; always the last vertex for 6 or more (a line of 6 to 9
// vertices would otherwise end at its start); the middle one for 1 to 5; none for 0.
std::vector<int> PathPointPicks(int n);

class GreedScene : public engine::Component {
public:
    engine::TemplateRef pathPoint;
    engine::Ref<engine::GameObject> knight;
    std::vector<engine::Vec2> wayPoints;
    std::vector<engine::Ref<KnightPathPoint>> allPathPoints;
    engine::Ref<engine::LineRenderer> lineForPlayer;
    engine::Vec2 closetPointStart;

    void Serialize(engine::Archive& ar) override;
    void GeneratePathPoints();
    void GetPositions();
    void BuildPathPoint();
    void VisualizeWay() {}  // the scene view's debug lines: there is no such view here
};

}  // namespace tools::editor
