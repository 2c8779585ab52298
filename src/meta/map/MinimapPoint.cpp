/*
 * Decides what a click on a map point offers. Awake puts each point into a shared list that
 * GetByID searches, and OnDestroy takes it out. A click compares the knight's position with the
 * point's, asks MapWalkController for a preview path, and turns its time and cost into a bottom
 * button and a panel for the point's type. Setting off is left to the walker, through WalkToPoint,
 * RunToPoint or the item panel's button, and clicks during a walk are ignored.
 */
#include "meta/map/MinimapPoint.h"

#include <cmath>
#include <cstdio>

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "meta/map/MapWalkController.h"
#include "meta/map/MapWalkData.h"
#include "meta/map/TransformExtensions.h"
#include "meta/map/UI_CastlePanel.h"
#include "meta/map/UI_MapCanvas.h"
#include "meta/village/ResourceItem.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(MinimapPoint)
LF_REGISTER_METHOD(MinimapPoint, WalkToPoint)
LF_REGISTER_METHOD(MinimapPoint, RunToPoint)

using engine::Log;

namespace {
// The selection and the list are static and would outlive a run, so the reset hook empties both.
// The constant exists only so that its initializer registers the hook.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    MinimapPoint::curSelectedPoint.reset();
    MinimapPoint::all().clear();
});
std::string F2(float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}
}  // namespace

const char* ToString(MinimapPoint::EPointType t) {
    switch (t) {
        case MinimapPoint::EPointType::Castle: return "Castle";
        case MinimapPoint::EPointType::Dungeon: return "Dungeon";
        case MinimapPoint::EPointType::Unknown: return "Unknown";
        case MinimapPoint::EPointType::MainCastle: return "MainCastle";
        case MinimapPoint::EPointType::ResourceItem: return "ResourceItem";
    }
    // Reached for a value outside the enum, such as a bad number loaded from data.
    return "Unknown";
}

// A function-local static is built on first use, so the list is ready whichever source file asks
// for it first.
std::vector<engine::Ref<MinimapPoint>>& MinimapPoint::all() {
    static std::vector<engine::Ref<MinimapPoint>> list;
    return list;
}

void MinimapPoint::Serialize(engine::Archive& ar) {
    ar("pathPoint", pathPoint);
    ar("moveSpeedMultiply", moveSpeedMultiply);
    ar("pointID", pointID);
    ar("pointLevelsPack", pointLevelsPack);
    ar("levelsBuildIndex", levelsBuildIndex);
    ar("pointType", pointType);
    ar("state", state);
}

void MinimapPoint::Awake() {
    all().emplace_back(this);
    if (!pathPoint) Log::Error("MinimapPoint " + gameObject()->name() + " has no pathPoint; its own position is used");
    // The two lists are matched by position. A difference in size is only logged, and the point
    // stays usable.
    if (pointLevelsPack.size() != levelsBuildIndex.size())
        Log::Error("MinimapPoint " + gameObject()->name() + ": " + std::to_string(pointLevelsPack.size()) +
                   " levels but " + std::to_string(levelsBuildIndex.size()) + " build indexes; levels without one are not started");
}

void MinimapPoint::OnDestroy() {
    auto& v = all();
    // Entries whose object is already gone are dropped in the same pass. The iterator continues
    // from what erase returns, because erasing invalidates the old one.
    for (auto it = v.begin(); it != v.end();)
        if (it->get() == this || !it->get()) it = v.erase(it);
        else ++it;
}

engine::Vec3 MinimapPoint::PathPosition() const {
    if (engine::GameObject* p = pathPoint.get()) return p->transform().position();
    return transform().position();
}

engine::Vec2 MinimapPoint::Position() const { return TransformExtensions::PositionXZ(PathPosition()); }

// Gives the first unfinished level in pack order and skips empty references. Null means that
// nothing is left to play, which includes a pack with no levels at all.
LevelData* MinimapPoint::lastUncomplitedLevelData() const {
    for (const auto& l : pointLevelsPack)
        if (LevelData* d = l.get(); d && !d->isCompleteByMap()) return d;
    return nullptr;
}

// A point without levels therefore counts as completed, whatever its type, except the main castle,
// which never does.
bool MinimapPoint::IsCompleted() const { return !lastUncomplitedLevelData() && pointType != EPointType::MainCastle; }

void MinimapPoint::OnPointerClick(engine::PointerEventData&) {
    Log::Info("Click on point: " + gameObject()->name());
    OnPointClicked();
    // Set after the handler, so OnPointClicked still sees the previous selection. It changes even
    // when the click was skipped because of a walk in progress.
    curSelectedPoint = this;
}

void MinimapPoint::OnPointClicked() {
    const std::string name = gameObject()->name();
    if (MapWalkData::isInPath()) {
        Log::Info("Skip click on point " + name + " , controller in path already");
        return;
    }
    MapWalkController* walker = MapWalkController::Get();
    if (!walker) return;
    const engine::Vec2 knight = TransformExtensions::PositionXZ(walker->transform());
    const engine::Vec2 delta = Position() - knight;
    const float d = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // Read before OnPointReached is called below, so a point first reported by this very click
    // still has to pass the distance test to count as reached.
    const bool wasReached = walker->GetCurrentReachedPoint() == this;
    if (!walker->GetCurrentReachedPoint()) walker->OnPointReached(this);
    // With the knight at x 1.00 and the point at x 1.03 on the same z, d is 0.03 and the point is
    // reached. At x 1.10 it is not, unless the walker already had it as its reached point.
    const bool reached = d < 0.05f || wasReached;
    const bool completed = IsCompleted();
    UI_MapCanvas* canvas = UI_MapCanvas::Get();
    if (canvas) canvas->EditBottomButtons(reached ? UI_MapCanvas::EButtonType::Enter : UI_MapCanvas::EButtonType::Run);
    Log::Info("<color=#54f05e>Point[" + name + "] clicked, type[" + ToString(pointType) + "] isReached:" +
              (reached ? "True" : "False") + " dist[" + F2(d) + "], isPointCompleted[" + (completed ? "True" : "False") +
              "]</color>");
    // Comes after the Enter or Run choice above and replaces it, so a completed point shows Map
    // whether or not the knight stands there.
    if (completed && canvas) canvas->EditBottomButtons(UI_MapCanvas::EButtonType::Map);
    // Null when there is no path to the point; the panels then show 00:00 and a cost of 0.
    std::shared_ptr<PathCalculationData> preview = walker->GeneratePath(PathPosition());
    const std::string timeLeft = preview ? preview->GetPathMoveTimeFormated() : "00:00";
    const std::string cost = std::to_string(preview ? preview->pathEnergyCost() : 0);
    switch (pointType) {
        case EPointType::Castle: {
            UI_CastlePanel* panel = canvas ? canvas->castlePanel.get() : UI_CastlePanel::get.get();
            if (!panel) break;
            panel->DrawData({timeLeft, cost});
            panel->SetRunButton(completed ? UI_MapBasePanel::EButtonType::Completed
                                : reached ? UI_MapBasePanel::EButtonType::Enter
                                          : UI_MapBasePanel::EButtonType::Run);
            // The hide action holds the path weakly, so an open panel does not keep an old preview
            // alive. If the path is already gone, its destructor has removed the dots and nothing
            // remains to clear.
            std::weak_ptr<PathCalculationData> weak = preview;
            panel->onHideAction = [weak] {
                if (auto p = weak.lock()) p->ClearVisibles();
            };
            // At a reached castle the panel's data and button are still updated, but this code
            // does not open it.
            if (!reached) {
                panel->Show();
                panel->DrawCastles(this);
            }
            break;
        }
        case EPointType::MainCastle: {
            UI_Panel* panel = canvas ? canvas->mainCastlePanel.get() : nullptr;
            if (!panel) break;
            if (!reached) panel->Show();
            panel->DrawData({timeLeft, cost});
            break;
        }
        case EPointType::ResourceItem: {
            UI_MapBasePanel* panel = nullptr;
            // The item panel is found by its object's name, and the first match ends the search. A
            // match that is not a UI_MapBasePanel is simply shown, without a button or actions.
            for (auto& p : UI_Panel::panels())
                if (UI_Panel* up = p.get(); up && up->gameObject()->name() == "ItemPanel") {
                    panel = dynamic_cast<UI_MapBasePanel*>(up);
                    if (!panel) up->Show();
                    break;
                }
            if (!panel) break;
            panel->Show();
            panel->SetRunButton(reached ? UI_MapBasePanel::EButtonType::Enter : UI_MapBasePanel::EButtonType::Run);
            // The actions run later, when a button is pressed, and by then the item, panel or
            // point may be destroyed. They capture references and test them on use instead of
            // keeping raw pointers.
            engine::Ref<ResourceItem> item(GetComponent<ResourceItem>());
            engine::Ref<UI_MapBasePanel> self(panel);
            engine::Ref<MinimapPoint> point(this);
            if (reached) {
                panel->CreateAction(
                    [item, self] {
                        if (ResourceItem* i = item.get()) i->TakeFromMap();
                        if (UI_MapBasePanel* p = self.get()) p->Hide();
                    },
                    [self] {
                        if (UI_MapBasePanel* p = self.get()) p->Hide();
                    });
            } else {
                // Shows the whole walk in minutes, rounded to nearest: a length of 2.5 at
                // multiplier 1 takes 7.5 minutes and shows 8.
                if (engine::Text* t = panel->runButtonText.get())
                    t->SetText(std::to_string(static_cast<int>(std::lround(preview ? preview->GetPathMoveTime(false) : 0))));
                panel->CreateAction(
                    [point, self] {
                        if (MapWalkController* w = MapWalkController::Get(); w && point) w->SetDestenation(point.get());
                        if (UI_MapBasePanel* p = self.get()) p->Hide();
                    },
                    [self] {
                        if (UI_MapBasePanel* p = self.get()) p->Hide();
                    });
            }
            break;
        }
        case EPointType::Dungeon:
        case EPointType::Unknown: break;
    }
}

void MinimapPoint::WalkToPoint() {
    Log::Info("On click");
    if (MapWalkData::isInPath()) return;
    if (MapWalkController* w = MapWalkController::Get()) w->SetDestenation(this);
}

// During a walk WalkToPoint returns early and sets no new destination, yet RunToCurPath is still
// called.
void MinimapPoint::RunToPoint() {
    WalkToPoint();
    if (MapWalkController* w = MapWalkController::Get()) w->RunToCurPath();
}

void MinimapPoint::CloseCurrentUI() {
    UI_MapCanvas* canvas = UI_MapCanvas::Get();
    if (!canvas) return;
    if (pointType == EPointType::MainCastle) {
        if (UI_Panel* p = canvas->mainCastlePanel.get()) p->Hide();
    } else if (pointType == EPointType::Castle) {
        if (UI_CastlePanel* p = canvas->castlePanel.get()) p->Hide();
    }
}

// Searches only points that have awakened. If two share an id, the one that awoke first wins, and
// points left at the default id all answer to -1.
MinimapPoint* MinimapPoint::GetByID(int32_t id) {
    for (auto& p : all())
        if (MinimapPoint* m = p.get(); m && m->pointID == id) return m;
    return nullptr;
}

// Only switches the object on or off; the state field is not updated, and NotInitialized does
// nothing.
void MinimapPoint::SetPointState(EPointState s) {
    if (s == EPointState::Invisible) gameObject()->SetActive(false);
    else if (s == EPointState::Visible) gameObject()->SetActive(true);
    else if (s == EPointState::Destructed) Log::Error("MinimapPoint.SetPointState: Destructed is not supported");
}
