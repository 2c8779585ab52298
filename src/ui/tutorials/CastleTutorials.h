#pragma once
// Castle tutorial sequences that need only the tutorial store, the one-shot keys and the panels'
// broadcasts: the knight's short form (input blocked for 1 s, then its panel), the boost tutorials
// (double reward, faster reward, time warp: a first panel, and the focus on the boost's icon hidden
// when the boost's own panel opens), the second rats door panel and the one-shot princess and frog
// panels. Each tests its condition once, on its first frame (the frog panel at creation).
#include <string>

#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

class UI_Panel;

class UI_KnightCastleTutor : public engine::Component {
public:
    engine::Ref<engine::GameObject> BlockPress;
    engine::Ref<UI_Panel> KnightPanel1;
    void Serialize(engine::Archive& ar) override;
    void Start() override;

private:
    engine::Sequence Unblock();
};

// The three boost tutorials share their pattern; each names its own panels, key and message.
class BoostTutorBase : public engine::Component {
public:
    engine::Ref<UI_Panel> ActivateButtonFocusPanel;
    // The first panel, the icon's focus (each under its own field name), then the activate button's
    // focus.
    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

protected:
    // A tutorial's own panels: the first one, the focus on the boost's icon, and the message of the
    // boost's own panel that hides that focus.
    struct NamedPanels {
        const char* firstKey;
        engine::Ref<UI_Panel>& first;
        const char* focusKey;
        engine::Ref<UI_Panel>& focus;
        const char* message;
    };
    virtual bool Due() = 0;
    virtual NamedPanels Panels() = 0;
    // A key-driven tutorial: due when the key holds 1, which is rewritten to 2 (and saved) first.
    static bool TakeKey(const char* key);

private:
    void OnPanelOpened(std::string message);
};

class UI_DoubleRewarTutor : public BoostTutorBase {
public:
    engine::Ref<UI_Panel> DoubleRewardPanel_1;
    engine::Ref<UI_Panel> DoubleRewardIconFocusPanel;

protected:
    bool Due() override;
    NamedPanels Panels() override {
        return {"DoubleRewardPanel_1", DoubleRewardPanel_1, "DoubleRewardIconFocusPanel", DoubleRewardIconFocusPanel,
                "DoubleRewardPanel"};
    }
};

class UI_FasterRewarTutor : public BoostTutorBase {
public:
    engine::Ref<UI_Panel> FasterRewardPanel_1;
    engine::Ref<UI_Panel> FasterRewardIconFocusPanel;

protected:
    bool Due() override { return TakeKey("AccelerationRewardTutorState"); }
    NamedPanels Panels() override {
        return {"FasterRewardPanel_1", FasterRewardPanel_1, "FasterRewardIconFocusPanel", FasterRewardIconFocusPanel,
                "AccelerationRewardPanel"};
    }
};

class UI_WarpTutor : public BoostTutorBase {
public:
    engine::Ref<UI_Panel> WarpPanel_1;
    engine::Ref<UI_Panel> WarpIconFocusPanel;

protected:
    bool Due() override { return TakeKey("WarpTutorState"); }
    NamedPanels Panels() override {
        return {"WarpPanel_1", WarpPanel_1, "WarpIconFocusPanel", WarpIconFocusPanel, "TimeWarpPanel"};
    }
};

class UI_RatsCastleTutor2 : public engine::Component {
public:
    engine::Ref<UI_Panel> FrogSayPanel;
    void TryShow();
    void Serialize(engine::Archive& ar) override;
};

class UI_PrincessTutor : public engine::Component {
public:
    engine::Ref<UI_Panel> PrincessPanel;
    void Serialize(engine::Archive& ar) override;
    void Start() override;
};

class UI_FrogTutor : public engine::Component {
public:
    engine::Ref<UI_Panel> FrogPanel;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};
