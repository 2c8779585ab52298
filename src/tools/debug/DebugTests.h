#pragma once
// The developer console: a panel sliding in from the right with a column of buttons built in code
// (level jumps, forced results, lives, coins and hints, castle and shop, advertisements, object and
// graphics toggles), a frame-rate counter, build and scene labels, a command line, and text lines
// that any part of the game can write to.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

namespace engine {
class Button;
class RectTransform;
class Text;
class RenderPipelineAsset;
class InputField;
enum class KeyCode;
struct SceneInfo;
}  // namespace engine
class FluidInteraction;

class DebugTests : public engine::Component {
public:
    // One button of a row.
    struct ANPair {
        std::function<void()> action;
        std::string name;
    };

    // --- fields (references set in the template) ---
    engine::Ref<engine::Text> devBuild, devSceneInfo, fpsCounter;
    engine::Ref<engine::Button> actionButton;
    engine::Ref<engine::RectTransform> hideablePanel;
    engine::Ref<engine::GameObject> writeLinePanel;
    bool isVisible = false;
    engine::Ref<engine::Text> writeLineTextInstance;
    std::vector<engine::Ref<engine::GameObject>> text_instances;
    std::vector<std::string> renderPipelineAssets;  // resource paths of pipeline presets
    std::vector<engine::Ref<engine::GameObject>> objectsToToggle;
    engine::Ref<FluidInteraction> TimeSpend;
    engine::Ref<engine::InputField> commandLine;  // focused while the console is shown
    float count = 0;
    static DebugTests* Get();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void WriteLine(const std::string& text);
    void ClearWriteLine();
    void CreateButtonWithAction(std::function<void()> action, const std::string& label, engine::Transform* parent);
    void RowButtons(const std::vector<ANPair>& pairs);
    void TogglePanel();
    void RefreshDebug();

    // --- operations bound to controls in the template ---
    void SetUpPercennt();
    void SetDownPercennt();
    void SetUpSKipFrames();
    void SetDownSKipFrames();
    void SetUp();
    void SetDown();
    void MoveAllSpritesByZ(float motion);
    void MoveDecorations(bool positive);
    void ClearPrefsAndRestart();
    void ReflectObjectPrpertys(engine::Component* object);
    void ReflectObjectFeilds(engine::Component* object);
    void ChangeRenderPipelineAssets(const engine::RenderPipelineAsset* asset);
    void ToggleSceneObject(engine::GameObject* object);
    void FluidSetScale(float resize);
    void FluidRenderActive();
    // Adds `add` to the int field `fieldName` of the component of type `type` on `object`.
    void RefSetInt(const std::string& type, const std::string& fieldName, engine::GameObject* object, int add);
    void ToggleHDR();
    void ToggleShadowDistance();
    void ToggleDynamicBatching();
    void ToggleBatcher();
    void RenderScaleDown();
    void RenderScaleUp();

    // --- the command line ---
    // Runs the button whose label equals `line` ignoring case and outer spaces; "help" writes every
    // label; anything else writes "Unknown command: " and the line. An empty line presses the
    // highlighted button.
    void RunCommand(const std::string& line);
    // Moves the highlight over the buttons (-1 up, +1 down).
    void MoveHighlight(int step);
    int highlighted() const { return highlighted_; }
    // A key pressed this frame while the command line holds the keyboard (or nothing does).
    bool CommandLineKeyDown(engine::KeyCode key) const;
    // Every button label in creation order.
    std::vector<std::string> Labels() const;

private:
    engine::Sequence FpsRoutine();
    void Build();
    void ApplyHighlight();
    void ScrollTo(engine::Button* button);
    void Update() override;
    void FocusCommandLine(bool on);

    struct Command {
        std::string label;
        engine::Ref<engine::Button> button;
    };
    std::vector<Command> commands_;
    int highlighted_ = -1;
    std::uint64_t sceneLoadedToken_ = 0;
    std::uint64_t conditionToken_ = 0;
    bool refused_ = false;
};
