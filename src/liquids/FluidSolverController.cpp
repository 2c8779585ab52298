/*
 * Sets up the scene around the liquids in two passes: Awake collects the particle renderers and
 * fixes depths, then Start hands the solvers a world rectangle. Both look objects up by type, so
 * they work on what exists at that moment. The castle scene skips the first pass but still gets
 * the second.
 */
#include "liquids/FluidSolverController.h"

#include "actors/CameraController.h"
#include "core/flow/LevelsManager.h"
#include "engine/fluid/fluid_particle_renderer.h"
#include "engine/fluid/fluid_renderer.h"
#include "engine/fluid/fluid_solver.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/scene.h"
#include "engine/render/sprite_renderer.h"

LF_REGISTER_COMPONENT(FluidSolverController)

void FluidSolverController::Serialize(engine::Archive& ar) {
    ar("mainCamera", mainCamera);
    ar("fluidRenderer", fluidRenderer);
}

void FluidSolverController::Awake() {
    if (engine::SceneManager::GetActiveScene().buildIndex == LevelsManager::GetCastleScene(false)) return;
    engine::Log::Info("FLUID FLUID FLUID");
    sceneParticles.clear();
    for (engine::FluidParticleRenderer* r : engine::World::FindObjectsOfType<engine::FluidParticleRenderer>(true))
        sceneParticles.emplace_back(r);
    for (engine::FluidSolver* s : engine::World::FindObjectsOfType<engine::FluidSolver>(true)) {
        engine::Vec3 p = s->transform().position();
        s->transform().SetPosition({p.x, p.y, 0.11f});
    }
    std::vector<engine::GameObject*> backgrounds;
    for (engine::SpriteRenderer* r : engine::World::FindObjectsOfType<engine::SpriteRenderer>(true)) {
        engine::GameObject* g = r->gameObject();
        // An object with several sprite renderers turns up once per renderer, so the lookup keeps
        // one wall with three sprites from counting as three backgrounds.
        if (g->name() == "Background" && std::find(backgrounds.begin(), backgrounds.end(), g) == backgrounds.end())
            backgrounds.push_back(g);
    }
    if (backgrounds.size() > 1) {
        engine::Log::Info(
            "<color=blue>[BackGround] больше чем один объект с именем Background! должен быть только один!!!</color>");
        // With several candidates none is picked as the wall: they all go to z 0.01, outside the
        // band a single background is held to.
        for (engine::GameObject* g : backgrounds) {
            engine::Vec3 p = g->transform().position();
            g->transform().SetPosition({p.x, p.y, 0.01f});
        }
    } else if (backgrounds.empty()) {
        engine::Log::Info(
            "<color=red>[BackGround] Нет объекта с именем Background! должен быть один, иначе жидкости будут "
            "пропадать, этот объект обычно является СТЕНОЙ с камнями!!!!</color>");
    } else {
        engine::GameObject* g = backgrounds.front();
        engine::Vec3 p = g->transform().position();
        if (p.z < 0.08f || p.z > 0.12f) {
            g->transform().SetPosition({p.x, p.y, 0.1f});
            engine::Log::Info("<color=green>[BackGround] Объект Бэкграунда смещен в 0.1 по Z.</color>");
        }
    }
}

void FluidSolverController::Start() {
    // The rectangle the level's camera shows (its held size and screen shape, from the level data)
    // around where it stands, and a margin.
    CameraController* cam = engine::World::FindObjectOfType<CameraController>();
    // On this exit the solvers keep the bounds they had. The height test also protects the
    // division below.
    if (!cam || cam->orthSize <= 0 || cam->screenSize.y <= 0) return;
    const engine::Vec3 at = cam->transform().position();
    const float halfH = cam->orthSize + kWorldMargin;
    // orthSize is half the visible height, so the width follows from the aspect. With orthSize 5
    // and a 16 by 9 screen, halfH is 7 and halfW is 5 * 16 / 9 + 2, about 10.9.
    const float halfW = cam->orthSize * cam->screenSize.x / cam->screenSize.y + kWorldMargin;
    const engine::Rect bound = engine::Rect::MinMax({at.x - halfW, at.y - halfH}, {at.x + halfW, at.y + halfH});
    for (engine::FluidSolver* s : engine::World::FindObjectsOfType<engine::FluidSolver>(true)) s->SetWorldBound(bound);
}
