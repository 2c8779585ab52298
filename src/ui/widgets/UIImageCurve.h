#pragma once
// An image drawn over a grid of xSize x ySize cells whose vertices two curves bend: the row curve
// CurveY moves each row sideways and the column curve CurveX moves each column up and down (a curve
// value of 1 leaves a vertex in place, ForceCurve scales the bend), with optional Perlin noise. With
// isEnableTime the curves scroll (AddedTime grows by the scaled frame time x TimeScale, the curves
// loop) and the mesh is rebuilt every frame; with noise on it is rebuilt every frame too; with both
// off it is built once (and again when the rectangle changes).
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/widgets/graphic.h"

class UIImageCurve : public engine::Graphic {
public:
    std::string texture;  // image path under content/
    int xSize = 1, ySize = 1;  // cells; values below 1 count as 1
    bool isEnableTime = false;
    float TimeScale = 10;
    bool isEnablePerlinNoise = false;
    float ForcePerlinNoise = 1;
    engine::AnimationCurve CurveY, CurveX;
    float ForceCurve = 1;
    std::vector<engine::Vec2> vertices;    // grid coordinates of each vertex
    std::vector<engine::Vec3> verticesRun;  // the last computed positions (rectangle space)
    bool isInitVertices = false;
    float AddedTime = 0;

    // The built mesh, in the rectangle's local space.
    struct Mesh {
        std::vector<engine::Vec2> positions, uvs;
        std::vector<int> indices;
    };

    engine::ImageRef mainTexture() const;  // the loaded `texture`, or none
    void Preload() override { mainTexture(); }
    void PopulateMesh(Mesh& mesh);
    const Mesh& mesh() const { return mesh_; }

    void Serialize(engine::Archive& ar) override;
    void Update() override;
    void Draw(const engine::UIDrawContext& ctx) override;

private:
    Mesh mesh_;
    bool built_ = false;
    engine::Rect builtRect_{};
    engine::Vec2 builtPivot_{};
    mutable engine::ImageRef image_;
    mutable std::string loadedPath_;
};
