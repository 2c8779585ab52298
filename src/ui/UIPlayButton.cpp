/*
 * Holds back the play button while no life is left and decides when the rate panel is due. Recheck
 * switches between two setups: with a life the button's persistent calls run, without one they are
 * off and two listeners take the press, one checking again and one announcing that the lives are
 * spent. CheckRatePanel stands apart from this and works from the current level's name.
 */
#include "ui/UIPlayButton.h"

#include <regex>

#include "core/economy/LifeController.h"
#include "core/flow/LevelData.h"
#include "core/flow/LevelsManager.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/prefs.h"

LF_REGISTER_COMPONENT(UIPlayButton)
LF_REGISTER_METHOD(UIPlayButton, CheckRatePanel)
LF_REGISTER_METHOD(UIPlayButton, ShowRatePanel)

namespace {
// The panel event is static and would carry its listeners into the next run; the variable exists
// only so that its initializer registers the clearing.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { UIPlayButton::OnAllLifeSpendCallPanel.Clear(); });

// A missing life controller counts as no life, so the press is held back.
bool CanPlay() {
    const LifeController* lives = CoreSingleton<LifeController>::Get();
    return lives && lives->CanPlay();
}
}  // namespace

void UIPlayButton::Serialize(engine::Archive& ar) {
    ar("playButton", playButton);
    ar("showRatePanel", showRatePanel);
}

void UIPlayButton::Awake() {
    if (!playButton) playButton = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    if (!playButton) engine::Log::Error(gameObject()->name() + ": the play button has no button; it cannot hold a press back");
}

void UIPlayButton::OnEnable() { Recheck(); }

void UIPlayButton::Recheck() {
    engine::Button* button = playButton.get();
    if (!button) return;
    // Starting from an empty listener list keeps repeated checks, one per enable or press, from
    // piling up handlers.
    button->onClick.RemoveAllListeners();
    oneShot_ = {};
    if (CanPlay()) {
        button->onClick.SetPersistentCallsEnabled(true);
        return;
    }
    button->onClick.SetPersistentCallsEnabled(false);
    button->onClick.AddListener(this, &UIPlayButton::Recheck);
    oneShot_ = button->onClick.AddListener(this, &UIPlayButton::OneShotPress);
}

void UIPlayButton::OneShotPress() {
    engine::Button* button = playButton.get();
    // The press came in while the persistent calls were off, so the event is invoked again to
    // reach them.
    if (CanPlay()) {
        // A life arrived since the button was last checked: the press plays after all.
        if (button) button->onClick.Invoke();
    } else {
        OnAllLifeSpendCallPanel.Invoke();
        engine::Log::Info("<color=red> ALL LIFE SPEND</color>");
    }
    if (button && oneShot_) button->onClick.RemoveListener(oneShot_);
}

void UIPlayButton::CheckRatePanel() {
    const LevelData* data = LevelsManager::GetCurLevelData();
    if (!data) return;
    static const std::regex digits("\\d+");
    std::smatch m;
    const std::string& name = data->name();
    // Takes the first run of digits in the name: \"Level20_5\" gives 20, and a name without digits
    // ends the check.
    if (!std::regex_search(name, m, digits)) return;
    int number = 0;
    // stoi throws when the digits do not fit an int, as with 99999999999; such a level asks for no
    // rating.
    try {
        number = std::stoi(m.str());
    } catch (...) {
        return;
    }
    if (number != 5 && number != 20 && number != 35 && number != 50) return;
    const std::string key = "RatePanel_" + std::to_string(number);
    // The key's presence alone marks a level number as done: the first check at level 20 writes
    // \"RatePanel_20\" and sets the flag, later ones clear it. Other numbers return above and
    // leave the flag as it was.
    if (engine::Prefs::HasKey(key)) {
        showRatePanel = false;
    } else {
        showRatePanel = true;
        engine::Prefs::SetInt(key, 1);
    }
}
