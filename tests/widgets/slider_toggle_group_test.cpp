// The slider (pointer and code set its value within its bounds) and the toggle group (one on).
#include <string>
#include <vector>

#include "ui_fixture.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/toggle_group.h"

using namespace engine;

namespace {

// Checks that a slider turns pointer positions and values set by code into a value within its
// bounds, and that a toggle group keeps one toggle on. The slider tests build their widget through
// MakeSlider, whose listener collects reported values in a fixture member, so a test can compare
// both the value and the notices. The toggle test wires its own group and event list.
class SliderTest : public ui_test::UiTest {
protected:
    // 400 canvas units wide at the canvas centre: screen x 170 to 370 around y 480.
    Slider* MakeSlider(float lo, float hi, bool whole) {
        Canvas* canvas = MakeCanvas();
        RectTransform* rt = Widget("Slider", canvas->gameObject(), {0, 0}, {400, 60});
        Add<Image>(rt);
        Slider* s = Add<Slider>(rt);
        s->minValue = lo;
        s->maxValue = hi;
        s->wholeNumbers = whole;
        fill = Widget("Fill", rt->gameObject(), {0, 0}, {0, 0});
        s->fillRect = Ref<RectTransform>(fill);
        s->onValueChanged.AddListener([this](float v) { seen.push_back(v); });
        Step();
        return s;
    }
    RectTransform* fill = nullptr;
    std::vector<float> seen;
};

TEST_F(SliderTest, PressAndDragSetTheValueAlongTheRectangle) {
    Slider* s = MakeSlider(0.5f, 2.5f, false);
    // Halfway along the track: 0.5 + 0.5 * (2.5 - 0.5) = 1.5.
    Press({270, 480});  // the middle
    EXPECT_FLOAT_EQ(s->value(), 1.5f);
    MoveTo({420, 480});  // past the right edge
    EXPECT_FLOAT_EQ(s->value(), 2.5f);
    // The fill shows the share of the range by its right anchor, so the maximum gives 1.
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
    MoveTo({120, 480});
    Release({120, 480});
    EXPECT_FLOAT_EQ(s->value(), 0.5f);
    // One entry for each change; neither building the slider nor the release at the same point
    // adds one.
    EXPECT_EQ(seen, (std::vector<float>{1.5f, 2.5f, 0.5f}));
}

TEST_F(SliderTest, CodeValuesAreClampedWholeAndNotifiedOnChangeOnly) {
    Slider* s = MakeSlider(0, 9, true);
    // Applied in sequence to one slider that starts at 0. NAN has to be caught on its own account,
    // since comparisons with it are false; it ends at the minimum.
    const std::pair<float, float> cases[] = {{3.4f, 3}, {3.6f, 4}, {12, 9}, {-1, 0}, {NAN, 0}};
    for (auto [in, want] : cases) {
        s->SetValue(in);
        EXPECT_EQ(s->value(), want) << in;
    }
    // Five values but four notices: -1 already gave 0, so NAN changes nothing.
    EXPECT_EQ(seen, (std::vector<float>{3, 4, 9, 0})) << "setting the same value again notifies nothing";
    s->SetValueWithoutNotify(5);
    EXPECT_EQ(s->value(), 5);
    EXPECT_EQ(seen.size(), 4u);
    s->interactable = false;
    // The right end of the track, which would set 9 if the slider took the press.
    Press({370, 480});
    EXPECT_EQ(s->value(), 5) << "a slider that is not interactable ignores the pointer";
}

class ToggleGroupTest : public ui_test::UiTest {};

TEST_F(ToggleGroupTest, OneToggleOnAndAClickDoesNotSwitchItOff) {
    Canvas* canvas = MakeCanvas();
    auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> events;
    for (int i = 0; i < 3; ++i) {
        // Centres at x 120, 270 and 420 on the screen, each 100 pixels wide, so the toggles do not
        // overlap.
        RectTransform* rt = Widget("T" + std::to_string(i), canvas->gameObject(), {-300.0f + 300 * i, 0}, {200, 100});
        Add<Image>(rt);
        Toggle* t = Add<Toggle>(rt);
        // Set before joining the group and before the listener is added, so the group starts with
        // one toggle on and no event is recorded.
        t->isOn = i == 0;
        t->SetGroup(group);
        t->onValueChanged.AddListener([&events, i](bool on) { events.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    Step();
    Click({270 + 150, 480});  // toggle 2
    // The old toggle reports off before the new one reports on.
    EXPECT_EQ(events, (std::vector<std::string>{"0-", "2+"}));
    EXPECT_FALSE(toggles[0]->isOn);
    EXPECT_TRUE(toggles[2]->isOn);
    Click({270 + 150, 480});
    EXPECT_TRUE(toggles[2]->isOn) << "the toggle that is on stays on";
    group->allowSwitchOff = true;
    Click({270 + 150, 480});
    EXPECT_FALSE(group->AnyTogglesOn());
    Object::Destroy(toggles[1]->gameObject());
    // The group is checked after a frame, when the destroyed toggle has left it.
    Step();
    EXPECT_EQ(group->toggles().size(), 2u);
}

}  // namespace
