#pragma once
// The collider shapes: box, circle, polygon, edge/chain and capsule. Sizes are in the collider's
// local space and scale with its transform.
#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s);
    // Geometry read back in world space: the centre, the half extents along the box's own axes,
    // and those axes (unit vectors).
    Vec2 worldCenter() const;
    Vec2 worldHalfExtents() const;
    Vec2 worldAxisX() const;
    Vec2 worldAxisY() const;

    void Serialize(Archive& ar) override;

protected:
    void BuildLocal(LocalShapes& out) const override;

private:
    Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    Vec2 worldCenter() const;
    float worldRadius() const;  // radius times the larger scale axis

    void Serialize(Archive& ar) override;

protected:
    void BuildLocal(LocalShapes& out) const override;

private:
    float radius_ = 0.5f;
};

// A simple polygon (convex or not; concave ones are cut into triangles).
class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> pts);

    void Serialize(Archive& ar) override;

protected:
    void BuildLocal(LocalShapes& out) const override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// An open polyline, or a closed loop with `loop`. Each link is a two-sided edge: edges have no
// inside and collide from both sides. `edgeRadius` is the edge's thickness as level data gives it
// (half its width); the fixtures keep Box2D's own thin skin, and helpers that stand in for the edge
// (the liquids' boxes along it) read it.
class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> pts);
    bool loop() const { return loop_; }
    void SetLoop(bool on);
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float r) { edgeRadius_ = r; }

    void Serialize(Archive& ar) override;

protected:
    void BuildLocal(LocalShapes& out) const override;

private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
    bool loop_ = false;
    float edgeRadius_ = 0;
};

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

// A capsule made of a box and two circles on one body. Its width (the circles' diameter) is kept
// whatever the height: a capsule shorter than wide is a single circle of that width.
class CapsuleCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s);
    CapsuleDirection2D direction() const { return direction_; }
    void SetDirection(CapsuleDirection2D d);
    // Across the capsule (the circles' diameter), and along it, in local units.
    float width() const;
    float height() const;

    void Serialize(Archive& ar) override;

protected:
    void BuildLocal(LocalShapes& out) const override;

private:
    Vec2 size_{0.5f, 1.0f};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine
