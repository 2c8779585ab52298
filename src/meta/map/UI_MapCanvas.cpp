/*
 * Keeps the map screen in step with energy, walking and the open panels. Energy events arrive
 * while the canvas is enabled and lead through SetEnergy to DrawEnergy, which updates the texts,
 * the bar and the refill timer and starts a coroutine that lets a white bar catch up. Update
 * raises the game start once and then refreshes the countdown. The bottom buttons are chosen by
 * RefreshBottomButtons, and their click methods pass the work on to the selected point, the
 * location controller or the scene loader.
 */
#include "meta/map/UI_MapCanvas.h"

#include <cmath>

#include "core/economy/EnergyController.h"
#include "core/flow/EventsController.h"
#include "core/flow/SceneLoader.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/widgets/rect_transform.h"
#include "meta/map/MapLocationsController.h"
#include "meta/map/MapWalkController.h"
#include "meta/map/MapWalkData.h"
#include "meta/map/MinimapPoint.h"
#include "meta/map/UI_CastlePanel.h"
#include "meta/map/UIEnergyPanel.h"

LF_REGISTER_COMPONENT(UI_MapCanvas)
LF_REGISTER_METHOD(UI_MapCanvas, GoBackToMap)
LF_REGISTER_METHOD(UI_MapCanvas, OpenEnergyPanel)
LF_REGISTER_METHOD(UI_MapCanvas, RunSelectedPoint)
LF_REGISTER_METHOD(UI_MapCanvas, EnterCurrentLocation)
LF_REGISTER_METHOD(UI_MapCanvas, OpenVillage)
LF_REGISTER_METHOD(UI_MapCanvas, OpenLevels)

using engine::Log;

const char* ToString(UI_MapCanvas::EButtonType t) {
    switch (t) {
        case UI_MapCanvas::EButtonType::Run: return "Run";
        case UI_MapCanvas::EButtonType::Enter: return "Enter";
        case UI_MapCanvas::EButtonType::Select: return "Select";
        case UI_MapCanvas::EButtonType::Map: return "Map";
    }
    return "Run";
}

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}
// Pads to two digits; values of 100 or more keep all their digits.
std::string Two(int v) { return (v <= 9 ? "0" : "") + std::to_string(v); }
}  // namespace

void UI_MapCanvas::Serialize(engine::Archive& ar) {
    ar("energyFillImage", energyFillImage);
    ar("energyFillImageWhite", energyFillImageWhite);
    ar("whiteFillSpeed", whiteFillSpeed);
    ar("energyTextCount", energyTextCount);
    ar("energyRunPrice", energyRunPrice);
    ar("walkTimeRemain", walkTimeRemain);
    ar("energyTimerText", energyTimerText);
    ar("castlePanel", castlePanel);
    ar("mainCastlePanel", mainCastlePanel);
    ar("byEnergyPanel", byEnergyPanel);
    ar("energyTimer", energyTimer);
    ar("runButton", runButton);
    ar("enterButton", enterButton);
    ar("selectLocationButton", selectLocationButton);
    ar("mapButton", mapButton);
    ar("panels", panels);
    ar("villageBuildIndex", villageBuildIndex);
    ar("levelsPanel", levelsPanel);
}

// A reached point comes first, even if a path is still set. Without one, an active path offers Run
// and otherwise a location has to be selected. Map is never chosen here; it needs a direct call to
// EditBottomButtons.
void UI_MapCanvas::RefreshBottomButtons() {
    MapWalkController* w = MapWalkController::Get();
    if (w && w->GetCurrentReachedPoint()) EditBottomButtons(EButtonType::Enter);
    else EditBottomButtons(MapWalkData::isInPath() ? EButtonType::Run : EButtonType::Select);
}

void UI_MapCanvas::EditBottomButtons(EButtonType type) {
    Log::Info(std::string("Bot buttons refresh to: ") + ToString(type));
    Show(runButton, type == EButtonType::Run);
    Show(enterButton, type == EButtonType::Enter);
    Show(selectLocationButton, type == EButtonType::Select);
    Show(mapButton, type == EButtonType::Map);
}

void UI_MapCanvas::SetWalkTimeRemaing(const std::string& text) {
    for (auto& t : walkTimeRemain)
        if (engine::Text* x = t.get()) x->SetText(text);
}

void UI_MapCanvas::SetRunEnergyCost(int cost) {
    for (auto& t : energyRunPrice)
        if (engine::Text* x = t.get()) x->SetText(std::to_string(cost));
}

void UI_MapCanvas::GoBackToMap() {
    // Panels that are already inactive are passed over, so Hide runs only for open ones.
    for (auto& p : panels)
        if (UI_Panel* x = p.get(); x && x->gameObject()->activeSelf()) x->Hide();
}

void UI_MapCanvas::OpenEnergyPanel() {
    if (UI_Panel* p = byEnergyPanel.get()) p->Show();
}

// Minutes are rounded down and seconds to the nearest, so the seconds can come out as 60. For
// 119.7 that gives 1 minute and 60 seconds, which the carry turns into 02:00; 65.4 gives 01:05.
std::string UI_MapCanvas::FormatTimer(float t) {
    int minutes = static_cast<int>(std::floor(t / 60.0f));
    int seconds = static_cast<int>(std::lround(std::fmod(t, 60.0f)));
    if (seconds >= 60) {
        seconds = 0;
        ++minutes;
    }
    return Two(minutes) + ":" + Two(seconds);
}

// Redraws everything that depends on the balance. With trail the white bar moves to the new value
// over time, and without it the bar jumps there, as the first draw in Start needs.
void UI_MapCanvas::DrawEnergy(int balance, bool trail) {
    const int limit = EnergyController::recoverableEnergyLimit();
    const std::string text = "<color=#FAFA36>" + std::to_string(balance) + "</color>/" + std::to_string(limit);
    for (auto& t : energyTextCount)
        if (engine::Text* x = t.get()) x->SetText(text);
    // A balance of 45 with a limit of 60 fills 0.75 of the bar. A limit of zero gives an empty bar
    // instead of a division by zero.
    const float fill = limit > 0 ? static_cast<float>(balance) / static_cast<float>(limit) : 0.0f;
    if (engine::Image* f = energyFillImage.get()) f->fillAmount = fill;
    if (!trail) {
        if (engine::Image* w = energyFillImageWhite.get()) w->fillAmount = fill;
    } else {
        // The running trail is stopped first, because two at once would both lower the white bar
        // and double its speed.
        StopCoroutine(trail_);
        trail_ = StartCoroutine(TrailRoutine());
    }
    if (UI_Panel* timer = energyTimer.get()) {
        if (balance >= limit) timer->gameObject()->SetActive(false);
        else if (!timer->gameObject()->activeSelf()) timer->Show();
    }
}

// After spending, the white bar shrinks towards the main bar: a drop from 1.0 to 0.75 at a speed
// of 0.5 takes about half a second. After a gain it is raised at once.
engine::Sequence UI_MapCanvas::TrailRoutine() {
    while (true) {
        // The images are looked up again each frame because they can go away while the coroutine
        // waits.
        engine::Image* w = energyFillImageWhite.get();
        engine::Image* f = energyFillImage.get();
        if (!w || !f) co_return;
        if (w->fillAmount > f->fillAmount) {
            w->fillAmount -= engine::Time::deltaTime * whiteFillSpeed;
        } else {
            // This covers both a gain in energy and a last step that went slightly below the main
            // bar.
            if (w->fillAmount < f->fillAmount) w->fillAmount = f->fillAmount;
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void UI_MapCanvas::SetEnergy(int balance) { DrawEnergy(balance, true); }

void UI_MapCanvas::OnEnable() {
    // Both handlers ignore the amount and read the current balance, so the display cannot drift
    // from it. They capture this, so OnDisable has to remove them by the stored tokens.
    added_ = EnergyController::OnEnergyAdded.Add([this](int32_t) { SetEnergy(EnergyController::currentEnergyCount()); });
    spent_ = EnergyController::OnEnergySpended.Add([this](int32_t) { SetEnergy(EnergyController::currentEnergyCount()); });
}

void UI_MapCanvas::OnDisable() {
    EnergyController::OnEnergyAdded.Remove(added_);
    EnergyController::OnEnergySpended.Remove(spent_);
}

void UI_MapCanvas::Start() {
    if (CoreSingleton<EnergyController>::Get()) DrawEnergy(EnergyController::currentEnergyCount(), false);
    // A panel set in the scene wins; the shared energy panel is used only when none was set.
    if (!byEnergyPanel && UIEnergyPanel::Get) byEnergyPanel = UIEnergyPanel::Get->uiPanel;
    for (auto& p : panels)
        if (UI_Panel* x = p.get()) {
            // Panels may be placed anywhere in the scene, so each is moved to its anchor before
            // being hidden until it is opened.
            if (auto* rt = x->GetComponent<engine::RectTransform>()) rt->anchoredPosition = {0, 0};
            x->gameObject()->SetActive(false);
        }
}

void UI_MapCanvas::Update() {
    if (firstFrame_) {
        // The map raises the game start itself, so the walker finds the point it stands at.
        firstFrame_ = false;
        EventsController::OnGameStart.Invoke();
    }
    EnergyController* energy = CoreSingleton<EnergyController>::Get();
    // The countdown text changes only while a refill is running. A timer panel whose component is
    // disabled is not opened from here.
    if (energy && energy->energyRegenTimer > 0) {
        if (UI_Panel* timer = energyTimer.get(); timer && !timer->gameObject()->activeSelf() && timer->enabled()) timer->Show();
        if (engine::Text* t = energyTimerText.get()) t->SetText(FormatTimer(energy->energyRegenTimer));
    }
}

void UI_MapCanvas::RunSelectedPoint() {
    if (MinimapPoint* p = MinimapPoint::curSelectedPoint.get()) p->RunToPoint();
}

void UI_MapCanvas::EnterCurrentLocation() {
    if (MapLocationsController* m = MapLocationsController::get.get()) m->PlayCurrentLocation();
}

void UI_MapCanvas::OpenVillage() {
    // The default of -1 means that no village scene is set, and the button then does nothing.
    if (villageBuildIndex < 0) return;
    if (SceneLoader* loader = CoreSingleton<SceneLoader>::Get()) loader->LoadLevelFromMap(villageBuildIndex);
}

void UI_MapCanvas::OpenLevels() {
    if (UI_Panel* p = levelsPanel.get()) p->Show();
}
