#include "ui_rig.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/rig/GlobalConfigs.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/localization/localization_manager.h"
#include "engine/render/renderer.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/ui_system.h"
#include "meta/castle/RewardManager.h"
#include "ui/hud/UI_GameCanvas.h"
#include "ui/panels/UI_Panel.h"

namespace fs = std::filesystem;

namespace ui_rig {

void UiRigTest::SetUp() {
    FlowTest::SetUp();
    engine::Input::Reset();
    remote = neighbours::InstallRemoteConfig();
    remote->answerAtOnce = true;
    ads = neighbours::InstallAdAdapter();
    ads->ready = true;
    engine::LocalizationManager::Reset();
    // The hooks below call the renderer, so it has to be up first. If this fails, SetUp returns
    // here and no hook is installed.
    ASSERT_TRUE(engine::Renderer::Get().Init(true, 540, 960));
    engine::World::drawBegin = [] { engine::Renderer::Get().BeginFrame(); };
    engine::World::drawEnd = [] { engine::Renderer::Get().EndFrame(); };
}

void UiRigTest::TearDown() {
    // Hooks go first, so a frame drawn during the base tear-down no longer reaches the renderer,
    // which is shut down after it.
    engine::World::drawBegin = nullptr;
    engine::World::drawEnd = nullptr;
    engine::Application::SetDevMode(false);
    engine::Input::Reset();
    FlowTest::TearDown();
    engine::Renderer::Get().Shutdown();
    engine::LocalizationManager::Reset();
}

void UiRigTest::OpenLevel(const std::string& sceneName) {
    Open(sceneName);
    Step();
}

UI_GameCanvas* UiRigTest::Hud() { return UI_GameCanvas::Get(); }
RewardManager* UiRigTest::Rewards() { return CoreSingleton<RewardManager>::Get(); }

// Walks the tree with an explicit stack. The root itself is tested too, and among equal names the
// first in hierarchy order wins. A miss is recorded as a failure but does not stop the test, so
// the caller still gets null.
engine::GameObject* UiRigTest::Child(engine::GameObject* root, const std::string& name) {
    if (!root) {
        ADD_FAILURE() << "no root to look for " << name;
        return nullptr;
    }
    engine::GameObject* found = nullptr;
    std::vector<engine::Transform*> stack{&root->transform()};
    while (!stack.empty() && !found) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject()->name() == name) found = t->gameObject();
        // Pushed last to first, so the first child is popped next and the walk keeps hierarchy
        // order.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    if (!found) ADD_FAILURE() << "no " << name << " below " << root->name();
    return found;
}

UI_Panel* UiRigTest::ClosedPanel(const char* name) {
    engine::GameObject* g = engine::GameObject::Create(name);
    // Closed before the panel is added, so the panel never sits on an open object.
    g->SetActive(false);
    return g->AddComponent<UI_Panel>();
}

// An empty reference counts as closed. Only the panel's own flag is read, not its parents'.
bool UiRigTest::PanelOpen(const engine::Ref<UI_Panel>& panel) { return panel && panel->gameObject()->activeSelf(); }

engine::GameObject* UiRigTest::HudChild(const std::string& name) {
    UI_GameCanvas* hud = Hud();
    if (!hud) {
        ADD_FAILURE() << "no level HUD";
        return nullptr;
    }
    return Child(hud->gameObject(), name);
}

void UiRigTest::Tap(engine::GameObject* widget) {
    // ASSERT leaves Tap alone; the calling test goes on with the failure recorded.
    ASSERT_NE(widget, nullptr);
    auto* rt = widget->GetComponent<engine::RectTransform>();
    ASSERT_NE(rt, nullptr);
    // The middle is taken once, before the press: a widget that moves between press and release is
    // not followed.
    TapAt(rt->screenRect().Center());
    engine::Input::BeginFrame();
    Step();
}

void UiRigTest::TapAt(engine::Vec2 at) {
    // Press and release each get an input frame and a step of their own, so the widgets see them
    // one after the other.
    engine::Input::BeginFrame();
    engine::Input::InjectPointerDown(at);
    Step();
    engine::Input::BeginFrame();
    engine::Input::InjectPointerUp(at);
    Step();
}

// Rounded, not cut off, so a product just below a whole number does not lose a frame: 0.2 s gives
// 12 frames.
void UiRigTest::Run(float seconds) { Steps(static_cast<int>(std::lround(seconds * 60.0f))); }

void UiRigTest::AdsOff() {
    GlobalConfigs::Get()->storeInfo.storeType = GlobalConfigs::StoreInfo::StoreType::CHINA;
    ads->enabled = false;
}

std::string UiRigTest::Shot(const std::string& name) {
    // Does nothing when the folder exists. The path is relative to the working directory of the
    // test run.
    fs::create_directories("screenshots");
    return (fs::current_path() / "screenshots" / name).string();
}

void UiRigTest::SaveShot(const std::string& name) { EXPECT_TRUE(engine::Renderer::Get().SavePng(Shot(name))); }

namespace {

// The text is borrowed from the live scene, so a Label is good only until its object is destroyed.
struct Label {
    const engine::Text* text = nullptr;
    engine::Rect box;  // the glyphs' block, screen pixels
};

// The alpha the text is really drawn with, canvas groups included, so a label inside a faded group
// counts as faded.
float EffectiveAlpha(const engine::Text* t) {
    return t->DrawColor(engine::CanvasGroup::AlphaFor(t->gameObject())).a;
}

// Empty texts and those of spaces only draw nothing and are left out, as are nearly transparent
// ones and texts on canvases that are not in screen space.
bool Visible(const engine::Text* t) {
    if (!t->isActiveAndEnabled() || t->text.find_first_not_of(' ') == std::string::npos) return false;
    if (EffectiveAlpha(t) <= 0.02f) return false;
    engine::Canvas* c = t->canvas();
    return c && c->rootCanvas()->isScreenSpace() && c->rootCanvas()->isActiveAndEnabled();
}

// Maps two opposite corners and sorts them, so a mirrored transform still gives a positive width
// and height. It expects a transform without rotation.
engine::Rect ToScreen(const engine::Transform& t, engine::Rect local) {
    engine::Vec3 a = t.TransformPoint({local.x, local.y, 0});
    engine::Vec3 b = t.TransformPoint({local.x + local.width, local.y + local.height, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// The block the text's glyphs take, as Text::Draw places it.
engine::Rect GlyphBox(const engine::Text* t) {
    const engine::Text::Layout& layout = t->CurrentLayout();
    engine::Rect r = t->rectTransform()->rect();
    // The alignment counts row by row with three columns: 5 gives column 2 and row 1, the right
    // edge at middle height.
    const int a = static_cast<int>(t->alignment);
    const int col = a % 3, row = a / 3;
    float w = 0;
    for (float lw : layout.lineWidths) w = std::max(w, lw);
    const float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
    const float top = row == 0 ? 0 : row == 1 ? (r.height - layout.size.y) * 0.5f : r.height - layout.size.y;
    // y grows upwards, while top is the gap below the upper edge. For a rectangle 40 high with a
    // block of 20 in the middle row, top is 10 and the block starts at r.y + 10.
    const float y = r.y + r.height - top - layout.size.y;
    return ToScreen(t->transform(), {x, y, w, layout.size.y});
}

// What a label sits on: the nearest button, or the nearest picture drawn from art (a plate, a
// panel's body, a header band) over it.
const engine::GameObject* Holder(const engine::Text* t, engine::Rect& area) {
    for (engine::Transform* p = t->transform().parent(); p; p = p->parent()) {
        engine::GameObject* g = p->gameObject();
        auto* rt = g->GetComponent<engine::RectTransform>();
        if (!rt) continue;
        auto* image = g->GetComponent<engine::Image>();
        // A picture without a sprite is passed over and the search goes on upwards. The area is
        // written only when a holder is returned.
        if (g->GetComponent<engine::Button>() || (image && !image->sprite.empty())) {
            area = rt->screenRect();
            return g;
        }
    }
    return nullptr;
}

bool Inside(engine::Rect inner, engine::Rect outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// Strict comparison: boxes that merely touch do not overlap.
bool Overlap(engine::Rect a, engine::Rect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Every active object of the screen canvases in drawing order: canvases by sorting order, each in
// hierarchy order (a later one draws over an earlier one).
std::vector<engine::GameObject*> DrawOrder() {
    std::vector<engine::Canvas*> roots;
    for (engine::Canvas* c : engine::World::FindObjectsOfType<engine::Canvas>())
        if (c->isRootCanvas() && c->isScreenSpace()) roots.push_back(c);
    // A stable sort, so canvases of equal sorting order keep the order in which they were found.
    std::stable_sort(roots.begin(), roots.end(), [](engine::Canvas* a, engine::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<engine::GameObject*> out;
    std::function<void(engine::Transform*)> visit = [&](engine::Transform* t) {
        // An inactive object ends the walk here, which leaves out everything below it.
        if (!t->gameObject()->activeInHierarchy()) return;
        out.push_back(t->gameObject());
        for (engine::Transform* c : t->children()) visit(c);
    };
    for (engine::Canvas* c : roots) visit(&c->transform());
    return out;
}

// A label drawn over by a picture of art (a panel's body, a header band) of another screen is not seen.
bool Covered(const engine::Text* t, engine::Rect box, const std::vector<engine::GameObject*>& order) {
    auto self = std::find(order.begin(), order.end(), t->gameObject());
    if (self == order.end()) return false;
    // Only what comes later in the order can paint over the label, so the search starts behind it.
    for (auto it = self + 1; it != order.end(); ++it) {
        auto* image = (*it)->GetComponent<engine::Image>();
        if (!image || image->sprite.empty() || !image->isActiveAndEnabled()) continue;
        // A picture below 0.9 alpha lets the label show through.
        if (image->DrawColor(engine::CanvasGroup::AlphaFor(*it)).a < 0.9f) continue;
        if (t->transform().IsChildOf(&(*it)->transform())) continue;
        // The whole block must lie under the picture; a label covered in part is still measured.
        if (Inside(box, image->rectTransform()->screenRect(), 0)) return true;
    }
    return false;
}

std::vector<Label> VisibleLabels() {
    // Glyph blocks and rectangles are read below, so the layout has to be up to date with the last
    // changes.
    engine::UISystem::Get().UpdateLayout();
    const std::vector<engine::GameObject*> order = DrawOrder();
    std::vector<Label> out;
    for (engine::GameObject* g : order) {
        auto* t = g->GetComponent<engine::Text>();
        if (!t || !Visible(t)) continue;
        const engine::Rect box = GlyphBox(t);
        if (!Covered(t, box, order)) out.push_back({t, box});
    }
    return out;
}

}  // namespace

std::vector<std::string> UiRigTest::VisibleTexts() {
    std::vector<std::string> out;
    for (const Label& l : VisibleLabels()) out.push_back(l.text->text);
    return out;
}

void UiRigTest::ExpectLabelsReadable(const std::string& screen) {
    SCOPED_TRACE(screen);
    const std::vector<Label> labels = VisibleLabels();
    // Without this a screen that shows no label would pass, as the loops below would have nothing
    // to check.
    EXPECT_FALSE(labels.empty());
    for (const Label& l : labels) {
        const engine::Text* t = l.text;
        const std::string what = t->gameObject()->name() + " \"" + t->text + "\"";
        // The size on screen is the font size times the scale of all parents: size 28 at scale 0.5
        // gives exactly 14 px. The small tolerance below keeps rounding from failing that case.
        const float px = t->appliedFontSize() * std::fabs(t->transform().lossyScale().y);
        EXPECT_GE(px, 14.0f - 1e-3f) << what << " is drawn at " << px << " px";
        const engine::Rect own = t->rectTransform()->screenRect();
        EXPECT_TRUE(Inside(l.box, own, 1.0f)) << what << " does not fit its rectangle";
        engine::Rect area;
        const engine::GameObject* holder = Holder(t, area);
        // Stops the check here, because the holder's name is read next.
        ASSERT_NE(holder, nullptr) << what << " sits on no button, plate or panel";
        EXPECT_TRUE(Inside(l.box, area, 1.0f)) << what << " reaches out of " << holder->name();
    }
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(Overlap(labels[i].box, labels[j].box))
                << labels[i].text->gameObject()->name() << " \"" << labels[i].text->text << "\" overlaps "
                << labels[j].text->gameObject()->name() << " \"" << labels[j].text->text << "\"";
}

}  // namespace ui_rig
