/*
 * Captures the level's backdrop once into a small image and shows it on a plane behind the
 * sprites. CreateTextures drives the rest in a fixed order: move the backdrop to the capture
 * layer, find the depth for the plane, build it, render, then restore the layers. objectLayer
 * links the first and last steps, holding each child's layer by object id, so the render has to
 * fall between them.
 */
#include "liquids/ScreenToTexture.h"

#include "engine/fx/mesh_renderer.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/screen.h"

LF_REGISTER_COMPONENT(ScreenToTexture)

using engine::GameObject;

namespace {
engine::Camera* MainCamera() { return engine::Camera::main(); }
}  // namespace

void ScreenToTexture::ChngeLayerTo20() {
    GameObject* visual = GameObject::Find("Visual");
    if (!visual) return;
    for (engine::Transform* c : visual->transform().children()) {
        GameObject* g = c->gameObject();
        // try_emplace keeps the first layer recorded for an object, so a repeated call, with the
        // child already on layer 20, does not overwrite the layer to go back to.
        objectLayer.try_emplace(g->GetInstanceID(), g->layer());
        g->SetLayer(kCaptureLayer);
    }
}

float ScreenToTexture::FindSprites() {
    // Starts below any ordinary depth so that the first sprite replaces it; if no sprite is found,
    // this value is what the caller gets.
    float z = -1e9f;
    for (engine::SpriteRenderer* sr : engine::World::FindObjectsOfType<engine::SpriteRenderer>())
        z = std::max(z, sr->transform().position().z);
    return z;
}

void ScreenToTexture::RightScale(GameObject* plane) {
    engine::Camera* cam = MainCamera();
    // orthographicSize is half the height of the view, hence the doubling: the fallback of 5 gives
    // a height of 10.
    const float h = 2.0f * (cam ? cam->orthographicSize : 5.0f);
    const float w = h * (cam ? cam->aspect() : engine::Screen::aspect());
    engine::MeshRenderer* mr = plane->GetComponent<engine::MeshRenderer>();
    if (!mr) mr = plane->AddComponent<engine::MeshRenderer>();
    mr->shape = engine::MeshShape::Mesh;
    // Corners run lower left, lower right, upper left, upper right. Both triangles wind the same
    // way and the normals point to -z, so the quad has a single front side.
    mr->mesh.vertices = {{0, 0, 0}, {w, 0, 0}, {0, h, 0}, {w, h, 0}};
    mr->mesh.triangles = {0, 2, 1, 2, 3, 1};
    mr->mesh.normals.assign(4, engine::Vec3{0, 0, -1});
    mr->mesh.uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // The mesh grows from its lower left corner, so it is shifted left by half its width to centre
    // it: a width of 16 runs from -8 to 8.
    plane->transform().Translate({-w / 2, -h / 2.57f, 0}, true);
}

void ScreenToTexture::ChangeTorchLayer() {
    // Only the direct children change layer; the tagged object keeps its own. Nothing records the
    // old layers, so this change stays after the capture.
    for (GameObject* torch : GameObject::FindGameObjectsWithTag("Fire"))
        for (engine::Transform* c : torch->transform().children()) c->gameObject()->SetLayer(kFireSourceLayer);
}

void ScreenToTexture::ChangeLayerBack() {
    GameObject* visual = GameObject::Find("Visual");
    if (!visual) return;
    for (engine::Transform* c : visual->transform().children()) {
        GameObject* g = c->gameObject();
        // A child added since the layers were recorded has no entry and keeps the layer it has.
        if (auto it = objectLayer.find(g->GetInstanceID()); it != objectLayer.end()) g->SetLayer(it->second);
    }
}

void ScreenToTexture::Scale(GameObject* g) {
    engine::Camera* cam = MainCamera();
    g->transform().SetLocalScale({2 * (cam ? cam->aspect() : engine::Screen::aspect()), 1, 2});
}

engine::Sequence ScreenToTexture::CreateTextures(GameObject* planeTemplate) {
    // The template may be destroyed while the coroutine waits for the end of the frame, so it is
    // held by a Ref and tested again before it is copied.
    engine::Ref<GameObject> templ(planeTemplate);
    co_await engine::WaitForEndOfFrame();
    // From here to ChangeLayerBack the coroutine does not suspend, so the backdrop children are
    // back on their own layers before other code runs again.
    ChngeLayerTo20();
    const float z = FindSprites();
    GameObject* plane = templ ? engine::Instantiate(templ.get(), {0, 0, z + 0.1f}, engine::Quat::Identity()) : nullptr;
    if (plane) {
        plane->SetActive(true);
        RightScale(plane);
        plane_ = plane;
    }
    if (!mapScreenRT) mapScreenRT = std::make_shared<engine::ImageData>();
    engine::Camera* main = MainCamera();
    GameObject* preview = GameObject::Create("PreviewCamera");
    engine::Camera* cam = preview->AddComponent<engine::Camera>();
    cam->orthographic = true;
    // Same view size and position as the main camera, so the image covers what the player sees.
    cam->orthographicSize = main ? main->orthographicSize : 5.0f;
    cam->cullingMask = 1u << kCaptureLayer;
    // A 1920 x 1080 screen gives 192 x 108. The minimum of 1 keeps a screen under 10 pixels from
    // giving an image of size 0.
    cam->targetWidth = std::max(1, engine::Screen::width() / 10);
    cam->targetHeight = std::max(1, engine::Screen::height() / 10);
    if (main) preview->transform().SetPosition(main->transform().position());
    cam->Render();
    mapScreenRT = cam->targetTexture;
    // The camera has done its single render; switched off, it does not draw again with the scene.
    preview->SetActive(false);
    if (plane)
        if (auto* mr = plane->GetComponent<engine::MeshRenderer>()) mr->SetTexture("_EmissionMap", mapScreenRT);
    ChangeTorchLayer();
    ChangeLayerBack();
}
