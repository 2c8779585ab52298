// Screenshots of the level editor's steps, its settings panels and its dialogs into the build folder
// (screenshots/editor_*.png), each checked for readable labels; the pictures were looked at.
#include <gtest/gtest.h>

#include <string>

#include "engine/kernel/resources.h"
#include "engine/kernel/world.h"
#include "tools/editor/BaseSettings.h"
#include "ui_rig.h"

namespace {

using engine::GameObject;

class EditorDialogs : public ui_rig::UiRigTest {
protected:
    void Press(const char* root, const char* name) { Tap(Child(GameObject::Find(root), name)); }
    // The bottom bar's own Next (the choices inside it have Next arrows of their own).
    void NextStep() {
        GameObject* bar = GameObject::Find("BottomBar");
        ASSERT_NE(bar, nullptr);
        for (engine::Transform* child : bar->transform().children())
            if (child->gameObject()->name() == "Next") return Tap(child->gameObject());
        ADD_FAILURE() << "no Next on the bottom bar";
    }
    void Shoot(const std::string& tag) {
        Run(0.5f);
        SaveShot("editor_" + tag + ".png");
        ExpectLabelsReadable(tag);
    }
    // A placed object of the palette, its settings open as after a drop.
    void PlaceWithSettings(const char* variant, engine::Vec3 at) {
        GameObject* go = engine::Instantiate(engine::TemplateRef{std::string("Editor/Placed/") + variant}, at);
        ASSERT_NE(go, nullptr) << variant;
        auto* settings = go->GetComponent<tools::editor::BaseSettings>();
        ASSERT_NE(settings, nullptr) << variant;
        settings->CallSettings();
    }
};

TEST_F(EditorDialogs, EachStepPanelAndDialogIsDrawnReadably) {
    OpenLevel("Editor");
    Shoot("step_backdrop");
    NextStep();
    Shoot("step_castle");
    NextStep();
    Shoot("step_palette");

    PlaceWithSettings("Pin", {0, 0, 0});
    Shoot("settings_pin");
    PlaceWithSettings("Lava", {1, 1, 0});
    Shoot("settings_emitter");
    PlaceWithSettings("WallDoor", {-1.25f, -2.6875f, 0});
    Shoot("settings_other");

    const size_t placed = engine::World::FindObjectsOfType<tools::editor::BaseSettings>().size();
    Press("TopBar", "Close");
    Shoot("dialog_leave");
    Press("SureWindow", "No");
    Press("TopBar", "Menu");
    Shoot("dialog_menu");
    Press("DialogCanvas", "MyLevels");
    Shoot("dialog_my_levels");
    Press("ChoiceLocalLevel", "Close");
    // Back to building closes the list and shows again the placed objects it hid (a hidden object
    // would be left out of the saved level).
    EXPECT_EQ(GameObject::Find("ChoiceLocalLevel"), nullptr);
    EXPECT_EQ(engine::World::FindObjectsOfType<tools::editor::BaseSettings>().size(), placed);

    NextStep();
    Shoot("step_way");
    NextStep();
    Shoot("dialog_name");
}

}  // namespace
