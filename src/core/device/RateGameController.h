#pragma once
// The prompt to rate the game in the store, shown in level scenes at the levels 5 and 12 and then at
// every tenth level from 20 on, at most once per level number and never again once the player went
// to the store or asked not to be asked again ("RateGame"). Only builds for the App Store and
// Google Play ask.
//
// `ratePanel` is the prompt's panel object: showing it activates it (and fires "Show" on its
// animator when it has one), hiding fires "Hide" on its animator or, without one, deactivates it.
#include <functional>

#include "core/rig/GlobalConfigs.h"
#include "core/rig/Singleton.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

class RateGameController : public Singleton<RateGameController> {
public:
    static constexpr const char* kRateGameKey = "RateGame";
    static constexpr const char* kShownOnKey = "RateGameShownOn";

    engine::Ref<engine::GameObject> ratePanel;
    // Run after the panel is shown when filled; nothing fills it.
    static inline std::function<void()> OnAndroidShowPanel;

    void Serialize(engine::Archive& ar) override;
    void Start() override;

    void RateGame();
    void AndroidGoStore();
    void AndroidBadRate();
    void AndroidSetRate(int rate);
    void PlayerCloseRatePanel(bool bCanShowAgain);
    void ShowRatePanel();

    // The rules of the start sequence, on their own.
    static bool StoreAsksForRating(GlobalConfigs::StoreInfo::StoreType type);
    // 5, 12, and every multiple of 10 from 20 on.
    static bool IsPromptLevel(int levelNumber);
    // A prompt level, not a continued level, "RateGame" absent and this level not prompted before.
    static bool WantsPrompt(int levelNumber, bool continuedLevel);
    // The standard level the player is at, counted from 1.
    static int NextStandardLevelNumber();

private:
    engine::Sequence StartSequence();
    void ShowPanel();
    void HidePanel();
};
