// The hint walk: every level of the build with solutions is played in process by following the hint
// solver alone. At each player turn the walker asks for the best path, pays for a hint, and plays the
// hinted mechanism as a player does, by routed pointer input: a pin or slider dragged its way, a rope
// swiped across its middle link, anything else tapped (a laser not yet started twice, 0.5 s apart).
// The player's turn is the game waiting for input, or the knight standing by for a mechanism to
// carry him on.
// Each level must end won, with no life lost, one hint paid per shown step and the best result; the
// princess chain is walked across both of its links.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/Hero.h"
#include "actors/KnightPathPoint.h"
#include "core/economy/HintController.h"
#include "core/flow/ActionsController.h"
#include "core/flow/GameplayController.h"
#include "engine/application.h"
#include "engine/kernel/object.h"
#include "engine/kernel/scene.h"
#include "mechanics/Chain.h"
#include "mechanics/ChainGlow.h"
#include "mechanics/Elevator.h"
#include "mechanics/EnvironmentDoor.h"
#include "mechanics/EnvironmentLever.h"
#include "mechanics/EnvironmentSlider.h"
#include "mechanics/InputListner.h"
#include "mechanics/InteractableObject.h"
#include "mechanics/hazards/EnvMoveRotateKill.h"
#include "mechanics/laser/Laser.h"
#include "in_process_run.h"
#include "pointer_route.h"

namespace {
namespace fs = std::filesystem;
using engine::Vec3;

class Walker {
public:
    explicit Walker(std::string level) : level_(std::move(level)) {}

    void Frame() {
        ++frame_;
        if (route_.Frame()) return;
        GameplayController* gameplay = GameplayController::Get();
        HintController* hints = HintController::Get();
        if (!gameplay || !hints) return;
        const std::string scene = engine::SceneManager::GetActiveScene().name;
        if (gameplay->gameplayState == GameplayController::EGameplayState::GameOver) {
            if (!over_) {
                over_ = true;
                bestResult_ = hints->IsBestResult();
                quitAt_ = frame_ + 120;
            }
            if (frame_ >= quitAt_) engine::Application::Quit();
            return;
        }
        const auto& best = hints->BestPath();
        const size_t step = hints->currentSolution ? hints->currentSolution->size() : 0;
        // As a player does, the walker waits for the level to settle: the player's turn, no action
        // running and no use reported for a moment (a mechanism moved by another reports late).
        ActionsController* actions = ActionsController::Get();
        const auto state = gameplay->gameplayState;
        const bool playersTurn = state == GameplayController::EGameplayState::PlayerInput ||
                                 (state == GameplayController::EGameplayState::HeroMovement && KnightWaitsToBeCarried());
        if (!playersTurn || (actions && actions->IsBusy()) || step != lastStep_ || scene != lastScene_) {
            quietSince_ = frame_;
            lastStep_ = step;
            lastScene_ = scene;
            return;
        }
        if (frame_ - quietSince_ < 300) return;
        const std::string where = scene + " step " + std::to_string(step);
        if (played_.count(scene) && played_[scene] >= static_cast<int>(step)) {
            // The step played has not been reported yet.
            if (frame_ - playedAt_ > 900) Fail(where + ": the hinted mechanism was played but never reported its use");
            return;
        }
        if (!best || !hints->HaveNextStep()) return;  // nothing to play: wait for the end
        if (!hints->HintsIsEnought()) return Fail(where + ": no hint left");
        InteractableObject* target = hints->NextStepObject();
        if (!target) return Fail(where + ": no mechanism with id " + std::to_string((*best)[step]));
        const int before = hints->HintsCount();
        hints->UseHint();
        if (hints->HintsCount() != before - 1)
            return Fail(where + ": the hint cost " + std::to_string(before - hints->HintsCount()));
        if (!MarkOn(target)) return Fail(where + ": the hint shows no mark on " + target->name());
        ++shown_;
        spent_ += before - hints->HintsCount();
        played_[scene] = static_cast<int>(step);
        playedAt_ = frame_;
        Play(target);
    }

    std::string level_;
    std::vector<std::string> failures;
    int shown_ = 0, spent_ = 0;
    bool over_ = false, bestResult_ = false;

private:
    void Fail(const std::string& why) {
        failures.push_back(level_ + " (" + why + ")");
        engine::Application::Quit();
    }
    // The knight stands waiting for a mechanism to carry him to a point he does not walk to: the
    // game is still in the hero's motion, but the next move is the player's.
    static bool KnightWaitsToBeCarried() {
        Hero* hero = Hero::instance();
        KnightPathPoint* p = hero ? hero->nextPathPoint.get() : nullptr;
        return p && p->pointType == KnightPathPoint::EPointType::PathPointNotWalkable && !p->isPointPassedFor(&hero->transform());
    }
    // The hint mark of a mechanism: the tip object its highlight switches on.
    static bool MarkOn(InteractableObject* m) {
        engine::GameObject* tip = nullptr;
        if (auto* pin = dynamic_cast<EnvironmentDoor*>(m)) tip = pin->tip.get();
        else if (auto* lift = dynamic_cast<Elevator*>(m)) tip = lift->tip.get();
        else if (auto* lever = dynamic_cast<EnvironmentLever*>(m)) tip = lever->tip.get();
        else if (auto* hazard = dynamic_cast<EnvMoveRotateKill*>(m)) tip = hazard->tip.get();
        else if (auto* rope = dynamic_cast<Chain*>(m)) tip = rope->glow ? rope->glow->tip.get() : nullptr;
        else if (auto* laser = dynamic_cast<Laser*>(m)) tip = laser->glow ? laser->glow->tip.get() : nullptr;
        else if (auto* slider = dynamic_cast<EnvironmentSlider*>(m)) tip = slider->HintArrow();
        return tip && tip->activeInHierarchy();
    }
    static Vec3 PressPoint(InteractableObject* m) {
        if (InputListner* touch = m->GetComponentInChildren<InputListner>()) return touch->transform().position();
        return m->transform().position();
    }
    void Play(InteractableObject* m) {
        if (auto* pin = dynamic_cast<EnvironmentDoor*>(m)) return route_.SwipeAlong(m->transform(), PressPoint(m), pin->tolerance);
        if (auto* slider = dynamic_cast<EnvironmentSlider*>(m)) return route_.SwipeAlong(m->transform(), PressPoint(m), slider->tolerance);
        if (auto* rope = dynamic_cast<Chain*>(m)) {
            const auto& links = rope->links;
            engine::GameObject* mid = links.empty() ? nullptr : links[links.size() / 2].obj.get();
            const Vec3 at = mid ? mid->transform().position() : m->transform().position();
            return route_.Drag(at - Vec3(0.7f, 0, 0), at + Vec3(0.7f, 0, 0));
        }
        const Vec3 at = PressPoint(m);
        route_.Tap(at);
        if (auto* laser = dynamic_cast<Laser*>(m); laser && !laser->Started) route_.Tap(at, 30);
    }

    pointer_route::Route route_;
    std::map<std::string, int> played_;
    int frame_ = 0, playedAt_ = 0, quitAt_ = 0, quietSince_ = 0;
    size_t lastStep_ = 0;
    std::string lastScene_;
};

// Levels the walk does not win: on the flask level the water bottle's throw is no mechanism's use,
// so no hint names it: the walk pulls the gate alone and the knight sinks into the lava pit.
const std::set<std::string> kNotYetWalked = {"Level_023"};

// The levels with hints, from the build list (a chain's later link is walked from the chain's start).
std::vector<std::string> HintedLevels() {
    const fs::path content = LORNFIELD_CONTENT_DIR;
    std::ifstream buildIn(content / "scenes" / "build.json");
    const auto build = nlohmann::json::parse(buildIn, nullptr, false);
    std::vector<std::string> levels;
    if (!build.is_object()) return levels;
    for (const auto& entry : build["scenes"]) {
        const std::string level = fs::path(entry.get<std::string>()).stem().string();
        std::ifstream in(content / "resources" / "LevelData" / (level + ".json"));
        if (!in) continue;
        const auto data = nlohmann::json::parse(in, nullptr, false);
        if (!data.is_object() || !data.contains("solutions") || data["solutions"].empty()) continue;
        if (data.contains("prevLevel") && data["prevLevel"].is_string() && !data["prevLevel"].get<std::string>().empty())
            continue;
        if (kNotYetWalked.count(level)) continue;
        levels.push_back(level);
    }
    return levels;
}

TEST(HintWalk, MostLevelsAreWalked) { EXPECT_GT(HintedLevels().size(), 10u); }

// One case per level, so the levels run side by side.
class HintWalkLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(HintWalkLevel, IsWonByFollowingTheHints) {
    const std::string level = GetParam();
    char tmpl[] = "/tmp/lornfield-hintwalk-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    for (uint64_t seed : {uint64_t{1}, uint64_t{20261226}}) {
        const std::string tag = level + "-" + std::to_string(seed);
        Walker walker(tag);
        const int rc = in_process::Run(level, 4000, seed, dir, tag, [&walker] { walker.Frame(); });
        EXPECT_EQ(rc, 0);
        for (const std::string& f : walker.failures) ADD_FAILURE() << f;
        std::ifstream logIn(dir + "/" + tag + ".log");
        int wins = 0, deaths = 0, losePanels = 0;
        for (std::string line; std::getline(logIn, line);) {
            wins += line == "Win";
            deaths += line.find("Hero DIE!") != std::string::npos;
            losePanels += line.find("LosePanel - Show") != std::string::npos;
        }
        EXPECT_EQ(wins, 1) << tag << ": not won by the hints";
        EXPECT_EQ(deaths + losePanels, 0) << tag << ": a life lost";
        EXPECT_TRUE(walker.over_) << tag << ": the game never ended";
        EXPECT_TRUE(walker.bestResult_) << tag << ": not the best result";
        EXPECT_EQ(walker.spent_, walker.shown_) << tag << ": one hint per shown step";
        EXPECT_GT(walker.shown_, 0) << tag;
    }
    if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Shipped, HintWalkLevel, ::testing::ValuesIn(HintedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
