#pragma once
// The castle's skin panels: each shows its creature's skins as locked or owned and marks the one it
// wears, redrawn whenever a skin is bought or chosen. Also the small pieces around them: a button
// that wears one skin, the panels' change-skin signal, and the effect it starts.
#include <string>
#include <vector>

#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

struct SkinData;
class UI_Panel;
namespace engine {
class Animator;
class GameObject;
}  // namespace engine

// One skin's cell on a panel: its animator's "Locked" and "Choosed" bools, and an object hidden once
// the skin is owned or chosen (a lock, a price).
struct SkinUIData {
    std::string skinName;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> disabledObject;
    void Serialize(engine::Archive& ar);
};

// The knight's skins, with the no-ads offer button (hidden once no-ads is owned).
class UIKnightUpgradePanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> buyButton;
    engine::Ref<UI_Panel> noAdsPackPanel;
    engine::Ref<UI_Panel> starterPackPanel;
    std::vector<SkinUIData> skinUIDatas;

    void ShowNoAdsPacks();
    // A cell's press: the castle wears the knight's skin (when owned).
    void WearSkin(const std::string& skinName);
    void CheckNoAdsPurchases();
    void CheckCurrentSkin();
    void CheckSkinByData(const SkinData& data);
    void ChooseSkin(const std::string& skinName);

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool subscribed_ = false;
};

// The skins of one creature with a princess record: the frog (worn skin under id 0) or the princess
// (id 1). The two-argument ChooseSkin listens to CastleController::OnSkinBoughtWithArgs.
class CreatureSkinsPanel : public engine::Component {
public:
    std::vector<SkinUIData> skinUIDatas;

    // A cell's press: the castle wears this creature's skin (when owned).
    void WearSkin(const std::string& skinName);
    void CheckCurrentSkin();
    void CheckSkinByData(const SkinData& data);
    void ChooseSkin(const std::string& skinName);
    void ChooseSkin(const std::string& skinName, const std::string& creatureName);

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    CreatureSkinsPanel(const char* creature, int id) : creature_(creature), id_(id) {}
    virtual void LogChoice(const std::string& skinName, const std::string* creatureName, const std::string& worn) const;
    virtual void LogChosen(const std::string& skinName) const;
    const char* creature_;
    int id_;

private:
    void Mark(const std::string& skinName);
    void OnBoughtWithArgs(std::string skinName, std::string creatureName) { ChooseSkin(skinName, creatureName); }
    bool subscribed_ = false;
};

class UIFrogUpgradePanel : public CreatureSkinsPanel {
public:
    UIFrogUpgradePanel() : CreatureSkinsPanel("Frog", 0) {}
    void OnEnable() override;

private:
    // The first show gives the frog's record its worn skin and that skin's bonus as its minutes.
    bool firstShown_ = false;
};

class UIPrincessesUprgadePanel : public CreatureSkinsPanel {
public:
    UIPrincessesUprgadePanel() : CreatureSkinsPanel("Princess", 1) {}

protected:
    void LogChoice(const std::string& skinName, const std::string* creatureName, const std::string& worn) const override;
    void LogChosen(const std::string& skinName) const override;
};

// A skin cell's look: its lock shows while the cell's animator holds "Locked", its frame and tick
// while it holds "Choosed".
class SkinCellLook : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> lockMark;
    engine::Ref<engine::GameObject> chosenMark;
    engine::Ref<engine::GameObject> tickMark;
    void Serialize(engine::Archive& ar) override;
    void LateUpdate() override;
};

// A button's skin: wears `skin` on `owner` when it is owned.
class SelectSkin : public engine::Component {
public:
    std::string owner;
    std::string skin;
    void SetSkin();
    void Serialize(engine::Archive& ar) override;
};

// Placed in the skin panels: raises the change-skin signal (the effect on the creature plays) and
// the open-skin-panel signal.
class UI_CanChangeSkinEvent : public engine::Component {
public:
    static inline engine::Event<> OpenSkinPanelEvent;
    static inline engine::Event<> CanChangeSkinEvent;
    void OnCanChangeSkin() { CanChangeSkinEvent.Invoke(); }
    void OnOpenSkinPanel() { OpenSkinPanelEvent.Invoke(); }
};

// On the change-skin effect the skin holder spawns: the change-skin signal enables its animator.
class ChangeSkinEffect : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    bool CloseUIPanel = false;
    void Play();
    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool subscribed_ = false;
};
