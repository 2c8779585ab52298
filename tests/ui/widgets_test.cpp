// Layout and effect widgets: the safe area, rectangles that follow the banner, narrow-screen
// scaling, the fill bar and its glow, the layout rebuilder and the one-line components.
#include <gtest/gtest.h>

#include <string>

#include "engine/kernel/log.h"
#include "engine/render/renderer.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/screen.h"
#include "services/AdController.h"
#include "ui/widgets/EffectWidgets.h"
#include "ui/widgets/LayoutWidgets.h"
#include "ui_rig.h"

using engine::GameObject;
using engine::RectTransform;

namespace {

class Widgets : public ui_rig::UiRigTest {
protected:
    // A rectangle on a screen canvas.
    RectTransform* Rect(const char* name, GameObject* parent = nullptr) {
        if (!canvas_) {
            canvas_ = GameObject::Create("WidgetCanvas");
            canvas_->AddComponent<RectTransform>();
            canvas_->AddComponent<engine::Canvas>();
        }
        GameObject* g = GameObject::Create(name, &(parent ? parent : canvas_)->transform());
        return g->AddComponent<RectTransform>();
    }
    void ResizeScreen(int w, int h) {
        engine::Renderer::Get().Shutdown();
        ASSERT_TRUE(engine::Renderer::Get().Init(true, w, h));
    }
    GameObject* canvas_ = nullptr;
};

TEST_F(Widgets, SafeAreaEachEdgeClearsItsOwnInset) {
    // 540 x 960 with a 40 px notch band on top and a 20 px band at the bottom, 10 px each side.
    engine::Screen::SetSafeArea({10, 20, 520, 900});
    struct Case {
        bool top, bot;
        engine::Vec2 min, max;
    };
    for (const Case& c : {Case{true, true, {10, 20}, {-10, -40}}, Case{false, true, {10, 20}, {-10, 0}},
                          Case{true, false, {10, 0}, {-10, -40}}}) {
        SCOPED_TRACE(c.top * 2 + c.bot);
        RectTransform* rt = Rect("Safe");
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        auto* safe = rt->gameObject()->AddComponent<UI_SafeArea>();
        safe->safeTop = c.top;
        safe->safeBot = c.bot;
        Step();
        const engine::Vec2 offsetMin{rt->anchoredPosition.x - rt->sizeDelta.x * rt->pivot.x, rt->anchoredPosition.y - rt->sizeDelta.y * rt->pivot.y};
        const engine::Vec2 offsetMax{offsetMin.x + rt->sizeDelta.x, offsetMin.y + rt->sizeDelta.y};
        EXPECT_FLOAT_EQ(offsetMin.x, c.min.x);
        EXPECT_FLOAT_EQ(offsetMin.y, c.min.y);
        EXPECT_FLOAT_EQ(offsetMax.x, c.max.x);
        EXPECT_FLOAT_EQ(offsetMax.y, c.max.y);
    }
    engine::Screen::SetSafeArea({});
}

TEST_F(Widgets, BannerMovesRectanglesOnlyBeyondTheirAbsorbedHeight) {
    RectTransform* rt = Rect("BottomButtons");
    rt->anchoredPosition = {7, 30};
    GameObject* g = GameObject::Create("Mover");
    g->SetActive(false);
    auto* mover = g->AddComponent<MoveObjectsWithBanner>();
    mover->startPositions = {{100, 0, rt}, {0, 0, {}}};  // a record without a rectangle is skipped
    g->SetActive(true);
    struct Case {
        bool open;
        float height, y;
    };
    for (const Case& c : {Case{true, 80, 30}, Case{true, 153.6f, 83.6f}, Case{false, 153.6f, 30}}) {
        SCOPED_TRACE(c.height);
        ads->bannerOpen = c.open;
        ads->bannerHeight = c.height;
        AdController::NewBannerState.Invoke();
        EXPECT_NEAR(rt->anchoredPosition.y, c.y, 1e-4);
        EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 7);
    }
}

TEST_F(Widgets, NarrowScreensShrinkTheScaler) {
    struct Case {
        int w, h;
        float k, scale;
        bool logged;
    };
    for (const Case& c : {Case{540, 960, 1, 1, false}, Case{720, 960, 1, 1, false}, Case{540, 1170, 1, 0.8205f, false},
                          Case{540, 1170, 0, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ResizeScreen(c.w, c.h);
        GameObject* g = GameObject::Create("Scaled");
        auto* scaler = g->AddComponent<IU_Scaler>();
        scaler->k = c.k;
        engine::Log::StartCapture();
        Step();
        EXPECT_NEAR(g->transform().localScale().x, c.scale, 1e-3);
        EXPECT_EQ(Logged("IU_Scaler has k 0"), c.logged);
    }
}

TEST_F(Widgets, FillBarAnimatesFromItsValueAndTheGlowFollows) {
    RectTransform* barRect = Rect("Bar");
    barRect->sizeDelta = {200, 20};
    auto* fill = barRect->gameObject()->AddComponent<engine::Image>();
    auto* bar = barRect->gameObject()->AddComponent<ProgressBar>();
    bar->filler = fill;
    bar->fillSpeed = 2;
    bar->SetVal(0.6f, true);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.6f);
    bar->SetVal(0.8f, false);
    Step(0.1f);
    EXPECT_GT(fill->fillAmount, 0.6f);
    EXPECT_LT(fill->fillAmount, 0.8f);
    Run(1.0f);
    EXPECT_NEAR(fill->fillAmount, 0.8f, 1e-5);

    RectTransform* glowRect = Rect("Glow");
    glowRect->gameObject()->AddComponent<engine::Image>();
    auto* glow = glowRect->gameObject()->AddComponent<ScaleGlow>();
    glow->ScaleImage = fill;
    glow->Oversize = {10, 6};
    struct Case {
        float f;
        engine::Vec2 size;
    };
    for (const Case& c : {Case{1, {216, 26}}, Case{0, {6, 26}}}) {
        bar->SetVal(c.f, true);
        Step();
        Step();
        EXPECT_FLOAT_EQ(glow->sizeDelta.x, c.size.x);
        EXPECT_FLOAT_EQ(glow->sizeDelta.y, c.size.y);
    }
}

TEST_F(Widgets, RebuilderByCallingWaitsForItsCall) {
    RectTransform* rt = Rect("Layout");
    auto* rebuilder = rt->gameObject()->AddComponent<RtRebuilder>();
    Steps(3);
    EXPECT_EQ(rebuilder->rebuilds, 0);
    rebuilder->Rebuild();
    rebuilder->Rebuild();  // replaces the pending one
    Steps(2);
    EXPECT_EQ(rebuilder->rebuilds, 1);
}

TEST_F(Widgets, OneLinersShowHideAndPassOn) {
    GameObject* target = GameObject::Create("Target");
    target->SetActive(false);
    auto* setter = GameObject::Create("Setter")->AddComponent<PublicSetActive>();
    setter->objectToActive = target;
    setter->SetActiveObject();
    EXPECT_TRUE(target->activeSelf());
    auto* disabler = target->AddComponent<SelfDisable>();
    disabler->Disable();
    EXPECT_FALSE(target->activeSelf());

    // Hidden with its parent, it stays hidden when the parent shows again.
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->transform());
    child->AddComponent<SelfDisableWhenParentDisable>();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_FALSE(child->activeSelf());

    int lightOffs = 0;
    UI_ButtonHighlighter::LightOffEvent.Add([&](UI_ButtonHighlighter::ButtonType) { ++lightOffs; });
    GameObject::Create("LightOff")->AddComponent<UI_ButtonLightOffOnEnable>();
    EXPECT_EQ(lightOffs, 1);

    GameObject* doomed = GameObject::Create("Doomed");
    engine::Ref<GameObject> ref(doomed);
    doomed->AddComponent<SelfDestroy>()->delay = 0.5f;
    Run(0.2f);
    EXPECT_TRUE(ref.get());
    Run(0.5f);
    EXPECT_FALSE(ref.get());
}

}  // namespace
