// The knight's walk on the world map: path costs and labels, walking and running, arrival, the
// stored walk across leaving the map, and the mended failure cases.
#include <cmath>

#include "core/flow/EventsController.h"
#include "map_fixture.h"
#include "meta/map/MapWalkData.h"
#include "meta/map/PathCalculationData.h"

using namespace engine;
using map_fixture::MapTest;
using T = MinimapPoint::EPointType;

namespace {

// The rows fix a walking time of 180 s per unit of length and a price of 9 energy per unit, so a
// path of 10 takes 1800 s and costs 90. GetPathMoveTime(true) keeps the time of the full path
// whatever the progress, while the cost and the label count what is left: at progress 0.5 they
// drop to 45 energy and about 15 minutes.
TEST(MapPathData, TimesCostsAndLabels) {
    struct Row {
        float length;
        double progress;
        int multiply;
        float moveSecs;
        int cost;
        const char* label;
    };
    // The multiplier divides the time, so 1800 s at 100 becomes 18 s. Costs lose their fraction:
    // 125.5 s is worth 6.275 energy and costs 6, 59.5 s is worth 2.975 and costs 2. The label
    // splits off whole minutes first and then adds one to the whole seconds left, which is why
    // 125.5 s reads 02:06, 60.5 s reads 01:01 and an empty path reads 00:01.
    const Row rows[] = {
        {10, 0, 1, 1800, 90, "30:01"},
        {10, 0.5, 1, 1800, 45, "15:01"},
        {10, 0.5, 100, 18, 0, "00:10"},  // the rest takes 9 s running
        {125.5f / 180, 0, 1, 125.5f, 6, "02:06"},
        {59.5f / 180, 0, 1, 59.5f, 2, "00:60"},
        {60.5f / 180, 0, 1, 60.5f, 3, "01:01"},
        {0, 0, 1, 0, 0, "00:01"},
    };
    for (const Row& r : rows) {
        PathCalculationData d;
        d.pathLength = r.length;
        d.progress = r.progress;
        d.multiply = r.multiply;
        EXPECT_NEAR(d.GetPathMoveTime(true), r.moveSecs, 1e-2f) << r.label;
        EXPECT_EQ(d.pathEnergyCost(), r.cost) << r.label;
        EXPECT_EQ(d.GetPathMoveTimeFormated(), r.label) << r.length << " " << r.progress;
    }
    PathCalculationData run;
    run.pathLength = 10;
    run.progress = 0.5;
    run.multiply = 100;
    // The result is in minutes, hence the factor of 60: the remaining 5 units take 900 s on foot
    // and 9 s at a multiplier of 100, which is 0.15 minutes.
    EXPECT_NEAR(run.GetRemaingSecs() * 60, 9.0f, 1e-3f);
}

// Progress is a share of the whole length, not of the corner count. At 0.7 the point lies 7 units
// along: 4 use up the first edge and the other 3 lead to z = 3 on the second. Values below 0 or
// above 1 stay at the first or last corner.
TEST(MapPathData, PositionAlongTheCorners) {
    PathCalculationData d;
    d.path.corners = {{0, 0, 0}, {4, 0, 0}, {4, 0, 6}};
    // One length per pair of neighbouring corners, with pathLength as their sum. No path is
    // generated here, so these must be changed together with the corners.
    d.edgesLengths = {4, 6};
    d.pathLength = 10;
    struct Row {
        double p;
        Vec3 at;
    };
    const Row rows[] = {{-1, {0, 0, 0}}, {0, {0, 0, 0}}, {0.2, {2, 0, 0}}, {0.4, {4, 0, 0}},
                        {0.7, {4, 0, 3}}, {1, {4, 0, 6}}, {2, {4, 0, 6}}};
    for (const Row& r : rows) {
        const Vec3 v = d.GetPathPointByProgress(r.p);
        EXPECT_NEAR(v.x, r.at.x, 1e-4f) << r.p;
        EXPECT_NEAR(v.z, r.at.z, 1e-4f) << r.p;
    }
}

TEST_F(MapTest, WalkToAFarCastleArrivesAndMakesItTheReachedPoint) {
    BuildMap();
    auto* castle = Point("Castle_1", T::Castle, {10, 0, 0}, 1, {"Level_001"}, {5});
    PointerEventData click;
    castle->OnPointerClick(click);
    EXPECT_TRUE(Logged("Click on point: Castle_1"));
    // No point was reached yet: the first click makes this one reached without a walk.
    EXPECT_EQ(walker->GetCurrentReachedPoint(), castle);
    auto* other = Point("Castle_2", T::Castle, {4, 0, 0.5f}, 2, {"Level_004"}, {8});
    // Forgetting the reached point forces a fresh search by position. The knight is still at the
    // origin, away from both castles, so the search has to come back empty.
    walker->currentReachedPoint.reset();
    walker->CalculateCurrentReachedPoint();  // the knight stands at no point
    EXPECT_EQ(walker->GetCurrentReachedPoint(), nullptr);
    walker->currentReachedPoint = castle;  // as if it stood there; it is at the origin
    other->OnPointerClick(click);
    UI_CastlePanel* panel = canvas->castlePanel.get();
    EXPECT_TRUE(Open(panel));
    const float length = std::hypot(4.0f, 0.5f);
    // The panel shows the walk's price without its fraction: the length is about 4.03, so 9 times
    // that is 36.28 and the text is 36.
    EXPECT_EQ(panel->textDatas[1]->text, std::to_string(static_cast<int>(9 * length)));
    EXPECT_EQ(panel->castles.size(), 1u);
    EXPECT_TRUE(Active(canvas->runButton));
    EXPECT_TRUE(Active(panel->runButtons));
    const size_t preview = walker->resultData->pathKnots.size();
    // One dot per 0.2 units plus one more: 4.03 / 0.2 is 20.16, cut to 20, which makes 21 dots.
    EXPECT_EQ(preview, static_cast<size_t>(length / 0.2f) + 1);

    walker->WalkToCurSelectedPoint();
    EXPECT_TRUE(MapWalkData::isInPath());
    EXPECT_FALSE(Open(panel));
    EXPECT_TRUE(Active(canvas->runButton));
    // At 180 s per unit the walk lasts about 726 s, or some 2900 frames of 0.25 s, so the limit of
    // 4000 leaves room. Lengthening the path means raising the limit too.
    ASSERT_TRUE(WalkUntilArrived(0.25f, 4000));
    EXPECT_TRUE(Logged("<color=#54f05e>[DONE] Path to [Castle_2]</color>"));
    EXPECT_EQ(walker->GetCurrentReachedPoint(), other);
    EXPECT_FALSE(MapWalkData::isInPath());
    EXPECT_LT(Vec3::Distance(walker->transform().position(), other->PathPosition()), 0.1f);
    EXPECT_TRUE(Active(canvas->enterButton));
    EXPECT_EQ(walker->currentPathMultiply(), 1);
}

// A run is paid in full when it starts: 10 units cost 90 of the 100 energy. RunToCurSelectedPoint
// both sets out towards the selected point and speeds the walk up, so no separate call to walk is
// needed first.
TEST_F(MapTest, RunningPaysTheRestOfTheWayOnce) {
    BuildMap();
    auto* home = Point("Home", T::MainCastle, {0, 0, 0}, 1);
    auto* far = Point("Far", T::Castle, {10, 0, 0}, 2, {"Level_001"}, {5});
    walker->CalculateCurrentReachedPoint();
    EXPECT_EQ(walker->GetCurrentReachedPoint(), home);
    SetEnergy(100);
    MinimapPoint::curSelectedPoint = far;
    walker->RunToCurSelectedPoint();
    EXPECT_TRUE(Logged("Run to path by energy: 90.00"));
    EXPECT_EQ(Energy(), 10);
    EXPECT_EQ(walker->currentPathMultiply(), 100);
    walker->RunToCurSelectedPoint();  // already running: nothing more
    walker->RunToCurPath();
    EXPECT_EQ(Energy(), 10);
    // 18 s in frames of 0.25 s are 72 frames, which fits in 80. At walking pace the same way would
    // need 7200, so this also proves that the run took effect.
    ASSERT_TRUE(WalkUntilArrived(0.25f, 80));  // 18 s of running
    EXPECT_EQ(walker->GetCurrentReachedPoint(), far);
}

// The run would cost 90 and the balance is 20. Nothing is taken in part: the energy stays at 20
// and the multiplier at 1.
TEST_F(MapTest, RunCostingMoreThanTheBalanceIsRefusedAndOpensTheEnergyPanel) {
    BuildMap();
    auto* far = Point("Far", T::Castle, {10, 0, 0}, 2, {"Level_001"}, {5});
    SetEnergy(20);
    MinimapPoint::curSelectedPoint = far;
    walker->RunToCurSelectedPoint();
    EXPECT_EQ(Energy(), 20);
    EXPECT_EQ(walker->currentPathMultiply(), 1);
    EXPECT_TRUE(Open(canvas->byEnergyPanel.get()));
    EXPECT_TRUE(MapWalkData::isInPath()) << "the walk itself goes on";
}

// A failed path search must leave neither the stored in-path flag nor currentPathData behind,
// since a flag left on would make later clicks be skipped as if a walk were under way.
TEST_F(MapTest, DestinationWithoutPathChangesNothing) {
    BuildMap();
    auto* island = Point("Island", T::Castle, {21, 0, 0}, 3, {"Level_001"}, {5});
    MinimapPoint::curSelectedPoint = island;
    walker->WalkToCurSelectedPoint();
    EXPECT_FALSE(MapWalkData::isInPath());
    EXPECT_EQ(walker->currentPathData, nullptr);
    EXPECT_TRUE(Logged("; the walk is unchanged"));
    // Clicks are still taken.
    auto* near = Point("Near", T::Castle, {3, 0, 0}, 4, {"Level_002"}, {6});
    PointerEventData click;
    near->OnPointerClick(click);
    // This has to be checked before the second click below, which is the one expected to write
    // that message. The first click comes while no walk is running and is accepted.
    EXPECT_FALSE(Logged("controller in path already"));
    walker->WalkToCurSelectedPoint();
    EXPECT_TRUE(MapWalkData::isInPath());
    near->OnPointClicked();
    EXPECT_TRUE(Logged("Skip click on point Near , controller in path already"));
}

// The walker is destroyed in the middle of a run and a new one is made on the same map. Progress,
// destination and running speed have to come back from MapWalkData, and the 90 energy paid at the
// start must cover the rest of the way.
TEST_F(MapTest, LeavingMidRunResumesRunningAtTheStoredProgress) {
    BuildMap();
    auto* far = Point("Far", T::Castle, {10, 0, 0}, 7, {"Level_001"}, {5});
    SetEnergy(100);
    MinimapPoint::curSelectedPoint = far;
    walker->RunToCurSelectedPoint();
    // 32 frames of 0.25 s give 8 s, about 0.44 of the way, well inside the bounds checked next.
    Steps(32, 0.25f);  // 8 of 18 s
    const double progress = walker->currentProgress;
    ASSERT_GT(progress, 0.3);
    ASSERT_LT(progress, 0.6);
    Object::DestroyImmediate(walker->gameObject());
    EXPECT_NEAR(MapWalkData::progress(), progress, 1e-6);
    // With the selection cleared, the new walker can find its destination only through the stored
    // walk.
    MinimapPoint::curSelectedPoint.reset();
    MakeWalker();
    Step();
    EXPECT_TRUE(Logged("Continue destenation from saves: (10.00, 0.00, 0.00) pointID: 7"));
    EXPECT_EQ(walker->currentPathMultiply(), 100);
    // The one frame after the restart lasts 1/60 s of an 18 s run, so progress may grow by about
    // 0.0009.
    EXPECT_NEAR(walker->currentProgress, progress + 1.0 / 60 / 18, 1e-3);
    EXPECT_EQ(Energy(), 10) << "nothing is paid again";
    EXPECT_NEAR(walker->transform().position().x, 10 * progress, 0.05);
}

// The stored walk is written before BuildMap because it is picked up while the map is being built.
// Point 42 does not exist, so the walk is cancelled, yet the stored knight position is still used
// and puts him at x = 2.
TEST_F(MapTest, StoredWalkToAMissingPointIsDropped) {
    MapWalkData::setIsInPath(true);
    MapWalkData::setPathPointID(42);
    MapWalkData::setKnightMapPosition({2, 0, 0});
    BuildMap();
    EXPECT_TRUE(Logged("found no such point; walk dropped"));
    EXPECT_FALSE(MapWalkData::isInPath());
    EXPECT_NEAR(walker->transform().position().x, 2, 1e-4f);
}

TEST_F(MapTest, DotsAlongThePathEveryFifthEnlarged) {
    BuildMap();
    // The dots are compared by absolute scale, so the template is set to 1 first; an enlarged dot
    // then measures 1.9.
    dot->transform().SetLocalScale({1, 1, 1});
    auto short_ = walker->GeneratePath({0.1f, 0, 0});
    ASSERT_NE(short_, nullptr);
    // 0.1 / 0.2 is cut to 0 and one is added, so even a path shorter than the spacing gets a dot.
    ASSERT_EQ(short_->pathKnots.size(), 1u);
    EXPECT_NEAR(short_->pathKnots[0]->transform().localScale().x, 1.9f, 1e-4f);
    auto one = walker->GeneratePath({1.0f, 0, 0});
    ASSERT_EQ(one->pathKnots.size(), 6u);
    EXPECT_TRUE(short_->pathKnots.empty()) << "the older preview's dots are gone";
    // Index 4 is the fifth dot and index 5 is the last one, which is enlarged whatever its number.
    // That is also why the single dot above is large.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(one->pathKnots[i]->transform().localScale().x, (i == 4 || i == 5) ? 1.9f : 1.0f, 1e-4f) << i;
    // A destination where the knight stands: reached in the first frame, free to run.
    auto* here = Point("Here", T::Castle, {0, 0, 0}, 9, {"Level_001"}, {5});
    MinimapPoint::curSelectedPoint = here;
    walker->WalkToCurSelectedPoint();
    EXPECT_EQ(walker->currentPathData->pathEnergyCost(), 0);
    Step();
    EXPECT_EQ(walker->GetCurrentReachedPoint(), here);
}

TEST_F(MapTest, ClicksDecideTheBottomButtonAndPanels) {
    BuildMap();
    auto* home = Point("Home", T::MainCastle, {0, 0, 0}, 1);
    auto* castle = Point("Castle", T::Castle, {6, 0, 0}, 2, {"Level_001", "Level_002"}, {5, 6});
    auto* done = Point("Done", T::Castle, {8, 0, 0}, 3, {"Level_003"}, {7});
    auto* dungeon = Point("Dungeon", T::Dungeon, {9, 0, 0}, 4, {"Level_004"}, {8});
    walker->CalculateCurrentReachedPoint();
    ASSERT_EQ(walker->GetCurrentReachedPoint(), home);
    Prefs::SetInt("Level_003_complete", 1);
    PointerEventData click;
    struct Row {
        MinimapPoint* point;
        // A pointer to a member of UI_MapCanvas, so each row can name the button it expects and
        // the loop reads it from the live canvas.
        engine::Ref<GameObject> UI_MapCanvas::*bottom;
        bool castlePanelOpen;
    };
    const Row rows[] = {
        {home, &UI_MapCanvas::enterButton, false},
        {castle, &UI_MapCanvas::runButton, true},
        {done, &UI_MapCanvas::mapButton, true},
        {dungeon, &UI_MapCanvas::runButton, false},
    };
    for (const Row& r : rows) {
        // The panel is closed before each click. Otherwise the one opened by the Done row would
        // still be open for the dungeon, which must not open it.
        canvas->castlePanel->gameObject()->SetActive(false);
        r.point->OnPointerClick(click);
        EXPECT_TRUE(Active(canvas->*r.bottom)) << r.point->gameObject()->name();
        EXPECT_EQ(Open(canvas->castlePanel.get()), r.castlePanelOpen) << r.point->gameObject()->name();
        EXPECT_EQ(MinimapPoint::curSelectedPoint.get(), r.point);
    }
    EXPECT_TRUE(Logged("CastlePanel set button: Completed"));
    EXPECT_TRUE(Logged("Point[Home] clicked, type[MainCastle] isReached:True"));
    EXPECT_FALSE(home->IsCompleted()) << "a main castle never counts as completed";
    // Closing the castle panel removes the preview dots.
    castle->OnPointerClick(click);
    ASSERT_FALSE(walker->resultData->pathKnots.empty());
    canvas->castlePanel->Hide();
    EXPECT_TRUE(walker->resultData->pathKnots.empty());
}

// Level names and build indexes are paired by position. With Level_001 marked complete the second
// pair is taken, so Level_002 is loaded by index 6.
TEST_F(MapTest, PlayCurrentLocationStartsTheFirstUncompletedLevel) {
    BuildMap();
    auto* castle = Point("Castle", T::Castle, {0, 0, 0}, 2, {"Level_001", "Level_002"}, {5, 6});
    auto* locations = GameObject::Create("Locations")->AddComponent<MapLocationsController>();
    walker->CalculateCurrentReachedPoint();
    ASSERT_EQ(walker->GetCurrentReachedPoint(), castle);
    Prefs::SetInt("Level_001_complete", 1);
    locations->PlayCurrentLocation();
    EXPECT_TRUE(Logged("Play current location: Level_002"));
    EXPECT_TRUE(Logged("----LoadLevel 6 from map location"));
    EXPECT_EQ(MapLocationsController::currentLocationData().curSceneIndex, 6);
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "Level_002");
    // Winning it marks it completed on the map.
    EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::PLAYER_GET_GOLD, Core::EGameEvent::Win);
    EXPECT_TRUE(Prefs::GetInt("Level_002_complete") == 1);
}

// The point lists index 13 for Level_009, and the main castle must pass over it and load 4.
TEST_F(MapTest, MainCastleAlwaysLoadsBuildIndexFour) {
    BuildMap();
    auto* home = Point("Home", T::MainCastle, {0, 0, 0}, 1, {"Level_009"}, {13});
    auto* locations = GameObject::Create("Locations")->AddComponent<MapLocationsController>();
    walker->CalculateCurrentReachedPoint();
    ASSERT_EQ(walker->GetCurrentReachedPoint(), home);
    locations->PlayCurrentLocation();
    EXPECT_TRUE(Logged("----LoadLevel 4 from map location"));
}

TEST_F(MapTest, BadPointDataIsLoggedNotFatal) {
    BuildMap();
    auto* go = GameObject::Create("NoPath");
    go->AddComponent<MinimapPoint>();
    EXPECT_TRUE(Logged("MinimapPoint NoPath has no pathPoint"));
    auto* odd = Point("Odd", T::Castle, {3, 0, 0}, 5, {"Level_001", "Level_002"}, {5});
    EXPECT_TRUE(Logged("Odd: 2 levels but 1 build indexes"));
    Prefs::SetInt("Level_001_complete", 1);
    auto* locations = GameObject::Create("Locations")->AddComponent<MapLocationsController>();
    // The knight is not at this point, so it is made the reached one by hand. Level_001 is
    // complete, which leaves Level_002 at position 1 of an index list that holds one entry; play
    // must then stop before loading.
    walker->currentReachedPoint = odd;
    locations->PlayCurrentLocation();
    EXPECT_TRUE(Logged("has no build index for Level_002"));
    EXPECT_FALSE(Logged("from map location"));
}

}  // namespace
