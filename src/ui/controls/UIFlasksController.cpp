/*
 * Runs flask aiming as two states told apart by currentFlaskThrower: a bottle button enters
 * aiming, drags move the marker, and the release throws and goes back to idle. Prepare does the
 * wiring once, called by Awake or earlier by the liquid hub through a static hook. SliceRect
 * supplies the pointer events, and its logic mode and pointer switch change together with the
 * index, so BeginAiming and EndAiming must undo each other exactly.
 */
#include "ui/controls/UIFlasksController.h"

#include "actors/CameraController.h"
#include "actors/Hero.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/world.h"
#include "engine/widgets/graphic.h"
#include "liquids/FluidInteraction.h"
#include "mechanics/SliceRect.h"

LF_REGISTER_COMPONENT(UIFlasksController)

namespace {
// The liquid hub runs this before it looks for its placeholders.
[[maybe_unused]] const bool kHooked = [] {
    // Set during static initialization, so the hook does not depend on a controls object having
    // woken.
    FluidInteraction::prepareBeforeSetUp = &UIFlasksController::PrepareLoaded;
    return true;
}();
}  // namespace

void UIFlasksController::Serialize(engine::Archive& ar) {
    ar("flasksPanel", flasksPanel);
    ar("throwPointer", throwPointer);
    ar("throwers", throwers);
    ar("emitterInit", emitterInit);
}

void UIFlasksController::PrepareLoaded() {
    for (UIFlasksController* c : engine::World::FindObjectsOfType<UIFlasksController>(true)) c->Prepare();
}

void UIFlasksController::Awake() { Prepare(); }

void UIFlasksController::Prepare() {
    if (prepared_) return;
    // Set before the exclusion test, so an excluded scene is not examined again by a second call.
    prepared_ = true;
    GlobalConfigs* configs = GlobalConfigs::Get();
    const std::string scene = engine::SceneManager::GetActiveScene().name;
    // An entry excludes a scene when it occurs anywhere in the name: "Boss" would exclude "Boss_2"
    // too. Empty entries are skipped because they would match every name.
    if (configs)
        for (const std::string& excluded : configs->excludeScenes)
            if (!excluded.empty() && scene.find(excluded) != std::string::npos) {
                engine::Log::Info("Жидкости не работают на этой сцене");
                // Returning here leaves the pointer events and the buttons unbound, and Start then
                // leaves the panel as the scene has it.
                excluded_ = true;
                return;
            }
    SliceRect::onDrag.Add(this, &UIFlasksController::OnDrag);
    SliceRect::onPointerUp.Add(this, &UIFlasksController::OnPointerUp);
    engine::Log::Info("Init flasks");
    // Must come before the loop and the emitter set-up, which both read Flask::all.
    Flask::Init();
    for (const Flask& f : Flask::all) {
        // The first thrower of the flask's kind takes the record and the search stops, so a second
        // thrower of that kind stays unbound.
        for (size_t i = 0; i < throwers.size(); ++i) {
            FlaskThrower& t = throwers[i];
            if (t.flaskType != f.flaskType) continue;
            engine::Button* button = t.flaskButton.get();
            engine::Log::Info("Button: " + (button ? button->gameObject()->name() : std::string("(none)")) +
                              " configured OK!");
            t.m_flask = f;
            if (button) {
                // The listener carries the position, not a pointer into the vector. OnDestroy uses
                // the same number without a range check, so throwers must not shrink or be
                // reordered after this.
                const int index = static_cast<int>(i);
                buttonTokens_.emplace_back(index, button->onClick.AddListener([this, index] {
                    BeginAiming(index);
                    engine::Log::Info("Start throw action");
                }));
            }
            break;
        }
    }
    if (!emitterInit) emitterInit = gameObject()->AddComponent<InitFlaskEmmitter>();
    emitterInit->Init(Flask::all);
    // Outside aiming the surface leaves the pointer to the level (pins, levers).
    SurfaceTakesPointer(false);
}

void UIFlasksController::Start() {
    if (excluded_) return;
    GlobalConfigs* configs = GlobalConfigs::Get();
    // Without configs the panel is hidden, as if flask play were off.
    if (engine::GameObject* panel = flasksPanel.get()) panel->SetActive(configs && configs->flaskGameplayEnabled);
}

void UIFlasksController::OnDestroy() {
    SliceRect::onDrag.Remove(this, &UIFlasksController::OnDrag);
    SliceRect::onPointerUp.Remove(this, &UIFlasksController::OnPointerUp);
    for (const auto& [index, token] : buttonTokens_)
        if (engine::Button* b = throwers[static_cast<size_t>(index)].flaskButton.get()) b->onClick.RemoveListener(token);
    buttonTokens_.clear();
}

void UIFlasksController::SurfaceTakesPointer(bool on) {
    SliceRect* surface = SliceRect::Get();
    if (!surface) return;
    // The surface may carry several graphics; one left on would still catch the pointer.
    for (engine::Graphic* g : surface->GetComponents<engine::Graphic>()) g->raycastTarget = on;
}

void UIFlasksController::BeginAiming(int thrower) {
    // A bad index is refused before anything changes, so the surface cannot be left half switched.
    if (thrower < 0 || thrower >= static_cast<int>(throwers.size())) return;
    if (SliceRect* surface = SliceRect::Get()) surface->sliceLogic = SliceRect::ESliceLogic::ThrowBottle;
    SurfaceTakesPointer(true);
    if (engine::GameObject* marker = throwPointer.get()) marker->SetActive(true);
    currentFlaskThrower = thrower;
}

void UIFlasksController::EndAiming() {
    if (SliceRect* surface = SliceRect::Get()) surface->sliceLogic = SliceRect::ESliceLogic::MainGame;
    SurfaceTakesPointer(false);
    if (engine::GameObject* marker = throwPointer.get()) marker->SetActive(false);
    currentFlaskThrower = -1;
}

void UIFlasksController::OnDrag(const engine::PointerEventData& data) {
    // The SliceRect events are static and also arrive outside aiming; those are dropped here.
    if (!isAiming()) return;
    if (engine::GameObject* marker = throwPointer.get()) {
        const engine::Vec3 at = marker->transform().position();
        // The pointer's screen x and y are used unconverted; the marker keeps its own z.
        marker->transform().SetPosition({data.position.x, data.position.y, at.z});
    }
}

void UIFlasksController::OnPointerUp(const engine::PointerEventData& data) {
    if (!isAiming()) return;
    engine::Camera* cam = nullptr;
    // The level camera comes first, then the main one. With neither, the screen position itself
    // serves as the target.
    if (CameraController* level = CameraController::Get()) cam = level->cam.get();
    if (!cam) cam = engine::Camera::main();
    engine::Vec3 to = cam ? cam->ScreenToWorldPoint({data.position.x, data.position.y, 0})
                          : engine::Vec3{data.position.x, data.position.y, 0};
    to.z = 0;
    Hero* knight = Hero::instance();
    if (!knight) {
        engine::Log::Error(gameObject()->name() + ": no knight to throw the flask from");
    } else {
        // A knight at (2, 1, 0) throws from (2, 2.5, 0).
        const engine::Vec3 from = knight->transform().position() + engine::Vec3{0, 1.5f, 0};
        throwers[static_cast<size_t>(currentFlaskThrower)].ThrowFlaskFromTo(from, to);
    }
    // Runs without a knight too, so a failed throw still gives the pointer back to the level.
    EndAiming();
}
