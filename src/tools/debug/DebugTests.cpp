#include "tools/debug/DebugTests.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "actors/Hero.h"
#include "core/economy/HintController.h"
#include "core/economy/LifeController.h"
#include "core/economy/ResourcesController.h"
#include "core/flow/EventsController.h"
#include "core/flow/SceneLoader.h"
#include "core/flow/WinLooseCondition.h"
#include "core/rig/GlobalConfigs.h"
#include "core/rig/SaveLoad.h"
#include "engine/application.h"
#include "engine/fluid/fluid_renderer.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_rect.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "liquids/FluidInteraction.h"
#include "liquids/Optimaizor.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/PrincessesDataController.h"
#include "meta/castle/UICastle.h"
#include "services/ads/AdController.h"
#include "services/shop/ShopHandler.h"
#include "tools/debug/DebugFields.h"
#include "tools/debug/DebugGate.h"
#include "ui/hud/UI_GameCanvas.h"

LF_REGISTER_COMPONENT(DebugTests)
LF_REGISTER_METHOD(DebugTests, TogglePanel)
LF_REGISTER_METHOD(DebugTests, ClearWriteLine)
LF_REGISTER_METHOD(DebugTests, SetUpPercennt)
LF_REGISTER_METHOD(DebugTests, SetDownPercennt)
LF_REGISTER_METHOD(DebugTests, SetUpSKipFrames)
LF_REGISTER_METHOD(DebugTests, SetDownSKipFrames)
LF_REGISTER_METHOD(DebugTests, SetUp)
LF_REGISTER_METHOD(DebugTests, SetDown)
LF_REGISTER_METHOD(DebugTests, MoveAllSpritesByZ)
LF_REGISTER_METHOD(DebugTests, MoveDecorations)
LF_REGISTER_METHOD(DebugTests, ClearPrefsAndRestart)
LF_REGISTER_METHOD(DebugTests, FluidSetScale)
LF_REGISTER_METHOD(DebugTests, FluidRenderActive)
LF_REGISTER_METHOD(DebugTests, ToggleHDR)
LF_REGISTER_METHOD(DebugTests, ToggleShadowDistance)
LF_REGISTER_METHOD(DebugTests, ToggleDynamicBatching)
LF_REGISTER_METHOD(DebugTests, ToggleBatcher)
LF_REGISTER_METHOD(DebugTests, RenderScaleDown)
LF_REGISTER_METHOD(DebugTests, RenderScaleUp)

namespace {
engine::Ref<DebugTests>& Instance() {
    static engine::Ref<DebugTests> instance;
    return instance;
}

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

std::string Lower(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

UI_GameCanvas* Hud() { return engine::World::FindObjectOfType<UI_GameCanvas>(); }

// The level HUD's jump, or the same load where no HUD stands (the castle).
void LoadBy(int offset, void (UI_GameCanvas::*op)()) {
    if (UI_GameCanvas* hud = Hud()) (hud->*op)();
    else engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex + offset);
}

const char* ConditionName(WinLooseCondition::Condition c) {
    using C = WinLooseCondition::Condition;
    switch (c) {
        case C::PLAYER_DIE: return "PLAYER_DIE";
        case C::GOLD_MELTED: return "GOLD_MELTED";
        case C::PLAYER_GET_GOLD: return "PLAYER_GET_GOLD";
        case C::ALL_LATCHES_LEFT: return "ALL_LATCHES_LEFT";
        case C::ENEMY_DIES: return "ENEMY_DIES";
        case C::PRINCESS_SAVED: return "PRINCESS_SAVED";
        case C::PRINCESS_DIED: return "PRINCESS_DIED";
        case C::POINT_REACHED: return "POINT_REACHED";
        case C::PLAYER_STUCK: return "PLAYER_STUCK";
        case C::BY_SKIP: return "BY_SKIP";
    }
    return "?";
}

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

DebugTests* DebugTests::Get() { return Instance().get(); }

void DebugTests::Serialize(engine::Archive& ar) {
    ar("devBuild", devBuild);
    ar("devSceneInfo", devSceneInfo);
    ar("fpsCounter", fpsCounter);
    ar("actionButton", actionButton);
    ar("hideablePanel", hideablePanel);
    ar("writeLinePanel", writeLinePanel);
    ar("isVisible", isVisible);
    ar("writeLineTextInstance", writeLineTextInstance);
    ar("renderPipelineAssets", renderPipelineAssets);
    ar("objectsToToggle", objectsToToggle);
    ar("commandLine", commandLine);
}

void DebugTests::Awake() {
    if (!debug_tools::Allowed(*this)) {
        refused_ = true;
        return;
    }
    Build();
}

void DebugTests::Build() {
    // 1. the instance and the level's liquid hub
    Instance() = this;
    TimeSpend = engine::World::FindObjectOfType<FluidInteraction>();
    // 2. hidden by the settings asset (the rest is still built)
    const GlobalConfigs* configs = GlobalConfigs::Get();
    if (configs && configs->consoleVisible != GlobalConfigs::EConsoleVisible::Always) gameObject()->SetActive(false);
    // 3. the labels follow every scene load
    engine::Ref<DebugTests> self(this);
    sceneLoadedToken_ = engine::SceneManager::sceneLoaded.Add([self](const engine::SceneInfo&) {
        if (DebugTests* d = self.get()) d->RefreshDebug();
    });
    // Testers see which condition a level reports (a forced win reports BY_SKIP).
    conditionToken_ = EventsController::OnCondition.Add([self](WinLooseCondition::Condition c) {
        if (DebugTests* d = self.get()) d->WriteLine(std::string("Condition reported: ") + ConditionName(c));
    });
    // 4. the console starts shown
    TogglePanel();
    // 5. render-pipeline presets
    for (const std::string& path : renderPipelineAssets) {
        auto* asset = engine::Resources::Load<engine::RenderPipelineAsset>(path);
        if (!asset) continue;
        const engine::Ref<engine::RenderPipelineAsset> ref(asset);
        CreateButtonWithAction([self, ref] {
            if (DebugTests* d = self.get()) d->ChangeRenderPipelineAssets(ref.get());
        }, "SRP_" + asset->name(), nullptr);
    }
    // 6. the command table
    RowButtons({{[] { LoadBy(-1, &UI_GameCanvas::Dev_Prev); }, "Prev"},
                {[] { LoadBy(1, &UI_GameCanvas::Dev_Next); }, "Next"}});
    const ANPair singles[] = {
        {[] {
             if (UI_GameCanvas* hud = Hud()) hud->Dev_LoseEvent();
         }, "LOSE EVENT "},
        {[] { LoadBy(0, &UI_GameCanvas::Dev_Reload); }, "RELOAD "},
        {[] {
             if (WinLooseCondition* w = WinLooseCondition::Get()) w->WinBySkip();
         }, "WIN "},
        {[] {
             if (WinLooseCondition* w = WinLooseCondition::Get()) w->DebugSkipMore(10);
         }, "SKIP 10 "},
        {[] {
             if (WinLooseCondition* w = WinLooseCondition::Get()) w->DebugSkipMore(25);
         }, "SKIP 25 "},
        {[] {
             if (LifeController* l = LifeController::Get()) l->AddLife(1, "", 0);
         }, "ADD 1 LIFE "},
        {[] {
             if (LifeController* l = LifeController::Get()) l->SpendLife();
         }, "SPEND 1 LIFE "},
        {[] {
             if (SceneLoader* s = SceneLoader::Get()) s->LoadCastle(false);
         }, "GO TO CASTLE"},
        {[] { ShopHandler::OpenShop(); }, "GO TO SHOP"},
        {[] {
             if (ResourcesController* r = ResourcesController::Get()) r->AddResource(ResourcesController::ResourceType::COIN, 99999);
         }, "ADD 99999 COINS"},
        {[] {
             if (ResourcesController* r = ResourcesController::Get())
                 r->AddResource(ResourcesController::ResourceType::COIN,
                                -r->GetResource(ResourcesController::ResourceType::COIN));
             if (HintController* h = HintController::Get()) h->AddHintCount(-h->HintsCount(), false, "Debug", true);
         }, "RESET GOLD AND TIPS "},
        {[] {
             if (UI_GameCanvas* hud = Hud()) hud->ShowHideUI();
             if (UICastle* castle = engine::World::FindObjectOfType<UICastle>()) castle->OpenCloseUI();
         }, "Open/Close UI"},
        {[] {
             if (AdController* a = AdController::Get()) a->ToggleBannerState();
         }, "SHOW BANNER"},
        {[] { CastleController::SetSofiaRatsEventActive(!CastleController::isSofiaEventActive()); },
         "TOGGLE SOFI EVENT"},
        {[] {
             if (PrincessesDataController* p = PrincessesDataController::Get()) p->DebugPrincessInit();
         }, "Create New princess"},
        {[] {
             if (AdController* a = AdController::Get()) a->DebugShowInterstitial();
         }, "SHOW INTERSTITIONAL"},
        {[] {
             // Pays the last rewarded action without an advertisement: a developer run only.
             if (!engine::Application::DevMode()) return;
             if (AdController* a = AdController::Get()) a->ShowAdDebuger();
         }, "SHOW AD DEBUG"},
    };
    for (const ANPair& p : singles) CreateButtonWithAction(p.action, p.name, nullptr);
    for (const engine::Ref<engine::GameObject>& o : objectsToToggle) {
        engine::GameObject* g = o.get();
        if (!g) continue;
        CreateButtonWithAction([self, o] {
            if (DebugTests* d = self.get()) d->ToggleSceneObject(o.get());
        }, "vis_" + g->name(), nullptr);
    }
    RowButtons({{[] {
                     if (auto* o = Optimzation::Optimaizor::instance.get()) o->SetCurrentSetting(o->CurrentSetting() + 1);
                 }, "Fluid Settings +1"},
                {[] {
                     if (auto* o = Optimzation::Optimaizor::instance.get()) o->SetCurrentSetting(o->CurrentSetting() - 1);
                 }, "Fluid Settings -1"}});
    // The operations a designer binds to controls, as buttons after the table.
    const ANPair tools[] = {
        {[self] { if (DebugTests* d = self.get()) d->SetUpPercennt(); }, "Percent +3"},
        {[self] { if (DebugTests* d = self.get()) d->SetDownPercennt(); }, "Percent -3"},
        {[self] { if (DebugTests* d = self.get()) d->SetUpSKipFrames(); }, "Skip frames +1"},
        {[self] { if (DebugTests* d = self.get()) d->SetDownSKipFrames(); }, "Skip frames -1"},
        {[self] { if (DebugTests* d = self.get()) d->SetUp(); }, "Step up"},
        {[self] { if (DebugTests* d = self.get()) d->SetDown(); }, "Step down"},
        {[self] { if (DebugTests* d = self.get()) d->ClearPrefsAndRestart(); }, "Clear prefs and restart"},
    };
    for (const ANPair& p : tools) CreateButtonWithAction(p.action, p.name, nullptr);
    // Optimaizor writes its quality changes here while the console exists.
    Optimzation::Optimaizor::debugConsoleLine = [self](const std::string& line) {
        if (DebugTests* d = self.get()) d->WriteLine(line);
    };
}

void DebugTests::Start() {
    if (refused_) return;
    RefreshDebug();
    StartCoroutine(FpsRoutine());
}

void DebugTests::OnDestroy() {
    if (sceneLoadedToken_) engine::SceneManager::sceneLoaded.Remove(sceneLoadedToken_);
    sceneLoadedToken_ = 0;
    if (conditionToken_) EventsController::OnCondition.Remove(conditionToken_);
    conditionToken_ = 0;
    if (Instance().get() == this || !Instance()) {
        Instance().reset();
        Optimzation::Optimaizor::debugConsoleLine = nullptr;
    }
}

// ---------------------------------------------------------------- lines
void DebugTests::WriteLine(const std::string& text) {
    engine::Log::Info(text);
    engine::Text* tmpl = writeLineTextInstance.get();
    if (!tmpl) return;
    engine::GameObject* copy = engine::Instantiate(tmpl->gameObject(), tmpl->transform().parent());
    if (!copy) return;
    copy->SetActive(true);
    if (auto* t = copy->GetComponent<engine::Text>()) t->text = text;
    text_instances.emplace_back(copy);
}

void DebugTests::ClearWriteLine() {
    for (const engine::Ref<engine::GameObject>& line : text_instances)
        if (engine::GameObject* g = line.get()) engine::Object::Destroy(g, engine::Random::Global().Range(0.0f, 0.1f));
    text_instances.clear();
}

// ---------------------------------------------------------------- buttons
void DebugTests::CreateButtonWithAction(std::function<void()> action, const std::string& label, engine::Transform* parent) {
    engine::Button* tmpl = actionButton.get();
    if (!tmpl) {
        engine::Log::Error("DebugTests: no template button for \"" + label + "\"");
        return;
    }
    tmpl->gameObject()->SetActive(true);
    engine::Transform* under = parent ? parent : tmpl->transform().parent();
    engine::GameObject* copy = engine::Instantiate(tmpl->gameObject(), under);
    tmpl->gameObject()->SetActive(false);
    if (!copy) return;
    copy->SetName(label);
    if (auto* button = copy->GetComponent<engine::Button>()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(action));
        commands_.push_back({label, button});
    }
    if (copy->transform().childCount() > 0)
        if (auto* t = copy->transform().GetChild(0)->gameObject()->GetComponent<engine::Text>()) t->text = label;
}

void DebugTests::RowButtons(const std::vector<ANPair>& pairs) {
    engine::Button* tmpl = actionButton.get();
    if (!tmpl) return;
    engine::GameObject* row = engine::GameObject::Create("Action_Layout", tmpl->transform().parent());
    row->SetLayer(tmpl->gameObject()->layer());
    auto* rt = row->AddComponent<engine::RectTransform>();
    rt->sizeDelta = {313, 70};
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->childControlWidth = true;
    layout->childForceExpandWidth = true;
    layout->spacing = 4;
    for (const ANPair& p : pairs) CreateButtonWithAction(p.action, p.name, &row->transform());
}

std::vector<std::string> DebugTests::Labels() const {
    std::vector<std::string> out;
    for (const Command& c : commands_) out.push_back(c.label);
    return out;
}

// ---------------------------------------------------------------- panel and labels
void DebugTests::TogglePanel() {
    isVisible = !isVisible;
    if (engine::RectTransform* p = hideablePanel.get())
        p->anchoredPosition = {isVisible ? -157.0f : 157.0f, p->anchoredPosition.y};
    if (engine::GameObject* lines = writeLinePanel.get()) lines->SetActive(isVisible);
    FocusCommandLine(isVisible);
}

void DebugTests::FocusCommandLine(bool on) {
    engine::InputField* field = commandLine.get();
    if (!field) return;
    if (on && !field->isFocused()) field->ActivateInputField();
    if (!on) field->DeactivateInputField();
}

bool DebugTests::CommandLineKeyDown(engine::KeyCode key) const {
    const engine::InputField* field = commandLine.get();
    return engine::Input::GetKeyDown(key) || (field && engine::Input::GetKeyDownFor(field, key));
}

void DebugTests::RefreshDebug() {
    if (engine::Text* t = devBuild.get()) t->text = "debuild: [" + engine::Application::Version() + "]";
    const engine::SceneInfo& scene = engine::SceneManager::GetActiveScene();
    if (engine::Text* t = devSceneInfo.get()) t->text = "[" + std::to_string(scene.buildIndex) + "]" + scene.name + " ";
}

engine::Sequence DebugTests::FpsRoutine() {
    for (;;) {
        if (engine::Time::timeScale != 1.0f) {
            if (engine::Text* t = fpsCounter.get()) t->text = "Pause";
            co_await engine::WaitForSeconds(0.5f);
            continue;
        }
        co_await engine::WaitForSeconds(0.1f);
        count = engine::Time::deltaTime > 0 ? 1.0f / engine::Time::deltaTime : 0.0f;
        const long shown = std::lrint(count);  // halves to even
        if (engine::Text* t = fpsCounter.get())
            t->text = "FPS :" + std::to_string(shown) + " P: " + std::to_string(engine::SystemInfo::supportedRenderTargetCount());
        co_await engine::WaitForSeconds(0.5f);
    }
}

// ---------------------------------------------------------------- editor-bound operations
void DebugTests::SetUpPercennt() {
    FluidInteraction* f = TimeSpend.get();
    if (!f) return;
    f->percentToInteract += 3;
    WriteLine(Number(f->percentToInteract));
}

void DebugTests::SetDownPercennt() {
    FluidInteraction* f = TimeSpend.get();
    if (!f) return;
    if (f->percentToInteract > 3) f->percentToInteract -= 3;
    WriteLine(Number(f->percentToInteract));
}

void DebugTests::SetUpSKipFrames() {
    FluidInteraction* f = TimeSpend.get();
    if (!f) return;
    f->SkipFramesHelper += 1;
    WriteLine("skipFrames now is " + std::to_string(f->SkipFramesHelper));
}

void DebugTests::SetDownSKipFrames() {
    FluidInteraction* f = TimeSpend.get();
    if (!f) return;
    if (f->SkipFramesHelper > 1) f->SkipFramesHelper -= 1;
    WriteLine("skipFrames now is " + std::to_string(f->SkipFramesHelper));
}

void DebugTests::SetUp() {
    if (FluidInteraction* f = TimeSpend.get()) WriteLine("step now is " + std::to_string(f->UpStep()));
}

void DebugTests::SetDown() {
    if (FluidInteraction* f = TimeSpend.get()) WriteLine("step now is " + std::to_string(f->DownStep()));
}

void DebugTests::MoveAllSpritesByZ(float motion) {
    for (engine::SpriteRenderer* s : engine::World::FindObjectsOfType<engine::SpriteRenderer>()) {
        engine::Vec3 p = s->transform().position();
        p.z += motion;
        s->transform().SetPosition(p);
    }
}

void DebugTests::MoveDecorations(bool positive) {
    engine::GameObject* g = engine::GameObject::Find("Decorations");
    if (!g) return;
    engine::Vec3 p = g->transform().position();
    p.z += positive ? 0.5f : -0.5f;
    g->transform().SetPosition(p);
}

void DebugTests::ClearPrefsAndRestart() {
    engine::Prefs::DeleteAll();
    SaveLoad::Load();
    engine::SceneManager::LoadScene("Logo");
}

void DebugTests::ReflectObjectPrpertys(engine::Component* object) { ReflectObjectFeilds(object); }

void DebugTests::ReflectObjectFeilds(engine::Component* object) {
    if (!object) return;
    WriteLine("------ Read fields of: " + object->name() + " ------");
    for (const auto& [name, value] : debug_tools::ListFields(*object)) WriteLine(name + " = " + value);
}

void DebugTests::RefSetInt(const std::string& type, const std::string& fieldName, engine::GameObject* object, int add) {
    engine::Component* target = nullptr;
    if (object)
        for (const auto& c : object->components())
            if (!c->IsDestroyPending() && c->TypeName() == type) {
                target = c.get();
                break;
            }
    if (!target) {
        engine::Log::Error("[REF] no component " + type + " on " + (object ? object->name() : std::string("no object")) +
                           "; nothing changed");
        return;
    }
    int now = 0;
    std::string why;
    if (!debug_tools::AddToIntField(*target, fieldName, add, now, why)) {
        engine::Log::Error("[REF] " + type + ": " + why + "; nothing changed");
        return;
    }
    WriteLine("[REF] " + fieldName + " now " + std::to_string(now));
}

void DebugTests::ChangeRenderPipelineAssets(const engine::RenderPipelineAsset* asset) {
    if (!asset) return;
    engine::RenderPipelineSettings copy = asset->settings;
    copy.name = asset->name();
    engine::GraphicsSettings::SetRenderPipeline(copy);
}

void DebugTests::ToggleSceneObject(engine::GameObject* object) {
    if (object) object->SetActive(!object->activeSelf());
}

void DebugTests::FluidSetScale(float resize) {
    auto* renderer = engine::World::FindObjectOfType<engine::FluidRenderer>();
    if (!renderer) return;
    renderer->renderScale = std::max(0.05f, renderer->renderScale + resize);
    WriteLine("New particles render scale: " + Number(renderer->renderScale));
}

void DebugTests::FluidRenderActive() {
    if (auto* renderer = engine::World::FindObjectOfType<engine::FluidRenderer>(true)) renderer->SetEnabled(!renderer->enabled());
}

void DebugTests::ToggleHDR() {
    auto& p = engine::GraphicsSettings::renderPipeline();
    p.supportsHDR = !p.supportsHDR;
}
void DebugTests::ToggleShadowDistance() {
    auto& p = engine::GraphicsSettings::renderPipeline();
    p.shadowDistance = p.shadowDistance == 5 ? 25 : 5;
}
void DebugTests::ToggleDynamicBatching() {
    auto& p = engine::GraphicsSettings::renderPipeline();
    p.supportsDynamicBatching = !p.supportsDynamicBatching;
}
void DebugTests::ToggleBatcher() {
    auto& p = engine::GraphicsSettings::renderPipeline();
    p.useSRPBatcher = !p.useSRPBatcher;
}
void DebugTests::RenderScaleDown() { engine::GraphicsSettings::renderPipeline().renderScale -= 0.1f; }
void DebugTests::RenderScaleUp() { engine::GraphicsSettings::renderPipeline().renderScale += 0.1f; }

// ---------------------------------------------------------------- command line
void DebugTests::RunCommand(const std::string& line) {
    const std::string wanted = Lower(Trimmed(line));
    if (wanted.empty()) {
        if (highlighted_ >= 0 && highlighted_ < static_cast<int>(commands_.size()))
            if (engine::Button* b = commands_[static_cast<size_t>(highlighted_)].button.get()) b->onClick.Invoke();
        return;
    }
    if (wanted == "help") {
        for (const Command& c : commands_) WriteLine(c.label);
        return;
    }
    for (const Command& c : commands_)
        if (Lower(Trimmed(c.label)) == wanted) {
            if (engine::Button* b = c.button.get()) b->onClick.Invoke();
            return;
        }
    WriteLine("Unknown command: " + line);
}

void DebugTests::MoveHighlight(int step) {
    if (commands_.empty()) return;
    const int n = static_cast<int>(commands_.size());
    highlighted_ = highlighted_ < 0 ? (step > 0 ? 0 : n - 1) : std::clamp(highlighted_ + step, 0, n - 1);
    ApplyHighlight();
}

void DebugTests::ApplyHighlight() {
    for (size_t i = 0; i < commands_.size(); ++i) {
        engine::Button* b = commands_[i].button.get();
        if (!b) continue;
        const bool on = static_cast<int>(i) == highlighted_;
        if (auto* g = b->targetGraphic.get()) g->color = on ? engine::Color{1.0f, 0.85f, 0.4f, 1} : engine::Color{1, 1, 1, 1};
        if (on) ScrollTo(b);
    }
}

// Scrolls the button column so that the button (or the row holding it) is in view.
void DebugTests::ScrollTo(engine::Button* button) {
    auto* scroll = button->GetComponentInParent<engine::ScrollRect>();
    engine::RectTransform* content = scroll ? scroll->content.get() : nullptr;
    if (!content) return;
    engine::Transform* item = &button->transform();
    while (item->parent() && item->parent() != &content->transform()) item = item->parent();
    auto* rt = item->parent() ? item->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    auto* view = scroll->viewport ? scroll->viewport.get() : scroll->GetComponent<engine::RectTransform>();
    if (!rt || !view) return;
    const float viewHeight = view->rect().height, half = rt->rect().height / 2;
    const float center = rt->anchoredPosition.y;  // from the content's top, downwards negative
    float offset = content->anchoredPosition.y;
    if (center + offset > -half) offset = -half - center;
    if (center + offset < -viewHeight + half) offset = -viewHeight + half - center;
    content->anchoredPosition.y = std::max(0.0f, offset);
}

void DebugTests::Update() {
    engine::InputField* field = commandLine.get();
    if (!field || !isVisible) return;
    using engine::KeyCode;
    // BackQuote belongs to the opener: its character never stays in the line.
    if (field->text.find('`') != std::string::npos) {
        std::string line = field->text;
        std::erase(line, '`');
        field->SetTextWithoutNotify(line);
    }
    if (CommandLineKeyDown(KeyCode::Up)) MoveHighlight(-1);
    if (CommandLineKeyDown(KeyCode::Down)) MoveHighlight(+1);
    if (CommandLineKeyDown(KeyCode::Return) || CommandLineKeyDown(KeyCode::KeypadEnter)) {
        const std::string line = field->text;
        field->SetTextWithoutNotify("");
        if (!Trimmed(line).empty()) WriteLine("> " + line);
        RunCommand(line);
    }
    // The line keeps the keyboard while the console is shown (Return and Escape end a field's edit).
    if (DebugTests::Get() == this && isVisible) FocusCommandLine(true);
}
