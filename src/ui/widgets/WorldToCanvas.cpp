/*
 * Places a canvas rectangle over a world object by turning the object's screen point into
 * percentages and those into canvas units. Follow hands a fresh copy's updater the object to track
 * and the creator's canvas; from then on the updater works alone, reading both again in
 * LateUpdate. The holder is not set by the creator: it comes from the follower's own serialized
 * fields.
 */
#include "ui/widgets/WorldToCanvas.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/screen.h"

LF_REGISTER_COMPONENT(WorldToCanvasUpdater)
LF_REGISTER_COMPONENT(WorldToCanvasCreator)

void WorldToCanvasUpdater::Serialize(engine::Archive& ar) {
    ar("trToTrack", trToTrack);
    ar("targetCanvas", targetCanvas);
    ar("holder", holder);
    ar("offset", offset);
}

void WorldToCanvasUpdater::Init(engine::GameObject* worldObject, engine::RectTransform* canvas) {
    trToTrack = engine::Ref<engine::GameObject>(worldObject);
    targetCanvas = engine::Ref<engine::RectTransform>(canvas);
}

void WorldToCanvasUpdater::LateUpdate() {
    engine::GameObject* tracked = trToTrack.get();
    engine::Camera* cam = engine::Camera::main();
    engine::RectTransform* moved = holder.get();
    engine::RectTransform* canvas = targetCanvas.get();
    const int sw = engine::Screen::width(), sh = engine::Screen::height();
    // With a piece missing the frame is skipped and the holder stays where it was. The size checks
    // also keep the divisions below away from zero.
    if (!tracked || !cam || !moved || !canvas || sw <= 0 || sh <= 0) return;
    const engine::Vec3 p = cam->WorldToScreenPoint(tracked->transform().position());
    // A point at x = 480 on a screen 1920 wide is 25 percent, which on a canvas 800 wide gives 200
    // before the offset. Nothing is clamped, so an object off screen carries the holder past the
    // canvas edge.
    targetPersentPos = {p.x / static_cast<float>(sw) * 100, p.y / static_cast<float>(sh) * 100};
    const engine::Vec2 size = canvas->sizeDelta;
    moved->anchoredPosition = {size.x * targetPersentPos.x / 100 + offset.x, size.y * targetPersentPos.y / 100 + offset.y};
}

void WorldToCanvasCreator::Serialize(engine::Archive& ar) {
    ar("parentTr", parentTr);
    ar("targetCanvas", targetCanvas);
}

WorldToCanvasUpdater* WorldToCanvasCreator::Create(engine::GameObject* worldObject, const engine::TemplateRef& follower) {
    engine::RectTransform* parent = parentTr.get();
    return Follow(engine::Instantiate(follower, parent ? &parent->transform() : nullptr), worldObject);
}

WorldToCanvasUpdater* WorldToCanvasCreator::Create(engine::GameObject* worldObject, engine::GameObject* follower) {
    engine::RectTransform* parent = parentTr.get();
    return Follow(follower ? engine::Instantiate(follower, parent ? &parent->transform() : nullptr) : nullptr, worldObject);
}

WorldToCanvasUpdater* WorldToCanvasCreator::Follow(engine::GameObject* copy, engine::GameObject* worldObject) {
    if (!copy) return nullptr;
    auto* updater = copy->GetComponent<WorldToCanvasUpdater>();
    if (!updater) {
        engine::Log::Error("WorldToCanvasCreator: the follower " + copy->name() + " has no WorldToCanvasUpdater");
        return nullptr;
    }
    updater->Init(worldObject, targetCanvas.get());
    return updater;
}
