/*
 * Drops circle casts across the field to collect perches, then spawns creatures above the view and
 * gives each EnvCreature one perch. StartUp awaits CalculatePoints before spawning, because
 * spawning draws from goodPoints and removes what it draws. The spawned objects are remembered per
 * kind in crInstance, which ScareCreaturesInPos later searches.
 */
#include "mechanics/ProceduralCreaturesController.h"

#include "actors/CrownAI.h"
#include "actors/EnvCreature.h"
#include "core/flow/GameplayController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/scene.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"

LF_REGISTER_COMPONENT(ProceduralCreaturesController)

void ProceduralCreature::Serialize(engine::Archive& ar) {
    ar("creatureName", creatureName);
    ar("creatureDelay", creatureDelay);
    ar("maxCreaturesAtStart", maxCreaturesAtStart);
    ar("chance", chance);
    ar("creatureSize", creatureSize);
    ar("appearLevelOffsetIndex", appearLevelOffsetIndex);
    ar("creatureTemplate", creatureTemplate);
}

void ProceduralCreaturesController::Serialize(engine::Archive& ar) {
    ar("p_creatures", p_creatures);
    ar("stepsCount", stepsCount);
    ar("fieldSize", fieldSize);
    ar("closestPointsThreshold", closestPointsThreshold);
    ar("disabled", disabled);
}

// The height is the orthographic size plus the y of the camera's parent: size 5 under a parent at
// y 2 gives 7. Without a camera the result is the origin.
engine::Vec3 ProceduralCreaturesController::TopPoint() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {};
    const engine::Transform* parent = cam->transform().parent();
    return {0, cam->orthographicSize + (parent ? parent->position().y : 0), 0};
}

void ProceduralCreaturesController::Start() { StartCoroutine(StartUp()); }

void ProceduralCreaturesController::Update() {
    // Probing again adds to goodPoints but spawns nothing.
    if (engine::Application::DevMode() && engine::Input::GetKeyDown(engine::KeyCode::P)) StartCoroutine(CalculatePoints());
}

engine::Sequence ProceduralCreaturesController::StartUp() {
    if (GameplayController* g = GameplayController::Get())
        if (LevelData* data = g->levelData.get(); data && data->type == LevelData::LevelType::RATS) disabled = true;
    if (disabled) co_return;
    co_await engine::WaitForSeconds(0.2f);
    co_await CalculatePoints();
    co_await engine::NextFrame();
    engine::Random& rng = engine::Random::Global();
    for (ProceduralCreature& kind : p_creatures) {
        // A roll above the chance skips the kind: with chance 0.3, a roll of 0.5 skips it and 0.2
        // goes on.
        if (kind.chance < rng.Value()) continue;
        // The inner max keeps the bounds in order: a maximum of 0 still gives Range(1, 1), one
        // creature.
        const int count = rng.Range(1, std::max(1, kind.maxCreaturesAtStart));
        // The index must be strictly greater: with the default 4, scene 5 is the first to have
        // this kind.
        if (engine::SceneManager::GetActiveScene().buildIndex <= kind.appearLevelOffsetIndex) continue;
        for (int i = 0; i < count; ++i) {
            // Once the perches run out, the remaining creatures are not spawned; the check also
            // protects the pick below from an empty list.
            if (goodPoints.empty()) continue;
            const int pick = rng.Range(0, static_cast<int>(goodPoints.size()) - 1);
            // Copied, because the erase below would invalidate a reference into the vector.
            const GoodPoint point = goodPoints[static_cast<size_t>(pick)];
            // The x spread is fieldSize to either side, so the default 14 gives -14 to 14, twice
            // the probed width.
            const engine::Vec3 at = TopPoint() + engine::Vec3{rng.Range(-1.0f, 1.0f) * fieldSize, 1, 0};
            engine::GameObject* creature = kind.creatureTemplate.empty() ? nullptr : engine::Instantiate(kind.creatureTemplate, at);
            if (creature) {
                for (const auto& c : creature->components())
                    if (auto* env = dynamic_cast<EnvCreature*>(c.get())) {
                        env->SetFinePosition(point);
                        break;
                    }
                kind.crInstance.emplace_back(creature);
            }
            // The perch is used up even when no creature could be created.
            goodPoints.erase(goodPoints.begin() + pick);
            co_await engine::NextFrame();
        }
    }
}

void ProceduralCreaturesController::JudgeHit(engine::Vec2 origin, const engine::RaycastHit2D& hit) {
    engine::Collider2D* c = hit.collider;
    // Round colliders and triggers give no perch.
    if (!c || dynamic_cast<engine::CircleCollider2D*>(c) || c->isTrigger()) return;
    GlobalConfigs* configs = GlobalConfigs::Get();
    if (!configs || !IsInLayerMask(hit.layer(), configs->crowGoodLayers)) return;
    // The contact must lie almost straight below the probe. On a slope of angle a the 0.3 circle
    // touches 0.3 * sin(a) to the side, so slopes steeper than about 9.6 degrees are refused, as
    // are corners caught by the circle's flank.
    if (std::abs(hit.point.x - origin.x) >= 0.05f) return;
    // Compares with the last kept perch only; a zero vector means none has been kept yet. On flat
    // ground the default probes land 14 / 40 = 0.35 apart, so a threshold of 0.3 keeps them all,
    // while 0.5 would keep every second one.
    if (lastGoodPoint.SqrLength() >= 1e-10f && (lastGoodPoint - hit.point).Length() < closestPointsThreshold) return;
    lastGoodPoint = hit.point;
    goodPoints.emplace_back(engine::Vec3{hit.point.x, hit.point.y, 0}, engine::Ref<engine::GameObject>(hit.gameObject()));
}

engine::Sequence ProceduralCreaturesController::CalculatePoints() {
    // The probes start above the camera's top edge and reach below its bottom edge, so they meet
    // every surface of the level's height.
    engine::Camera* cam = engine::Camera::main();
    const float size = cam ? cam->orthographicSize : 5.0f;
    const float middle = cam ? cam->transform().position().y : 0.0f;
    const engine::Vec2 start{-fieldSize / 2, middle + size + 1};
    // With size 5 the cast starts 6 above the camera's middle and travels 12, ending 6 below it.
    const float reach = 2 * size + 2;
    // The test avoids dividing by zero; the loop then makes no casts. With the defaults, x runs
    // from -7 to 6.65.
    const engine::Vec2 step{stepsCount > 0 ? fieldSize / static_cast<float>(stepsCount) : 0, 0};
    GlobalConfigs* configs = GlobalConfigs::Get();
    const std::uint32_t mask = configs ? configs->patrolLayerMask : 0;
    for (int i = 0; i < stepsCount; ++i) {
        const engine::Vec2 origin = start + step * static_cast<float>(i);
        engine::QueryFilter2D filter(mask);
        const engine::RaycastHit2D hit = engine::Physics2D::CircleCast(origin, 0.3f, {0, -1}, reach, filter);
        // Waiting on every fifth probe spreads the default 40 casts over 8 waits instead of one
        // long frame.
        if (i % 5 == 0) co_await engine::WaitForEndOfFrame();
        JudgeHit(origin, hit);
    }
}

void ProceduralCreaturesController::ScareCreaturesInPos(engine::Vec3 position, float v) {
    for (ProceduralCreature& kind : p_creatures)
        for (const auto& ref : kind.crInstance) {
            engine::GameObject* g = ref.get();
            if (!g) continue;
            const engine::Vec3 at = g->transform().position();
            // Distance ignores z, and a creature exactly at v is still scared.
            if (engine::Vec2{at.x - position.x, at.y - position.y}.Length() > v) continue;
            if (CrownAI* crow = g->GetComponent<CrownAI>()) crow->OnScared({position.x, position.y, at.z});
        }
}
