/*
 * Walks the knight along a navigation path to a map point, at walking or running speed.
 * SetDestenation builds the path and its dots, Update advances currentProgress from 0 to 1 and
 * places the knight from it, and OnPointReached ends the walk and tells the point. The path lives
 * in currentPathData while the walk lasts, and resultData keeps the last one built so that its
 * dots can be removed. MapWalkData stores the flag, destination, start, progress and speed, from
 * which Start resumes an unfinished walk; the order there matters, since SetDestenation resets
 * progress and speed.
 */
#include "meta/map/MapWalkController.h"

#include <cmath>

#include "core/economy/EnergyController.h"
#include "core/flow/EventsController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "meta/map/MapWalkData.h"
#include "meta/map/MinimapPoint.h"
#include "meta/map/UI_MapCanvas.h"

LF_REGISTER_COMPONENT(MapWalkController)
LF_REGISTER_METHOD(MapWalkController, WalkToCurSelectedPoint)
LF_REGISTER_METHOD(MapWalkController, RunToCurSelectedPoint)
LF_REGISTER_METHOD(MapWalkController, RunToCurPath)

using engine::Log;
using engine::Vec3;

void MapWalkController::Serialize(engine::Archive& ar) {
    ar("pathRenderer", pathRenderer);
    ar("target", target);
    ar("pathTolerance", pathTolerance);
    ar("headsUpMoveTimer", headsUpMoveTimer);
    ar("pointKnot", pointKnot);
    ar("pathVisualPointsFreq", pathVisualPointsFreq);
}

int32_t MapWalkController::currentPathMultiply() const { return MapWalkData::knightPathMultiply(); }

// The speed is kept in the path and in the stored data, 1 for walking and 100 for running. Update
// copies the stored value into the path, so setting just the path would not last.
void MapWalkController::setCurrentPathMultiply(int32_t m) {
    if (currentPathData) currentPathData->multiply = m;
    MapWalkData::setKnightPathMultiply(m);
}

bool MapWalkController::IsInPath() const { return MapWalkData::isInPath(); }
MinimapPoint* MapWalkController::GetCurrentReachedPoint() const { return currentReachedPoint.get(); }

void MapWalkController::SetDestenation(MinimapPoint* point) {
    if (!point) return;
    Log::Info("Set point ID: " + std::to_string(point->pointID) + " ");
    if (!point->pathPoint) {
        Log::Error("MinimapPoint " + point->gameObject()->name() + " has no pathPoint; no walk set");
        return;
    }
    // The ID is stored only once a walk is set, so a failed search does not replace the
    // destination of the walk under way.
    if (SetDestenation(point->PathPosition())) MapWalkData::setPathPointID(point->pointID);
}

bool MapWalkController::SetDestenation(Vec3 destination) {
    std::shared_ptr<PathCalculationData> path = GeneratePath(destination);
    if (!path) {
        // Without a path nothing is set: the stored walk flag would otherwise refuse every click.
        Log::Warning("No path to " + MapWalkData::F2(destination) + "; the walk is unchanged");
        return false;
    }
    if (engine::GameObject* t = target.get()) t->transform().SetPosition(destination);
    MapWalkData::setIsInPath(true);
    // Start rebuilds the path from this position, which makes the stored progress a share of the
    // same path.
    MapWalkData::setPathStartPosition(transform().position());
    currentReachedPoint.reset();
    setCurrentPathMultiply(1);
    currentProgress = 0;
    if (currentPathData && currentPathData != path) currentPathData->ClearVisibles();
    currentPathData = path;
    currentPathData->multiply = 1;
    if (engine::LineRenderer* r = pathRenderer.get()) r->SetEnabled(true);
    if (MinimapPoint* sel = MinimapPoint::curSelectedPoint.get()) sel->CloseCurrentUI();
    if (UI_MapCanvas* c = UI_MapCanvas::Get()) c->RefreshBottomButtons();
    return true;
}

void MapWalkController::WalkToCurSelectedPoint() {
    if (MinimapPoint* p = MinimapPoint::curSelectedPoint.get()) SetDestenation(p);
}

void MapWalkController::RunToCurSelectedPoint() {
    // A run under way is left alone. Otherwise the path is rebuilt from where the knight stands,
    // and RunToCurPath charges for it; with no point selected the present walk is turned into a
    // run.
    if (currentPathMultiply() != 1) return;
    if (MinimapPoint* p = MinimapPoint::curSelectedPoint.get()) {
        SetDestenation(p);
        const int32_t cost = currentPathData ? currentPathData->pathEnergyCost() : 0;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(cost));
        Log::Info(std::string("Run to path by energy: ") + buf);
    }
    RunToCurPath();
}

void MapWalkController::RunToCurPath() {
    // A multiply other than 1 means this path is already paid for, so a second press costs
    // nothing.
    if (currentPathMultiply() != 1 || !currentPathData) return;
    currentPathData->multiply = 1;
    currentPathData->progress = currentProgress;
    const int32_t cost = currentPathData->pathEnergyCost();
    const int32_t balance = EnergyController::currentEnergyCount();
    if (cost > balance) {
        // Running is refused rather than letting the balance go below zero; the refill panel opens.
        Log::Warning("Not enough energy to run: need " + std::to_string(cost) + ", have " + std::to_string(balance));
        if (UI_MapCanvas* c = UI_MapCanvas::Get()) c->OpenEnergyPanel();
        return;
    }
    EnergyController::SpendEnergy(cost);
    setCurrentPathMultiply(100);
}

// Searches from the knight's present position, so the knight must be placed before the call. The
// previous dots go only after the search succeeds, so a failed one leaves the present walk's dots
// on the map.
std::shared_ptr<PathCalculationData> MapWalkController::GeneratePath(Vec3 destination) {
    engine::NavMeshPath nav;
    if (!engine::NavMesh::CalculatePath(transform().position(), destination, engine::NavMesh::AllAreas, nav))
        return nullptr;
    Log::Info("Path calculated OK! to: " + MapWalkData::F2(destination));
    if (resultData) resultData->ClearVisibles();
    std::shared_ptr<PathCalculationData> data = BuildPathData(nav);
    if (data) resultData = data;
    return data;
}

std::shared_ptr<PathCalculationData> MapWalkController::BuildPathData(const engine::NavMeshPath& nav) {
    if (nav.corners.empty()) return nullptr;
    auto data = std::make_shared<PathCalculationData>();
    data->path = nav;
    data->multiply = 1;
    float length = 0;
    // Corners (0,0,0), (3,0,0) and (3,0,4) give edges 3 and 4 and a length of 7; a single corner
    // gives no edge and length 0.
    for (size_t i = 0; i + 1 < nav.corners.size(); ++i) {
        const float e = Vec3::Distance(nav.corners[i], nav.corners[i + 1]);
        data->edgesLengths.push_back(e);
        length += e;
    }
    data->pathLength = length;
    Log::Info("Data edge size: " + std::to_string(data->edgesLengths.size()) + " should be: " +
              std::to_string(nav.corners.size() - 1) + " length:" + std::to_string(length));
    PlaceDots(*data);
    return data;
}

void MapWalkController::PlaceDots(PathCalculationData& data) {
    data.pathVisualPoints.clear();
    data.pathPointProgress.clear();
    // Length times frequency, cut to a whole number. Length 3 at frequency 2 gives 6 dots at 0,
    // 1/6 and so on up to 5/6, and the one added after the loop makes 7. A frequency of 0 or less
    // leaves only the end dot.
    const int n = pathVisualPointsFreq > 0 ? static_cast<int>(data.pathLength / (1.0f / pathVisualPointsFreq)) : 0;
    for (int i = 0; i < n; ++i) {
        const float p = static_cast<float>(i) / static_cast<float>(n);
        data.pathVisualPoints.push_back(data.GetPathPointByProgress(p));
        data.pathPointProgress.push_back(p);
    }
    data.pathVisualPoints.push_back(data.GetPathPointByProgress(1.0));
    data.pathPointProgress.push_back(1.0f);
    data.ClearVisibles();
    engine::GameObject* knot = pointKnot.get();
    if (!knot) return;
    int sinceBig = 0;
    for (size_t i = 0; i < data.pathVisualPoints.size(); ++i) {
        engine::GameObject* dot =
            engine::Instantiate(knot, data.pathVisualPoints[i], knot->transform().rotation(), nullptr);
        dot->SetActive(true);
        ++sinceBig;
        const bool last = i + 1 == data.pathVisualPoints.size();
        // Each fifth dot and the last are enlarged; of 7 dots those are the 5th and the 7th.
        if (sinceBig == 5 || last) {
            dot->transform().SetLocalScale(knot->transform().localScale() * 1.9f);
            sinceBig = 0;
        }
        // Knots follow the order of pathPointProgress, which Update needs to hide a dot by its
        // index.
        data.pathKnots.emplace_back(dot);
    }
}

void MapWalkController::OnPointReached(MinimapPoint* point) {
    if (!point) return;
    currentReachedPoint = point;
    // Ends the walk before the point is told, so its handlers already find the stored walk flag
    // cleared.
    ClearCurrentPath();
    point->OnPointClicked();
    point->OnPointReached();
    MapWalkData::setKnightMapPosition(transform().position());
    if (point->pointType == MinimapPoint::EPointType::ResourceItem) {
        currentReachedPoint.reset();
        MinimapPoint::curSelectedPoint.reset();
    }
    if (UI_MapCanvas* c = UI_MapCanvas::Get()) c->RefreshBottomButtons();
}

void MapWalkController::ClearCurrentPath() {
    // Drops only the reference; the dots stay until ClearVisibles is called, which Update does
    // through its own copy.
    currentPathData.reset();
    if (engine::LineRenderer* r = pathRenderer.get()) r->SetEnabled(false);
    setCurrentPathMultiply(1);
    MapWalkData::setIsInPath(false);
}

void MapWalkController::LocateAlongPath(const PathCalculationData* path) {
    if (!path) return;
    transform().SetPosition(path->GetPathPointByProgress(currentProgress));
}

void MapWalkController::CalculateCurrentReachedPoint() {
    // The first point nearer than 0.1 in list order is taken and gets the same two calls as after
    // a walk. With none near, currentReachedPoint keeps its value.
    for (auto& ref : MinimapPoint::all()) {
        MinimapPoint* p = ref.get();
        if (!p) {
            Log::Info("point is null");
            continue;
        }
        const Vec3 at = p->PathPosition();
        if (Vec3::Distance(at, transform().position()) < 0.1f) {
            currentReachedPoint = p;
            Log::Info("Current reached point: [" + p->gameObject()->name() + "]");
            p->OnPointClicked();
            p->OnPointReached();
            return;
        }
    }
}

void MapWalkController::OnGameStart() {
    Log::Info("On Game start");
    CalculateCurrentReachedPoint();
}

void MapWalkController::Start() {
    if (auto stored = MapWalkData::knightMapPosition(); stored && !(*stored == Vec3{}))
        transform().SetPosition(*stored);
    if (MapWalkData::isInPath()) {
        const int32_t id = MapWalkData::pathPointID();
        MinimapPoint* point = MinimapPoint::GetByID(id);
        if (!point || !point->pathPoint) {
            // The stored destination is gone from the map: the walk is dropped, the knight stays.
            Log::Error("MapWalkController: stored walk to point " + std::to_string(id) + " found no such point; walk dropped");
            MapWalkData::setIsInPath(false);
            MapWalkData::setKnightPathMultiply(1);
        } else {
            // Read before SetDestenation, which stores 1.
            const int32_t multiply = MapWalkData::knightPathMultiply();
            const Vec3 dest = point->PathPosition();
            Log::Info("Continue destenation from saves: " + MapWalkData::F2(dest) + " pointID: " + std::to_string(id));
            // Back to the start of the walk, since progress 0.4 means 40 percent of the whole
            // path; from the place reached it would be 40 percent of the rest.
            if (auto start = MapWalkData::pathStartPosition()) transform().SetPosition(*start);
            MinimapPoint::curSelectedPoint = point;
            if (SetDestenation(dest)) {
                // Set after SetDestenation, which puts progress to 0; Update then moves the knight
                // to the matching place.
                currentProgress = MapWalkData::progress();
                if (currentPathData) currentPathData->progress = currentProgress;
                // A run paid for before leaving goes on running.
                if (multiply != 1) setCurrentPathMultiply(multiply);
            } else {
                MapWalkData::setIsInPath(false);
            }
        }
    }
    if (UI_MapCanvas* c = UI_MapCanvas::Get()) c->RefreshBottomButtons();
    Log::Info("Energy: " + std::to_string(MapWalkData::energyCount()));
    gameStart_ = EventsController::OnGameStart.Add([this] { OnGameStart(); });
    subscribed_ = true;
}

void MapWalkController::Update() {
    // 1. The path line through the corners, under the dots.
    if (engine::LineRenderer* r = pathRenderer.get()) {
        if (currentPathData) {
            r->SetPositions(currentPathData->path.corners);
            if (!r->enabled()) r->SetEnabled(true);
        }
    }
    debug_multiply = static_cast<float>(currentPathMultiply());
    // 2. The knight at the last frame's progress.
    LocateAlongPath(currentPathData.get());
    // 3. The walk step.
    if (currentPathData) {
        // A move time of 20 s and a frame of 0.05 s add 0.0025, so the walk takes 400 such frames.
        // A time of zero, which would divide by zero, arrives at once.
        const float total = currentPathData->GetPathMoveTime(true);
        if (total > 0) currentProgress += (1.0 / total) * engine::Time::deltaTime;
        else currentProgress = 1;
        currentPathData->progress = currentProgress;
        currentPathData->multiply = currentPathMultiply();
        if (currentProgress >= 1) {
            MinimapPoint* dest = MinimapPoint::curSelectedPoint.get();
            Log::Info("<color=#54f05e>[DONE] Path to [" + (dest ? dest->gameObject()->name() : std::string()) + "]</color>");
            setCurrentPathMultiply(1);
            MapWalkData::setKnightMapPosition(transform().position());
            // OnPointReached drops currentPathData, so this copy keeps the path alive for its dots
            // to be removed.
            std::shared_ptr<PathCalculationData> done = currentPathData;
            OnPointReached(dest);
            // OnPointReached ignores a null point, and without this the arrival would repeat each
            // frame.
            if (!dest) ClearCurrentPath();
            if (done) done->ClearVisibles();
        }
    }
    // 4. Labels.
    engine::TextMesh* label = headsUpMoveTimer.get();
    // Tested again, because an arrival above normally has dropped the path; the label then goes
    // off in the same frame.
    if (currentPathData) {
        const std::string left = currentPathData->GetPathMoveTimeFormated();
        if (UI_MapCanvas* c = UI_MapCanvas::Get()) {
            c->SetWalkTimeRemaing(left);
            c->SetRunEnergyCost(currentPathData->pathEnergyCost());
        }
        if (label) {
            label->gameObject()->SetActive(true);
            label->text = left;
        }
    } else if (label) {
        label->text = "0:00";
        label->gameObject()->SetActive(false);
    }
    // 5. Dots the knight has passed are hidden.
    if (currentPathData) {
        auto& knots = currentPathData->pathKnots;
        for (size_t i = 0; i < knots.size() && i < currentPathData->pathPointProgress.size(); ++i) {
            // Strictly less: at progress 0.5 the dot at 0.5 is already hidden, and the start dot
            // at 0 is hidden from the first frame.
            isPointVisible = currentProgress < currentPathData->pathPointProgress[i];
            if (engine::GameObject* k = knots[i].get()) k->SetActive(isPointVisible);
        }
    }
}

void MapWalkController::OnDestroy() {
    MapWalkData::setProgress(static_cast<float>(currentProgress));
    MapWalkData::setKnightMapPosition(transform().position());
    if (subscribed_) EventsController::OnGameStart.Remove(gameStart_);
    subscribed_ = false;
    if (currentPathData) currentPathData->ClearVisibles();
    // After an arrival currentPathData is empty while resultData still holds the last path built,
    // so both are cleared.
    if (resultData) resultData->ClearVisibles();
}
