// The text field: focus by click, typed text, Backspace, the end of editing and its events.
#include <string>
#include <vector>

#include "ui_fixture.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"

using namespace engine;

namespace {

// Drives a text field through injected input and watches it from three sides: its stored text, the
// text it shows and the events it raises. SetUp wires the field to a label, a placeholder and two
// listeners that append to changes and ends. Clicks give or take the focus, and typed characters
// count while the field has it. Each helper runs whole frames, so results can be read as soon as
// it returns.
class InputFieldTest : public ui_test::UiTest {
protected:
    // A 400 x 100 field at the canvas centre (200 x 50 screen pixels around (270, 480)) and a button
    // below it.
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        RectTransform* rt = Widget("Name", canvas->gameObject(), {0, 0}, {400, 100});
        Add<Image>(rt);
        field = Add<InputField>(rt);
        RectTransform* label = Widget("Label", rt->gameObject(), {0, 0}, {400, 100});
        shown = Add<Text>(label);
        // The label and the placeholder cover the whole field, so they are kept out of hit testing
        // to let clicks reach it.
        shown->raycastTarget = false;
        RectTransform* hint = Widget("Placeholder", rt->gameObject(), {0, 0}, {400, 100});
        placeholder = Add<Text>(hint);
        placeholder->raycastTarget = false;
        field->textComponent = Ref<Text>(shown);
        field->placeholder = Ref<Graphic>(placeholder);
        // 400 units down is 200 pixels at scale 0.5, which puts the button's centre at (270, 280).
        RectTransform* brt = Widget("Ok", canvas->gameObject(), {0, -400}, {200, 100});
        Add<Image>(brt);
        Add<Button>(brt)->onClick.AddListener([this] { ++okClicks; });
        field->onValueChanged.AddListener([this](std::string v) { changes.push_back(v); });
        field->onEndEdit.AddListener([this](std::string v) { ends.push_back(v); });
        Step();
    }
    void Type(const std::string& chars) {
        // The frame is opened before the text is injected, so that the text belongs to the frame
        // Step runs.
        Input::BeginFrame();
        Input::InjectText(chars);
        Step();
    }
    void Key(KeyCode k) {
        Input::BeginFrame();
        Input::InjectKeyDown(k);
        Step();
        // The release gets a frame of its own, which lets the same key count as a new press next
        // time.
        Input::BeginFrame();
        Input::InjectKeyUp(k);
        Step();
    }

    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* placeholder = nullptr;
    int okClicks = 0;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndEndsWithReturn) {
    Type("ignored");
    EXPECT_EQ(field->text, "");
    EXPECT_EQ(placeholder->canvasAlpha(), 1.0f);

    Click({270, 480});
    ASSERT_TRUE(field->isFocused());
    Type("Cav");
    Type("e 2");
    Key(KeyCode::Backspace);
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text, "Cave");
    // The caret is added to the shown text only; the field's own text stays free of it.
    EXPECT_EQ(shown->text, "Cave|") << "a caret while editing";
    EXPECT_EQ(placeholder->canvasAlpha(), 0.0f);
    // Three characters typed in one frame raise one event, while each Backspace raises its own.
    EXPECT_EQ(changes, (std::vector<std::string>{"Cav", "Cave 2", "Cave ", "Cave"}));

    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(shown->text, "Cave");
    EXPECT_EQ(ends, (std::vector<std::string>{"Cave"}));
    Type("x");
    EXPECT_EQ(field->text, "Cave");
}

TEST_F(InputFieldTest, KeysReachOnlyTheFocusedField) {
    Click({270, 480});
    Input::BeginFrame();
    Input::InjectKeyDown(KeyCode::L);
    // The question has to be asked between injection and Step, which is why Key() is not used
    // here.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::L)) << "shortcuts stay quiet while a name is typed";
    Step();
    Input::BeginFrame();
    Input::InjectKeyUp(KeyCode::L);
    Step();
    Key(KeyCode::Escape);
    EXPECT_FALSE(field->isFocused());
    Input::BeginFrame();
    Input::InjectKeyDown(KeyCode::L);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::L));
}

TEST_F(InputFieldTest, PressElsewhereEndsEditingOnceAndTheButtonStillWorks) {
    Click({270, 480});
    Type("A");
    Click({270, 480});  // a second click on the field keeps it
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(ends.empty());
    Click({270, 280});
    EXPECT_FALSE(field->isFocused());
    // The click that ends the editing is not swallowed: it also presses the button.
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(ends, (std::vector<std::string>{"A"}));
    EXPECT_EQ(Input::KeyboardFocus(), nullptr);
}

TEST_F(InputFieldTest, LimitCountsCharactersAndSetTextNotifiesOnlyOnChange) {
    field->characterLimit = 3;
    Click({270, 480});
    Type("\xc3\xa9t\xc3\xa9s");  // four characters, six bytes
    // Three characters are kept, which is five bytes.
    EXPECT_EQ(field->text, "\xc3\xa9t\xc3\xa9");
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text, "\xc3\xa9t") << "Backspace removes a whole character";
    changes.clear();
    field->SetText("\xc3\xa9t");
    field->SetTextWithoutNotify("abc");
    EXPECT_TRUE(changes.empty());
    // The text is cut to "abc" before it is compared with the current one, so this call raises no
    // event.
    field->SetText("abcdef");
    EXPECT_EQ(field->text, "abc");
    field->SetText("x");
    EXPECT_EQ(changes, (std::vector<std::string>{"x"}));
}

TEST_F(InputFieldTest, HidingTheFieldGivesTheKeyboardBack) {
    Click({270, 480});
    field->gameObject()->SetActive(false);
    // No Step runs in between, so hiding has to release the focus and end the editing at once.
    EXPECT_EQ(Input::KeyboardFocus(), nullptr);
    EXPECT_EQ(ends.size(), 1u);
}

}  // namespace
