/*
 * Gives testers scene and resolution changes by hand from one component that stays across scene
 * loads. Start decides which copy remains and fills Sizes, Update handles the input, and
 * ChangeResolution walks through Sizes using the static index current. SceneTime ties them
 * together, because setting it to zero holds back edge clicks for a while.
 */
#include "tools/debug/ScreenChanger.h"

#include "engine/input.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "engine/widgets/screen.h"
#include "tools/debug/DebugGate.h"

LF_REGISTER_COMPONENT(ScreenChanger)
LF_REGISTER_METHOD(ScreenChanger, ChangeResolution)

namespace {
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    ScreenChanger::instance.reset();
    ScreenChanger::current = 0;
});
constexpr float kSwitchDelay = 2.0f;
}  // namespace

void ScreenChanger::Awake() {
    if (!debug_tools::Allowed(*this)) return;
    SceneTime = 0;
}

void ScreenChanger::Start() {
    if (instance && instance.get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance = this;
    // Its own root, so that only the switcher outlives the scene that brought it.
    transform().SetParent(nullptr);
    engine::GameObject::DontDestroyOnLoad(gameObject());
    Sizes = {{1080, 1920}, {720, 1280}, {360, 640}, {180, 320}};
}

void ScreenChanger::Update() {
    using engine::Input;
    using engine::SceneManager;
    if (Input::GetKey(engine::KeyCode::R)) SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
    SceneTime += engine::Time::deltaTime;
    // The click counts on release, and only when more than 2 seconds have passed since Awake or
    // the last ChangeResolution.
    if (!Input::GetMouseButtonUp(1) || SceneTime <= kSwitchDelay) return;
    const int count = SceneManager::sceneCountInBuildSettings();
    if (count <= 0) return;
    const float x = Input::MousePosition().x;
    const float width = static_cast<float>(engine::Screen::width());
    const int active = SceneManager::GetActiveScene().buildIndex;
    // At a width of 1080 the edges are x below 54 and above 1026. Both directions wrap: with 5
    // scenes, 0 steps back to 4 and 4 steps on to 0.
    if (x < 0.05f * width) scn = active <= 0 ? count - 1 : active - 1;
    else if (x > 0.95f * width) scn = active >= count - 1 ? 0 : active + 1;
    else return;
    SceneManager::LoadScene(scn);
}

void ScreenChanger::ChangeResolution() {
    if (Sizes.empty()) return;
    // Advances before reading, so the first call from index 0 picks 720x1280 and the fourth
    // returns to 1080x1920.
    current += 1;
    if (current >= static_cast<int>(Sizes.size())) current = 0;
    const engine::Vec2 size = Sizes[static_cast<size_t>(current)];
    engine::Screen::SetResolution(static_cast<int>(size.x), static_cast<int>(size.y), true);
    SceneTime = 0;
}
