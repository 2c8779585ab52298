/*
 * Awake sets up a liquid level's look and puts the light's turn off by 0.2 s through Invoke. It
 * also looks up the fluid renderer, without which ChooseFluidSettings does nothing. The steps are
 * skipped in the castle and when disabled is set.
 */
#include "core/flow/OptimizationController.h"

#include "core/flow/LevelsManager.h"
#include "core/rig/Core.h"
#include "engine/fluid/fluid_renderer.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/world.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "liquids/QualitySettings.h"

LF_REGISTER_COMPONENT(OptimizationController)

void OptimizationController::Serialize(engine::Archive& ar) {
    ar("QualSettings", QualSettings);
    ar("Mat", Mat);
    ar("disabled", disabled);
    ar("qualIndex", qualIndex);
}

void OptimizationController::Awake() {
    if (Core::AlreadyDestroyed()) return;
    // The castle leaves before the list of indices is emptied, so its entries stay. The disabled
    // test comes after the clearing, so a disabled controller still empties the list.
    if (engine::SceneManager::GetActiveScene().buildIndex == LevelsManager::GetCastleScene(false)) return;
    qualitySettingsIndex.clear();
    if (disabled) return;
    engine::RenderSettings::skybox.clear();
    engine::RenderSettings::ambientSkyColor = engine::Color{0.783f, 0.783f, 0.783f, 1};
    ofr = engine::World::FindObjectOfType<engine::FluidRenderer>();
    Invoke([this] { LightInvoke(); }, 0.2f);
    FixLavaSortingOrder(0.1f);
}

void OptimizationController::FixLavaSortingOrder(float motion) {
    if (disabled) return;
    if (engine::GameObject* visual = engine::GameObject::Find("Visual")) {
        visual->transform().Translate({0, 0, motion}, true);
        return;
    }
    // Reached just when no "Visual" object was found; otherwise that one object is moved instead.
    for (engine::SpriteRenderer* sr : engine::World::FindObjectsOfType<engine::SpriteRenderer>())
        sr->transform().Translate({0, 0, motion}, true);
}

void OptimizationController::LightInvoke() {
    engine::Light* light = engine::World::FindObjectOfType<engine::Light>();
    if (light && light->type == engine::LightType::Directional) light->transform().SetLocalEulerAngles({33, 0, 0});
}

void OptimizationController::ChooseFluidSettings(int index) {
    if (!ofr) return;
    if (qualIndex < 0 || qualIndex >= static_cast<int>(QualSettings.size())) {
        qualIndex = 5;
        return;
    }
    // The choice comes before the move: with six presets, the cursor at 5 and index -1, preset 5
    // is chosen and 4 is left for the next call.
    curSettings = QualSettings[static_cast<size_t>(qualIndex)].get();
    qualIndex += index;
}
