// A new player's first levels, in process from the boot scene on a fresh data folder: the levels
// before the hint tutorial's show no frog; on its level the frog points at the hint button at the
// start, a tap on the hint button (through the pointer routing) marks the slider's way with an
// arrow and ends the tutorial, and the next level shows it no more. Levels are won by the
// developer's win, and left by the result screen's NEXT LEVEL, tapped.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/flow/GameplayController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/object.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/world.h"
#include "engine/render/renderer.h"
#include "engine/widgets/rect_transform.h"
#include "mechanics/EnvironmentSlider.h"
#include "ui/TutorController.h"
#include "ui/hud/UI_GameCanvas.h"
#include "ui/panels/UI_Panel.h"
#include "ui/result/RewardTaker.h"

namespace {
namespace fs = std::filesystem;

engine::GameObject* Find(engine::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    std::vector<engine::Transform*> stack{&root->transform()};
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject()->name() == name) return t->gameObject();
        for (engine::Transform* c : t->children()) stack.push_back(c);
    }
    return nullptr;
}

engine::Vec2 Centre(engine::GameObject* widget) { return widget->GetComponent<engine::RectTransform>()->screenRect().Center(); }

// Plays the first levels as a new player and notes what the hint tutorial did on each.
class FirstLevels {
public:
    struct Seen {
        std::string level;
        bool frogAtStart = false;
        bool pointsAtHintButton = false;
        bool endedByTheHint = false;
        bool sliderMarked = false;
    };

    void Frame() {
        ++frame_;
        if (pressAt_ >= 0) {
            // A tap: down this frame, up three frames later.
            if (frame_ == pressAt_) engine::Input::InjectPointerDown(tapAt_);
            if (frame_ == pressAt_ + 3) {
                engine::Input::InjectPointerUp(tapAt_);
                pressAt_ = -1;
            }
            return;
        }
        const std::string scene = engine::SceneManager::GetActiveScene().name;
        if (scene.rfind("Level_0", 0) != 0) return;
        UI_GameCanvas* hud = UI_GameCanvas::Get();
        GameplayController* gameplay = GameplayController::Get();
        if (!hud || !gameplay) return;
        if (seen.empty() || seen.back().level != scene) {
            if (seen.size() == 4) {
                engine::Application::Quit();
                return;
            }
            seen.push_back({scene});
            since_ = frame_;
            stage_ = 0;
        }
        Seen& now = seen.back();
        engine::GameObject* frog = Find(hud->gameObject(), "FrogPanel");
        if (!frog) return;
        const int t = frame_ - since_;
        if (stage_ == 0 && t > 300) {  // past the start countdown
            now.frogAtStart = frog->activeInHierarchy();
            if (now.frogAtStart) {
                const engine::Rect pointer = Find(frog, "Pointer")->GetComponent<engine::RectTransform>()->screenRect();
                const engine::Rect button = Find(hud->gameObject(), "HintButton")->GetComponent<engine::RectTransform>()->screenRect();
                // Right above the button, pointing down at it.
                now.pointsAtHintButton = pointer.Center().x > button.x && pointer.Center().x < button.x + button.width &&
                                         pointer.y >= button.y + button.height - 4 && pointer.y < button.y + button.height + 60;
                if (scene == "Level_003") engine::Renderer::Get().SavePng("screenshots/hint_tutorial.png");
                Tap(Centre(Find(hud->gameObject(), "HintButton")));
                stage_ = 1;
                return;
            }
            stage_ = 2;
        }
        if (stage_ == 1 && t > 360) {
            now.endedByTheHint = !frog->activeInHierarchy() && Tutor()->GetSTATE(TutorController::TYPE::Hint) ==
                                                                    TutorController::STATE::Done;
            for (EnvironmentSlider* s : engine::World::FindObjectsOfType<EnvironmentSlider>())
                if (s->HintArrow() && s->HintArrow()->activeInHierarchy()) now.sliderMarked = true;
            if (scene == "Level_003") engine::Renderer::Get().SavePng("screenshots/hint_tutorial_used.png");
            stage_ = 2;
        }
        if (stage_ == 2) {
            hud->Dev_WinEvent();
            stage_ = 3;
            wonAt_ = frame_;
        }
        if (stage_ == 3 && frame_ - wonAt_ > 700) {  // after the result screen's interstitial
            RewardTaker* result = RewardTaker::Get();
            if (engine::GameObject* next = result ? Find(result->gameObject(), "Next") : nullptr) Tap(Centre(next));
            stage_ = 4;
        }
    }

    std::vector<Seen> seen;

private:
    static TutorController* Tutor() { return CoreSingleton<TutorController>::Get(); }
    void Tap(engine::Vec2 at) {
        tapAt_ = at;
        pressAt_ = frame_ + 1;
    }
    int frame_ = 0, since_ = 0, stage_ = 0, wonAt_ = 0, pressAt_ = -1;
    engine::Vec2 tapAt_;
};

TEST(HintTutorial, ShowsOnceOnItsLevelPointingAtTheHintButtonAndEndsWithTheFirstHint) {
    char tmpl[] = "/tmp/lornfield-hinttutor-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    fs::create_directories("screenshots");
    FirstLevels player;
    engine::AppOptions options;
    options.headless = true;
    options.frames = 9000;
    options.seed = 1;
    options.dataDir = dir + "/data";
    options.logFile = dir + "/run.log";
    fs::create_directories(options.dataDir);
    engine::Application::beforeFrame = [&player] { player.Frame(); };
    const int rc = engine::Application::Run(options);
    engine::Application::beforeFrame = nullptr;
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(player.seen.size(), 4u) << "the run did not reach the fourth level";
    const std::vector<std::string> levels{"Level_001", "Level_002", "Level_003", "Level_004"};
    for (size_t i = 0; i < levels.size(); ++i) {
        const FirstLevels::Seen& s = player.seen[i];
        SCOPED_TRACE(s.level);
        EXPECT_EQ(s.level, levels[i]);
        const bool itsLevel = s.level == "Level_003";
        EXPECT_EQ(s.frogAtStart, itsLevel);
        if (!itsLevel) continue;
        EXPECT_TRUE(s.pointsAtHintButton);
        EXPECT_TRUE(s.endedByTheHint);
        EXPECT_TRUE(s.sliderMarked) << "the level's first step is the slider";
    }
    // A normal run of shipped content logs no error.
    std::ifstream log(options.logFile);
    for (std::string line; std::getline(log, line);)
        EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
    if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
