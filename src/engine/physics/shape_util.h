#pragma once
// Geometry helpers shared by the physics files: transform angles, fixture bounds, signed distance
// to Box2D shapes, world-space pieces.
#include <vector>

#include <box2d/box2d.h>

#include "engine/math.h"
#include "engine/kernel/object.h"
#include "engine/physics/collider2d.h"

namespace engine {
inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
}  // namespace engine

namespace engine::shape_util {

// The body angle (radians) of a transform: the turn about z of its up axis. A mirror turn about y
// (a flipped sprite) leaves the up axis alone, so it reads as no turn; the mirror itself is in
// the shapes, which go through the full transform.
float AngleOf(const Transform& t);
float WrapAngle(float radians);  // to [-pi, pi]

// Enough distinct, non-collinear points for b2PolygonShape::Set.
bool UsablePolygon(const std::vector<b2Vec2>& pts);

// Tight bounds of the fixtures (not the broad-phase's enlarged ones).
b2AABB FixtureBounds(const std::vector<b2Fixture*>& fixtures);
b2AABB ChildBounds(const b2Fixture* f, int32 child);

// The radius a shape really has: circles their radius, everything else none (Box2D's polygon skin
// is a solver margin, not part of the shape).
float TrueRadius(const b2Shape* shape);

// Signed distance from a world point to one child of a shape: negative inside. `closest` gets the
// nearest surface point, `normal` the outward normal there.
float SignedDistance(const b2Shape* shape, int32 child, const b2Transform& xf, Vec2 p, Vec2* closest, Vec2* normal);

void AppendWorldShapes(const b2Fixture* f, std::vector<ColliderShape2D>& out);

}  // namespace engine::shape_util
