// Level_Duel_01 played in process by players of different styles, every press routed to the duel
// controls through the pointer routing as a finger's: bad play loses, good play wins, and no style
// stalls the duel (each run ends within 60 s of play from the fight's start). A run of taps over the
// whole area of every control, mid-fight, changes no state of the level screen's own buttons.
// Screenshots (kept under screenshots/): the duel at its start and mid-fight, and its Victory panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "actors/combat/CombatCharacter_AI.h"
#include "actors/combat/CombatCharacter_Controller.h"
#include "core/flow/GameplayController.h"
#include "core/flow/WinLooseCondition.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/log.h"
#include "engine/kernel/object.h"
#include "engine/kernel/scene.h"
#include "engine/render/renderer.h"
#include "engine/widgets/rect_transform.h"
#include "ui/panels/UI_Panel.h"
#include "in_process_run.h"
#include "run_folder.h"

namespace {
namespace fs = std::filesystem;
using engine::Vec2;

enum class Style { NoInput, StrikeFromRange, StrikeMashing, BlockOnly, WalkInAndStrike };

const char* Name(Style s) {
    switch (s) {
        case Style::NoInput: return "no input";
        case Style::StrikeFromRange: return "strike from range";
        case Style::StrikeMashing: return "strike mashing";
        case Style::BlockOnly: return "block only";
        case Style::WalkInAndStrike: return "walk in and strike";
    }
    return "?";
}

// A control of the duel's on-screen controls while it is shown.
engine::RectTransform* Control(const char* name) {
    engine::GameObject* controls = engine::GameObject::Find("DuelControls");
    engine::Transform* t = controls ? controls->transform().Find(name) : nullptr;
    return t && t->gameObject()->activeInHierarchy() ? t->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

// The player: once the fight is on, presses the controls in one style, a pointer event a frame.
class Duelist {
public:
    explicit Duelist(Style style) : style_(style) {}

    void Frame() {
        ++frame_;
        engine::Input::BeginFrame();
        auto* enemy = Find<KnightCombat::CombatCharacter_AI>("DuelEnemy");
        auto* player = KnightCombat::CombatCharacter_Controller::get();
        GameplayController* gc = GameplayController::Get();
        if (gc && gc->gameplayState == GameplayController::EGameplayState::GameOver) {
            if (!overAt_) {
                overAt_ = frame_;
                lost = player && player->isDead();
            }
            if (frame_ == overAt_ + 150) {
                if (!shotVictory.empty()) engine::Renderer::Get().SavePng(shotVictory);
                engine::Application::Quit();
            }
            return;
        }
        if (!fightAt_ && enemy && enemy->aiState == KnightCombat::CombatCharacter_AI::EAIState::Combat) fightAt_ = frame_;
        if (!fightAt_ || !player) return;
        const int f = frame_ - fightAt_;
        if (f == 12 && !shotStart.empty()) engine::Renderer::Get().SavePng(shotStart);
        if (f == 200 && !shotMid.empty()) engine::Renderer::Get().SavePng(shotMid);
        if (f == 60 && duringFight) {
            if (holding_) Release();
            taps_.push_back({-1, {}});
            duringFight(*this);
            inGrid_ = true;
        }
        if (!taps_.empty()) return Play();
        if (std::exchange(inGrid_, false) && afterTaps) afterTaps(*this);
        engine::RectTransform* stick = Control("Stick");
        engine::RectTransform* hit = Control("strike_a");
        if (!stick || !hit) return;
        const engine::Rect base = stick->screenRect();
        const Vec2 centre = base.Center(), strike = hit->screenRect().Center();
        const float dist = enemy ? enemy->transform().position().x - player->transform().position().x : 0;
        switch (style_) {
            case Style::NoInput: break;
            case Style::StrikeFromRange:
                if (f % 30 == 0) Tap(strike);
                break;
            case Style::StrikeMashing:
                if (f % 6 == 0) Tap(strike);
                break;
            case Style::BlockOnly:
                if (!holding_) Hold(centre - Vec2{base.width * 0.45f, 0});
                break;
            case Style::WalkInAndStrike:
                if (dist > 1.3f) {
                    if (!holding_) Hold(centre + Vec2{base.width * 0.45f, 0});
                } else if (holding_) {
                    Release();
                } else if (f - lastStrike_ >= 24) {
                    lastStrike_ = f;
                    Tap(strike);
                }
                break;
        }
        Play();
    }

    // Presses queued to be played one a frame: down and up, two frames apart.
    void Tap(Vec2 at) {
        taps_.push_back({0, at});
        taps_.push_back({-1, at});
        taps_.push_back({-1, at});
        taps_.push_back({2, at});
    }
    template <class T>
    static T* Find(const char* name) {
        engine::GameObject* g = engine::GameObject::Find(name);
        return g ? g->GetComponent<T>() : nullptr;
    }

    bool lost = false;
    int fightAt_ = 0, overAt_ = 0;
    std::string shotStart, shotMid, shotVictory;
    std::function<void(Duelist&)> duringFight;  // once, a second into the fight
    std::function<void(Duelist&)> afterTaps;    // once, when the taps queued by duringFight are played

private:
    struct Touch {
        int kind;  // 0 down, 1 move, 2 up, -1 nothing (a frame's wait)
        Vec2 at;
    };
    void Hold(Vec2 at) {
        holding_ = true;
        holdAt_ = at;
        engine::Input::InjectPointerDown(at);
    }
    void Release() {
        holding_ = false;
        engine::Input::InjectPointerUp(holdAt_);
    }
    void Play() {
        if (taps_.empty()) return;
        const Touch t = taps_.front();
        taps_.erase(taps_.begin());
        if (t.kind == 0) engine::Input::InjectPointerDown(t.at);
        if (t.kind == 2) engine::Input::InjectPointerUp(t.at);
    }

    Style style_;
    int frame_ = 0, lastStrike_ = -100;
    bool holding_ = false, inGrid_ = false;
    Vec2 holdAt_;
    std::vector<Touch> taps_;
};

// What the level screen's own buttons change: the scene, the panels shown, the level's end.
std::string HudState() {
    std::string s = engine::SceneManager::GetActiveScene().name;
    if (engine::GameObject* canvas = engine::GameObject::Find("GameCanvas"))
        for (UI_Panel* p : canvas->GetComponentsInChildren<UI_Panel>(true))
            if (p->gameObject()->activeInHierarchy()) s += " " + p->gameObject()->name();
    WinLooseCondition* rules = WinLooseCondition::Get();
    return s + (rules && rules->EndState() ? " decided" : " open");
}

class DuelStyles : public RunFolderTest {
protected:
    DuelStyles() : RunFolderTest("lornfield-duel-styles") {}
    // One run of the duel level; true when it ended in time.
    bool Play(Duelist& d, const std::string& tag, uint64_t seed) {
        const int rc = in_process::Run("Level_Duel_01", 5400, seed, dir_, tag, [&d] { d.Frame(); });
        engine::Input::Reset();
        EXPECT_EQ(rc, 0);
        return d.fightAt_ > 0 && d.overAt_ > 0 && d.overAt_ - d.fightAt_ <= 60 * 60;
    }
};

TEST_F(DuelStyles, BadPlayLosesGoodPlayWinsAndNoStyleStalls) {
    // Waiting or only blocking loses; striking wins, fastest by walking in and striking.
    struct Case {
        Style style;
        bool wins;
    };
    const Case cases[] = {{Style::NoInput, false},   {Style::StrikeFromRange, true}, {Style::StrikeMashing, true},
                          {Style::BlockOnly, false}, {Style::WalkInAndStrike, true}};
    for (uint64_t seed : {uint64_t{1}, uint64_t{7}}) {
        int fastestWin = 0;
        Style fastest = Style::NoInput;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(Name(c.style)) + ", seed " + std::to_string(seed));
            Duelist d(c.style);
            ASSERT_TRUE(Play(d, std::string(Name(c.style)) + std::to_string(seed), seed)) << "the duel ends within 60 s";
            EXPECT_EQ(!d.lost, c.wins);
            const int took = d.overAt_ - d.fightAt_;
            if (!d.lost && (!fastestWin || took < fastestWin)) {
                fastestWin = took;
                fastest = c.style;
            }
        }
        EXPECT_EQ(Name(fastest), Name(Style::WalkInAndStrike)) << "seed " << seed;
    }
}

TEST_F(DuelStyles, TapsOverEveryControlReachNoButtonOfTheLevelScreen) {
    Duelist d(Style::WalkInAndStrike);
    fs::create_directories("screenshots");
    d.shotStart = "screenshots/level_duel_01_start.png";
    d.shotMid = "screenshots/level_duel_01_mid_fight_controls.png";
    d.shotVictory = "screenshots/level_duel_01_victory.png";
    std::string before, after;
    int taps = 0;
    std::vector<std::string> missed;
    d.duringFight = [&](Duelist& self) {
        for (const char* control : {"Stick", "strike_a", "Bow"}) {
            engine::RectTransform* c = Control(control);
            if (!c) {
                missed.push_back(std::string(control) + " is not shown in the fight");
                continue;
            }
            // The level screen's buttons lie clear of every control.
            for (const char* button : {"RestartButton", "SkipButton", "HintButton", "MenuButton"}) {
                engine::GameObject* g = engine::GameObject::Find(button);
                engine::RectTransform* b = g ? g->GetComponent<engine::RectTransform>() : nullptr;
                if (b && g->activeInHierarchy() && b->screenRect().Overlaps(c->screenRect()))
                    missed.push_back(std::string(button) + " lies under " + control);
            }
            // A tap at every point of a 5 x 5 grid over the control's whole area, edges included.
            const engine::Rect r = c->screenRect();
            for (float fx : {0.01f, 0.25f, 0.5f, 0.75f, 0.99f})
                for (float fy : {0.01f, 0.25f, 0.5f, 0.75f, 0.99f}) {
                    self.Tap({r.x + r.width * fx, r.y + r.height * fy});
                    ++taps;
                }
        }
        // The fight holds still meanwhile: the enemy idles and the knight cannot fall.
        if (auto* enemy = Duelist::Find<KnightCombat::CombatCharacter_AI>("DuelEnemy")) enemy->ai_disabled = true;
        if (auto* p = KnightCombat::CombatCharacter_Controller::get()) p->godMode = true;
        before = HudState();
    };
    d.afterTaps = [&](Duelist&) { after = HudState(); };
    const bool ended = Play(d, "taps", 1);
    EXPECT_EQ(taps, 75);
    for (const std::string& m : missed) ADD_FAILURE() << m;
    ASSERT_FALSE(before.empty()) << "the taps were played";
    EXPECT_EQ(after, before) << "a tap on the controls reached the level screen";
    EXPECT_TRUE(ended);
    EXPECT_FALSE(d.lost);
}

}  // namespace
