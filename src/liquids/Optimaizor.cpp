/*
 * Runs a feedback loop from frame rate to picture quality. FPSChecker measures, Sample counts slow
 * and fast readings, SetCurrentSetting clamps and stores the chosen index, and
 * ChangeQualitySettings applies that preset and clears the counters. IniOptimizer has to collect
 * the renderers of the current scene before a preset can reach them. The level's
 * OptimizationController keeps the indices already visited, which stops the loop from swinging
 * between two presets.
 */
#include "liquids/Optimaizor.h"

#include <algorithm>
#include <cmath>

#include "core/flow/EventsController.h"
#include "core/flow/LevelsManager.h"
#include "core/flow/OptimizationController.h"
#include "core/flow/SceneLoader.h"
#include "engine/application.h"
#include "engine/fluid/fluid_particle_renderer.h"
#include "engine/fluid/fluid_renderer.h"
#include "engine/fluid/particle_advector.h"
#include "engine/input.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"
#include "engine/prefs.h"
#include "engine/widgets/screen.h"
#include "liquids/QualitySettings.h"
#include "liquids/LiquidVisuals.h"

LF_REGISTER_COMPONENT_AS(Optimzation::Optimaizor, "Optimaizor")
LF_REGISTER_ASSET(QualitySettings)

namespace Optimzation {

namespace {
// These statics outlive any single component, so a reset of the run has to clear them here. The
// constant exists only to register the callback during static initialisation.
const int kReset = engine::RunState::OnReset([] {
    Optimaizor::instance.reset();
    Optimaizor::m_FluidRenderer.reset();
    Optimaizor::ParticleAdvectors.clear();
    Optimaizor::timer = 0;
    Optimaizor::fps = 0;
    Optimaizor::TimeReact = 0;
    Optimaizor::NormalFPS = 0;
    Optimaizor::MaxResol[0] = Optimaizor::MaxResol[1] = 0;
});
}  // namespace

void Optimaizor::Awake() {
    // Presets scale this remembered size, not the current one, so changes don't compound: from
    // 1080 lines, a factor of 0.5 gives 540 however often it is applied.
    startScreenResolution = {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    instance = this;
}

void Optimaizor::OnEnable() {
    EventsController::OnGameOver.Add(this, &Optimaizor::ResetStacks);
    SceneLoader::SceneSwitched.Add(this, &Optimaizor::SceneSwitched);
}

void Optimaizor::OnDisable() {
    EventsController::OnGameOver.Remove(this, &Optimaizor::ResetStacks);
    SceneLoader::SceneSwitched.Remove(this, &Optimaizor::SceneSwitched);
}

void Optimaizor::Start() {
    stack = fastStack = 0;
    fpsTimer = 0;
    GetMaxResol();
    NormalFPS = 30;
    StartCoroutine(FPSChecker());
    curLevelIsGameplay = LevelsManager::CurLevelIsGameplay();
}

void Optimaizor::OnApplicationFocus(bool focused) {
    if (!focused) return;
    // Slow or fast readings gathered before the application lost focus don't count towards a
    // change afterwards.
    stack = fastStack = 0;
    fpsTimer = 0;
}

void Optimaizor::Update() {
    // Developer keys: the liquids as plain spheres and back.
    if (!engine::Application::DevMode()) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::F7)) TestSimpleRenderer(true);
    if (engine::Input::GetKeyDown(engine::KeyCode::F8)) TestSimpleRenderer(false);
}

void Optimaizor::IniOptimizer() {
    if (!Quals) Quals = &androidQualitySettings;
    // Presets are loaded only while the list is empty, so repeated calls are cheap on that side;
    // the scene objects below are looked up anew each time, because they belong to the loaded
    // scene.
    if (androidQualitySettings.empty()) {
        androidQualitySettings = engine::Resources::LoadAll<QualitySettings>("QualitySettingsSO/AndroidQual");
        Quals = &androidQualitySettings;
        if (androidQualitySettings.empty()) engine::Log::Error("Optimaizor: no quality presets under QualitySettingsSO/AndroidQual");
    }
    m_FluidRenderer = engine::World::FindObjectOfType<engine::FluidRenderer>();
    ParticleAdvectors.clear();
    for (engine::ParticleAdvector* a : engine::World::FindObjectsOfType<engine::ParticleAdvector>()) ParticleAdvectors.emplace_back(a);
    particleRenderer.clear();
    for (engine::FluidParticleRenderer* r : engine::World::FindObjectsOfType<engine::FluidParticleRenderer>())
        particleRenderer.emplace_back(r);
    // Comes last because applying the preset uses the renderers gathered above. Quals is already
    // set by now, which keeps ChangeQualitySettings from calling back into this method.
    SetCurrentSetting(engine::Prefs::GetInt("AndroidQuality", 2));
}

int Optimaizor::CurrentSetting() {
    if (_curentSetting < 0) _curentSetting = 0;
    return _curentSetting;
}

void Optimaizor::SetCurrentSetting(int value) {
    // At index 0 there is nothing better to step to, so a request for -1 ends without storing or
    // reapplying anything.
    if (value < 0 && CurrentSetting() == 0) return;
    const int n = count();
    // With four presets a request for 4 becomes 3. The last preset is then stored and applied
    // again.
    value = n > 0 ? std::clamp(value, 0, n - 1) : 0;
    _curentSetting = value;
    engine::Prefs::SetInt("AndroidQuality", value);
    engine::Log::Info("OPTI CHANGED");
    ChangeQualitySettings();
}

void Optimaizor::ChangeQualitySettings() {
    if (!Quals) IniOptimizer();
    timer = 0;
    fps = 0;
    TimeReact = 0;
    stack = fastStack = 0;
    const int index = CurrentSetting();
    // Also covers an empty preset list, where the count is 0 and the current picture stays as it
    // is.
    if (index >= count()) return;
    currentSettings = (*Quals)[static_cast<size_t>(index)];
    QualitySettings& q = *currentSettings;
    TestSimpleRenderer(q.SimpleSpheresRenderer);
    // The height after scaling, needed before the resolution changes because the cutoff and
    // particle radius curves are read at it. A 1080-line screen at 0.75 reads them at 810.
    const float h = std::round(startScreenResolution.y * q.ScreenSizeMult);
    if (engine::FluidRenderer* fr = m_FluidRenderer.get()) {
        fr->thickness1 = q.thickness1S;
        fr->thickness2 = q.thickness2S;
        fr->foam = q.foamS;
        fr->thicknessCutoff = q.thicknessCutoff.Evaluate(h);
    }
    for (const engine::Ref<engine::FluidParticleRenderer>& r : particleRenderer)
        if (engine::FluidParticleRenderer* p = r.get()) p->radiusScale = q.radiusScale.Evaluate(h);
    // Width and height use the same factor, so the aspect ratio survives apart from rounding.
    engine::Screen::SetResolution(static_cast<int>(std::round(startScreenResolution.x * q.ScreenSizeMult)),
                                  static_cast<int>(h), true);
    engine::Log::Info("-OPT-  Change Quality Settings to : " + std::to_string(index));
    if (debugConsoleLine) {
        debugConsoleLine("Quality:" + std::to_string(index) + " -- " + q.name());
        debugConsoleLine("Resolution:" + std::to_string(engine::Screen::width()) + "x" + std::to_string(engine::Screen::height()));
    }
}

void Optimaizor::ResetStacks(WinLooseCondition::Condition, Core::EGameEvent) { stack = fastStack = 0; }

// The answer is cached for FPSChecker, which tests it on every pass.
void Optimaizor::SceneSwitched() { curLevelIsGameplay = LevelsManager::CurLevelIsGameplay(); }

void Optimaizor::TestSimpleRenderer(bool simple) {
    // The flag is inverted because SwitchColor takes true for the fluid surface.
    for (SpheresColor* s : engine::World::FindObjectsOfType<SpheresColor>()) s->SwitchColor(!simple);
}

void Optimaizor::GetMaxResol() {
    // The key only decides whether the preferences are written; MaxResol takes the current screen
    // size either way.
    if (engine::Prefs::HasKey("MaxResol")) {
        MaxResol[0] = engine::Screen::width();
        MaxResol[1] = engine::Screen::height();
        return;
    }
    SetMaxResolToPrefs();
}

void Optimaizor::SetMaxResolToPrefs() {
    MaxResol[0] = engine::Screen::width();
    MaxResol[1] = engine::Screen::height();
    engine::Prefs::SetInt("MaxResol", MaxResol[0]);
    engine::Prefs::SetInt("MaxResolHeight", MaxResol[1]);
    engine::Prefs::Save();
}

// Readings from 25 up to 30 count for neither side. The two counters don't clear each other, so
// slow readings add up even with fast ones in between, until a change, game over or regained focus
// resets both.
void Optimaizor::Sample(float f) {
    OptimizationController* oc = OptimizationController::Get();
    if (f < 25) {
        if (++stack > 50) {
            SetCurrentSetting(CurrentSetting() + 1);
            // Recording the index reached here bars a later step back up to it. For example, slow
            // play moves 1 to 2, fast play tries 1 once and records it, and if that is slow again
            // the level stays at 2.
            if (oc && std::find(oc->qualitySettingsIndex.begin(), oc->qualitySettingsIndex.end(), CurrentSetting()) ==
                          oc->qualitySettingsIndex.end())
                oc->qualitySettingsIndex.push_back(CurrentSetting());
            stack = fastStack = 0;
        }
    } else if (f >= 30) {
        // The increment comes first, so fast readings are counted at any index, but only index 2
        // or below acts on them.
        if (++fastStack > 150 && CurrentSetting() <= 2) {
            const int better = CurrentSetting() - 1;
            if (oc && std::find(oc->qualitySettingsIndex.begin(), oc->qualitySettingsIndex.end(), better) ==
                          oc->qualitySettingsIndex.end()) {
                const int before = CurrentSetting();
                SetCurrentSetting(better);
                // At index 0 the request for -1 is refused and the index stays the same, so
                // nothing is recorded.
                if (CurrentSetting() != before && std::find(oc->qualitySettingsIndex.begin(), oc->qualitySettingsIndex.end(), CurrentSetting()) ==
                    oc->qualitySettingsIndex.end())
                    oc->qualitySettingsIndex.push_back(CurrentSetting());
            }
            // Cleared even when no step was taken, so the next attempt needs another 151 fast
            // readings.
            stack = fastStack = 0;
        }
    }
}

engine::Sequence Optimaizor::FPSChecker() {
    for (;;) {
        if (curLevelIsGameplay) {
            co_await engine::WaitForSeconds(0.1f);
            // With test set, fpsCount keeps whatever value it was given, so a chosen rate can be
            // fed to Sample. Otherwise a frame of 0.05 s reads as 20, slow, and one of 0.02 s as
            // 50, fast.
            if (!test) {
                const float dt = engine::Time::unscaledDeltaTime;
                fpsCount = dt > 0 ? 1.0f / dt : 0.0f;
            }
            Sample(fpsCount);
        }
        // Outside the condition on purpose: without a wait here the loop would never yield in
        // scenes that aren't gameplay. Together with the 0.1 s above, a reading comes about every
        // 0.35 s, so 51 slow ones take around 18 s.
        co_await engine::WaitForSecondsRealtime(0.25f);
    }
}

}  // namespace Optimzation
