#pragma once
// Tutorials inside a level and on its result screen, and the focus frames that keep a tutorial's
// frame on its target.
//
// UI_HintTutor: a frog points at the hint button at each start of a standard level while its slot is
// due or running and the player has hints; the first hint request ends it and takes the frog away
// with its explanation. UI_Level3HintTutor and UI_AddHintScreen wait for key values of earlier
// releases. UI_WinScreenTutor: on a won standard
// level whose castle tutorial is due, input is blocked for showDelay seconds, then a character sends
// the player to the castle with a finger on the castle button. UI_RatsTutorialCanvas stops play
// while its panels explain, through a time-stop token of its own, so another screen returning its
// token (the level menu closing) cannot start play under it.
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/rect_transform.h"
#include "ui/TutorController.h"

class UI_Panel;

// A frame kept on a target: its own rectangle (taken at the start) and an offset.
class UI_FocusFrame : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Vec3 addVector{0, 0, 0};
    void Start() override;
};

class UI_FocusOnUIObject : public UI_FocusFrame {
public:
    engine::Ref<engine::RectTransform> FocusUIObject;
    void Serialize(engine::Archive& ar) override;
    void Update() override;
};

class UI_FocusOnSceneObject : public UI_FocusFrame {
public:
    engine::Ref<engine::GameObject> FocusSceneObject;
    void Serialize(engine::Archive& ar) override;
    void Update() override;
};

// Keeps its rectangle on the point the level camera is heading for, which follows the knight. Its
// offset is kept for the scenes; the point is not offset.
class UI_FocusOnHero : public UI_FocusFrame {
public:
    engine::Ref<engine::GameObject> hero;
    engine::Ref<engine::Camera> camera;
    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void Update() override;
};

// A frog panel at the start of a level and a hint panel hidden by a hint request; while enabled the
// tutorial hears the game's start and the hint requests.
class HintTutorBase : public engine::Component {
public:
    engine::Ref<UI_Panel> FrogPanel;
    engine::Ref<UI_Panel> HintPanel;

    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void OnGameStart() = 0;
    virtual void OnHintRequest() = 0;
    void SerializePanels(engine::Archive& ar);
};

// The slot field `type` is saved as "tutorType" (the data files' "type" names the component).
class UI_HintTutor : public HintTutorBase {
public:
    TutorController::TYPE type = TutorController::TYPE::Hint;

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameStart() override;
    void OnHintRequest() override;
    void OnLevelRestart();
};

class UI_Level3HintTutor : public HintTutorBase {
public:
    void Serialize(engine::Archive& ar) override;

private:
    void OnGameStart() override;
    void OnHintRequest() override;
    engine::Sequence MarkShown();
};

class UI_AddHintScreen : public engine::Component {
public:
    engine::Ref<UI_Panel> FrogPanel;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};

class UI_WinScreenTutor : public engine::Component {
public:
    float showDelay = 3;
    engine::Ref<engine::GameObject> BlockPress;
    engine::Ref<UI_Panel> CharacterPanel;
    engine::Ref<UI_Panel> CastleButtonFocusPanel;
    TutorController::TYPE type = TutorController::TYPE::Knight;
    engine::Ref<UI_FocusOnUIObject> fingerObject;
    engine::Ref<engine::RectTransform> castleA;
    engine::Ref<engine::RectTransform> castleB;

    static inline bool isTutorLevel = false;
    static bool IsTutorLevel() { return isTutorLevel; }

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnButtonsAppear();
    void OnGoToCastle();
    engine::Sequence Announce();
};

class UI_RatsTutorialCanvas : public engine::Component {
public:
    engine::Ref<UI_Panel> PrincessPanel_1;
    engine::Ref<UI_Panel> PrincessPanel_2;

    void PauseTime();
    void UnpauseTime();

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void OnDisable() override;

private:
    int timeStopId_ = -1;
};
