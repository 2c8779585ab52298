#pragma once
// The castle tutorials that follow castle objects: the frog's (it joins the castle, its coins are
// collected, a hall upgrade is started and its hall panel closed), Olivia's (her coins, her hall
// panel), Sofia's (its slot only) and the knight's with the advertisement chest (his hall, the chest
// bought and opened, then the way back to the levels).
#include <string>

#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

class Princess;
class UI_FocusOnSceneObject;
class UI_Panel;

class UI_FrogCastleTutor : public engine::Component {
public:
    engine::Ref<UI_Panel> FrogSayPanel1, FrogSayPanel_2, UpgradeFocus3Panel, UpgradeFocus4Panel, ClosePanel, FrogSayPanel_3, FrogFocusPanel;
    engine::Ref<UI_FocusOnSceneObject> focusOnSceneObject;
    engine::Ref<Princess> frog;
    bool FrogSayPanel_3_Showed = false;

    void EnableCoinButton();
    void Show_UpgradeFocus4Panel_or_ClosePanel();
    void FrogHallPanel_Hided();

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDestroy() override;
    void Start() override;

private:
    static Princess* FirstFrog();
    engine::Sequence PairHallsNextFrame();
    void RewardCompleted(Princess* p);
    void UpgradeStarted();
    void UpgradeDone();
    void PanelClosed(std::string message);
    bool subscribed_ = false;
};

class UI_PrincessCastleTutor : public engine::Component {
public:
    engine::Ref<UI_Panel> PrincessPanel1, DressFocusPanel, PrincessPanel3, PrincessFocusPanel;
    engine::Ref<UI_FocusOnSceneObject> focusOnSceneObject;
    engine::Ref<Princess> princess;
    bool PrincessPanel3_Showed = false;

    void EnableCoinButton();

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void RewardCompleted(Princess* p);
    void PanelOpened(std::string message);
    void PanelClosed(std::string message);
};

class UI_Princess2CastleTutor : public engine::Component {
public:
    engine::Ref<Princess> princess;  // not used
    void Start() override;
};

class UI_KnightChestCastleTutor : public engine::Component {
public:
    engine::Ref<UI_Panel> KnightPanel1, UpgradeFocusPanel, UpgradeFocusPanel_2, UpgradeFocusPanel_3, ChestFocusPanel, PlayButtonArrow;
    bool ChestBoughted = false;
    bool ChestClicked = false;

    void Activate_UpgradeFocusPanel_2();
    void Activate_UpgradeFocusPanel_3();
    void ForciblyShowArrow();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;
    void Start() override;

private:
    engine::Sequence FirstFrame();
    engine::Sequence FlashChestFocus();
    void PanelOpened(std::string message);
    void ChestBought();
    void ChestClick();
    void ChestClose();
};
