#pragma once
// The graphics quality tuner of liquid levels, on an object "Optimiazor" kept across scene loads
// (the liquid hub makes it and sets it up in every liquid level). It applies the chosen preset to the
// fluid renderer, the particle renderers and the screen resolution, stores the preset index under
// "AndroidQuality", and watches the frame rate in levels: play that stays slow (51 slow samples)
// steps to the next cheaper preset; play that stays fast (151 fast samples) steps back to a better
// one from index 2 or below, once per index per level, when the level has an OptimizationController
// to record it. Slow and fast samples are counted apart, and the frame rate is taken on unscaled time.
#include <functional>
#include <string>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/math.h"
#include "core/flow/WinLooseCondition.h"
#include "core/rig/Core.h"

namespace engine {
class FluidRenderer;
class FluidParticleRenderer;
class ParticleAdvector;
}  // namespace engine
class QualitySettings;

namespace Optimzation {

class Optimaizor : public engine::Component {
public:
    // --- fields, in declaration order ---
    float fpsTimer = 0;
    std::vector<QualitySettings*>* Quals = nullptr;  // null: never set up
    std::vector<QualitySettings*> androidQualitySettings;
    std::vector<QualitySettings*> iosQualitySettings;
    QualitySettings* currentSettings = nullptr;
    int _curentSetting = -1;
    static inline float timer = 0;
    static inline int fps = 0;
    bool curLevelIsGameplay = false;
    int stack = 0;       // slow samples counted
    int fastStack = 0;   // fast samples counted
    static inline std::vector<engine::Ref<engine::ParticleAdvector>> ParticleAdvectors;
    static inline engine::Ref<Optimaizor> instance;
    static inline engine::Ref<engine::FluidRenderer> m_FluidRenderer;
    static inline float NormalFPS = 0;
    static inline int MaxResol[2] = {0, 0};
    static inline float TimeReact = 0;
    engine::Vec2 startScreenResolution;
    std::vector<engine::Ref<engine::FluidParticleRenderer>> particleRenderer;
    float fpsCount = 0;
    bool test = false;
    // The developer console's line writer while a console exists (quality changes are written there).
    static inline std::function<void(const std::string&)> debugConsoleLine;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;

    void IniOptimizer();
    int CurrentSetting();
    void SetCurrentSetting(int value);
    void ChangeQualitySettings();
    void ResetStacks(WinLooseCondition::Condition, Core::EGameEvent);
    void SceneSwitched();
    void TestSimpleRenderer(bool simple);
    void GetMaxResol();
    void SetMaxResolToPrefs();
    // One sample of the watch (f frames per second); the watch takes one about three times a second.
    void Sample(float f);
    engine::Sequence FPSChecker();

private:
    int count() const { return Quals ? static_cast<int>(Quals->size()) : 0; }
};

}  // namespace Optimzation
