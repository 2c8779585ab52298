/*
 * Starts short castle tutorials from stored progress and shows their panels. The boost tutorials
 * run through BoostTutorBase: Start asks Due, which also records the progress, and Panels supplies
 * the fields and message that differ. The other tutorials use an integer key or TutorController's
 * state directly. Progress is written before a panel is shown, so an interrupted tutorial does not
 * start over from the same stored value.
 */
#include "ui/tutorials/CastleTutorials.h"

#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/prefs.h"
#include "ui/TutorController.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(UI_KnightCastleTutor)
LF_REGISTER_COMPONENT(UI_DoubleRewarTutor)
LF_REGISTER_COMPONENT(UI_FasterRewarTutor)
LF_REGISTER_COMPONENT(UI_WarpTutor)
LF_REGISTER_COMPONENT(UI_RatsCastleTutor2)
LF_REGISTER_METHOD(UI_RatsCastleTutor2, TryShow)
LF_REGISTER_COMPONENT(UI_PrincessTutor)
LF_REGISTER_COMPONENT(UI_FrogTutor)

using STATE = TutorController::STATE;
using TYPE = TutorController::TYPE;

namespace {
void Show(UI_Panel* p) {
    if (p) p->Show();
}
// Saves at once, so the value does not depend on a later save.
void WriteKey(const char* key, int value) {
    engine::Prefs::SetInt(key, value);
    engine::Prefs::Save();
}
// A one-shot panel: shown when its key is still 0, which becomes 1 (saved) first.
void OneShot(const char* key, UI_Panel* panel) {
    if (engine::Prefs::GetInt(key, 0) != 0) return;
    WriteKey(key, 1);
    Show(panel);
}
}  // namespace

// ---------------------------------------------------------------- knight, short form
void UI_KnightCastleTutor::Serialize(engine::Archive& ar) {
    ar("BlockPress", BlockPress);
    ar("KnightPanel1", KnightPanel1);
}

void UI_KnightCastleTutor::Start() {
    const TutorController* tutor = CoreSingleton<TutorController>::Get();
    if (!tutor || tutor->GetSTATE(TYPE::Knight) != STATE::NeedShow) return;
    if (BlockPress) BlockPress->SetActive(true);
    // The key is stored before the one-second wait, so the step is recorded even if the scene
    // closes before Unblock ends.
    WriteKey("KnightTutorState", 2);
    StartCoroutine(Unblock());
}

engine::Sequence UI_KnightCastleTutor::Unblock() {
    co_await engine::WaitForSeconds(1.0f);
    // Both references are tested after the wait, since their objects may be gone by then.
    if (BlockPress) BlockPress->SetActive(false);
    Show(KnightPanel1.get());
}

// ---------------------------------------------------------------- boosts
void BoostTutorBase::OnEnable() { UI_Panel::Activate.Add(this, &BoostTutorBase::OnPanelOpened); }
void BoostTutorBase::OnDisable() { UI_Panel::Activate.Remove(this, &BoostTutorBase::OnPanelOpened); }

void BoostTutorBase::Serialize(engine::Archive& ar) {
    // NamedPanels holds references to the derived class's own fields, so the archive works on
    // those fields and not on copies.
    NamedPanels p = Panels();
    ar(p.firstKey, p.first);
    ar(p.focusKey, p.focus);
    ar("ActivateButtonFocusPanel", ActivateButtonFocusPanel);
}

void BoostTutorBase::Start() {
    // Due changes stored progress when it returns true, so it must be called once per start and
    // not used as a plain query.
    if (Due()) Show(Panels().first.get());
}

void BoostTutorBase::OnPanelOpened(std::string message) {
    NamedPanels p = Panels();
    // The broadcast reaches this handler for other panels too; the message picks out the boost's
    // own.
    if (message != p.message) return;
    if (UI_Panel* focus = p.focus.get()) focus->Hide();
}

bool BoostTutorBase::TakeKey(const char* key) {
    // The key moves from 1 to 2 here: 0 means not yet due, 1 gives true once, and 2 gives false
    // from then on.
    if (engine::Prefs::GetInt(key, 0) != 1) return false;
    WriteKey(key, 2);
    return true;
}

bool UI_DoubleRewarTutor::Due() {
    const GlobalConfigs* c = GlobalConfigs::Get();
    TutorController* tutor = CoreSingleton<TutorController>::Get();
    // The state changes only after all the tests pass, so with ads off the tutorial stays due for
    // a later start.
    if (!c || !c->storeInfo.AdsIsOn() || !tutor || tutor->GetSTATE(TYPE::DoubleReward) != STATE::NeedShow) return false;
    tutor->SetSTATE(TYPE::DoubleReward, STATE::InProgress);
    return true;
}

// ---------------------------------------------------------------- one-shot panels
void UI_RatsCastleTutor2::Serialize(engine::Archive& ar) { ar("FrogSayPanel", FrogSayPanel); }
// Callable repeatedly by its registered name; after the first time the stored key makes it do
// nothing.
void UI_RatsCastleTutor2::TryShow() { OneShot("RatsTutorState2", FrogSayPanel.get()); }

void UI_PrincessTutor::Serialize(engine::Archive& ar) { ar("PrincessPanel", PrincessPanel); }
void UI_PrincessTutor::Start() { OneShot("PrincessTutorState", PrincessPanel.get()); }

void UI_FrogTutor::Serialize(engine::Archive& ar) { ar("FrogPanel", FrogPanel); }
void UI_FrogTutor::Awake() { OneShot("FrogTutorState", FrogPanel.get()); }
