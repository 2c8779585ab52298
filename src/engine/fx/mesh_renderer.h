#pragma once
// A flat mesh drawn in one colour in world space: a disc, a box or a polygon in the object's local
// space, taken through its transform. The editor-side previews use it (a liquid's placeholder shows
// where its body will be); switching the component off hides it.
#include <string>
#include <utility>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/render/renderer.h"

namespace engine {

enum class MeshShape { Disc = 0, Box = 1, Polygon = 2, Mesh = 3 };

// A mesh built at run time: vertices in local units, triangles as index triples, texture
// coordinates per vertex.
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
};

class MeshRenderer : public Component {
public:
    MeshShape shape = MeshShape::Disc;
    Vec2 size{1, 1};             // Disc: the diameter is size.x; Box: width and height
    std::vector<Vec2> points;    // Polygon: a simple polygon, local units
    Color color{1, 1, 1, 1};
    int sortingLayer = 0;
    int sortingOrder = 0;
    Mesh mesh;                   // Mesh: drawn as its triangles' outline, in `color`

    // The textures of the renderer's material by name ("_EmissionMap": an image drawn over the
    // mesh's bounds, the way an unlit emissive material shows it).
    void SetTexture(const std::string& name, ImageRef image);
    ImageRef GetTexture(const std::string& name) const;

    void Serialize(Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;

    // The outline in world space (a disc as a 24-gon).
    std::vector<Vec2> WorldOutline() const;
    void Draw();

private:
    std::vector<std::pair<std::string, ImageRef>> textures_;
};

}  // namespace engine
