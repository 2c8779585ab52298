/*
 * Keeps a single claimed opener per run and lets BackQuote bring up the console. On a scene switch
 * in a developer run Ensure returns the opener or makes a persistent one, whose Awake claims the
 * reference behind Instance. Update then watches the key, and Open either builds the tools the
 * first time or toggles the panel. Whoever replaces or clears that reference must keep Awake and
 * OnDestroy in step.
 */
#include "tools/debug/DebugToolsOpener.h"

#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/log.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/scene.h"
#include "engine/render/sprite_renderer.h"
#include "tools/debug/DebugGate.h"
#include "tools/debug/DebugTests.h"
#include "tools/debug/HiResScreenShots.h"

LF_REGISTER_COMPONENT(DebugToolsOpener)

namespace {
engine::Ref<DebugToolsOpener>& Instance() {
    static engine::Ref<DebugToolsOpener> instance;
    return instance;
}
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { Instance().reset(); });

// Every scene switch of a developer run finds the opener waiting (the hook outlives run resets).
[[maybe_unused]] const bool kHooked = (engine::SceneManager::oldSceneGone.push_back([] {
    // The mode is asked at each switch, since the hook itself is registered during static
    // initialisation.
    if (engine::Application::DevMode()) DebugToolsOpener::Ensure();
}), true);
}  // namespace

DebugToolsOpener* DebugToolsOpener::Get() { return Instance().get(); }

DebugToolsOpener* DebugToolsOpener::Ensure() {
    if (DebugToolsOpener* o = Instance().get()) return o;
    if (!engine::Application::DevMode()) return nullptr;
    engine::GameObject* g = engine::GameObject::Create("DebugToolsOpener");
    engine::GameObject::DontDestroyOnLoad(g);
    return g->AddComponent<DebugToolsOpener>();
}

void DebugToolsOpener::Awake() {
    if (!debug_tools::Allowed(*this)) return;
    // A second copy removes its whole object and leaves the first one's claim untouched.
    if (Instance() && Instance().get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance() = this;
}

void DebugToolsOpener::OnDestroy() {
    if (sceneLoadedToken_) engine::SceneManager::sceneLoaded.Remove(sceneLoadedToken_);
    sceneLoadedToken_ = 0;
    // A destroyed duplicate must not clear the reference held by the surviving opener, hence the
    // comparison.
    if (Instance().get() == this) Instance().reset();
}

void DebugToolsOpener::Update() {
    // While the console's command line holds the keyboard, BackQuote still reaches the opener.
    const DebugTests* console = DebugTests::Get();
    if (console ? console->CommandLineKeyDown(engine::KeyCode::BackQuote) : engine::Input::GetKeyDown(engine::KeyCode::BackQuote))
        Open();
}

void DebugToolsOpener::Open() {
    if (opened_) {
        if (DebugTests* console = DebugTests::Get()) console->TogglePanel();
        return;
    }
    // Set once so that later presses only toggle; a second pass would add another sceneLoaded
    // listener and so two overlays per loaded scene.
    opened_ = true;
    if (engine::GameObject* console = engine::Instantiate(engine::TemplateRef{kConsoleTemplate}))
        engine::GameObject::DontDestroyOnLoad(console);
    // The current scene is already loaded, so its overlay is added directly and the listener
    // covers the later ones.
    AddOverlay();
    engine::Ref<DebugToolsOpener> self(this);
    sceneLoadedToken_ = engine::SceneManager::sceneLoaded.Add([self](const engine::SceneInfo&) {
        if (DebugToolsOpener* o = self.get()) o->AddOverlay();
    });
}

void DebugToolsOpener::AddOverlay() {
    engine::GameObject* overlay = engine::Instantiate(engine::TemplateRef{kOverlayTemplate});
    // A camera list already filled by the template is kept.
    if (!overlay) return;
    // The screenshot keys shoot through the scene's main camera.
    if (auto* shots = overlay->GetComponentInChildren<HiResScreenShots>(true); shots && shots->Cams.empty())
        if (engine::Camera* cam = engine::Camera::main()) shots->Cams.push_back({cam});
}
