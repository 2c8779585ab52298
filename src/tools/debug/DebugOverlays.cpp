#include "tools/debug/DebugOverlays.h"

#include <algorithm>
#include <cstdio>

#include "core/rig/Core.h"
#include "engine/application.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/screen.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "tools/debug/DebugGate.h"
#include "tools/debug/ScreenChanger.h"

LF_REGISTER_COMPONENT(FPSometr)
LF_REGISTER_COMPONENT(GUIDevSimple)
LF_REGISTER_COMPONENT(InfoHelper)
LF_REGISTER_COMPONENT(BannerImitator)
LF_REGISTER_COMPONENT(SpriteNullCheck)
LF_REGISTER_COMPONENT(ButtonChangeSize)
LF_REGISTER_COMPONENT(ButtonChangeDynamicResolution)
LF_REGISTER_COMPONENT(ButtonChangeQuality)
LF_REGISTER_ASSET(DebugTools)
LF_REGISTER_COMPONENT(SceneManagerEditor)

// ---------------------------------------------------------------- FPSometr
void FPSometr::Serialize(engine::Archive& ar) {
    ar("updateInterval", updateInterval);
    ar("FPS", FPS);
}

void FPSometr::Awake() { debug_tools::Allowed(*this); }

void FPSometr::Start() {
    lastInterval = static_cast<float>(engine::Time::unscaledTime);
    frames = 0;
}

void FPSometr::Update() {
    ++frames;
    const float now = static_cast<float>(engine::Time::unscaledTime);
    if (now <= lastInterval + updateInterval) return;
    fps = static_cast<float>(frames) / (now - lastInterval);
    frames = 0;
    lastInterval = now;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", fps);
    if (engine::Text* t = FPS.get()) t->text = std::string("FPS: ") + buf;
}

// ---------------------------------------------------------------- GUIDevSimple
void GUIDevSimple::Serialize(engine::Archive& ar) {
    ar("WinLooseGO", WinLooseGO);
    ar("WinLooseText", WinLooseText);
}

void GUIDevSimple::Awake() {
    if (!debug_tools::Allowed(*this)) return;
    engine::GameObject* go = WinLooseGO.get();
    if (!go) return;
    WinLooseText = go->GetComponentInChildren<engine::Text>(true);
    go->SetActive(false);
}

void GUIDevSimple::Update() {
    const Core* core = Core::Get();
    if (!core) return;
    switch (core->CurrentState()) {
        case Core::State::Win: Show("Winner"); break;
        case Core::State::DieKnightWater:
        case Core::State::DieKnightLava: Show("Loose"); break;
        default: break;
    }
}

void GUIDevSimple::Show(const char* text) {
    if (engine::GameObject* go = WinLooseGO.get()) go->SetActive(true);
    if (engine::Text* t = WinLooseText.get()) t->text = text;
}

// ---------------------------------------------------------------- InfoHelper
void InfoHelper::Awake() {
    if (!debug_tools::Allowed(*this)) return;
    levelName = engine::SceneManager::GetActiveScene().name;
    myTimer = 0;
}

void InfoHelper::Update() { myTimer += engine::Time::deltaTime; }

// ---------------------------------------------------------------- BannerImitator
void BannerImitator::Serialize(engine::Archive& ar) { ar("rt", rt); }

void BannerImitator::Awake() { debug_tools::Allowed(*this); }

void BannerImitator::OnEnable() {
    if (!engine::Application::DevMode()) return;
    if (engine::RectTransform* r = rt.get()) r->gameObject()->SetActive(false);
}

// ---------------------------------------------------------------- SpriteNullCheck
void SpriteNullCheck::Serialize(engine::Archive& ar) { ar("validate", validate); }

void SpriteNullCheck::Awake() {
    if (!debug_tools::Allowed(*this)) return;
    if (validate) Check();
}

bool SpriteNullCheck::Check() {
    spriteObjects.clear();
    bool listed = false;
    auto addOnce = [](std::vector<engine::Ref<engine::GameObject>>& list, engine::GameObject* g) {
        if (std::find(list.begin(), list.end(), engine::Ref<engine::GameObject>(g)) == list.end()) list.emplace_back(g);
    };
    for (engine::SpriteRenderer* r : engine::World::FindObjectsOfType<engine::SpriteRenderer>(true)) {
        if (r->shape != engine::SpriteShape::Image || !r->sprite.empty()) continue;
        engine::GameObject* g = r->gameObject();
        if (g->name() == "Ground") {
            engine::Object::Destroy(r);
            continue;
        }
        addOnce(spriteObjects, g);
        addOnce(nullSpritesRenderer, g);
        listed = true;
        engine::Log::Info("ЭТО БЫЛ ДУПЛИКАТ ИЛИ ПРОСТО НУЛЕВОЙ СПРАЙТ, ЗАМЕНИ ЕГО " + g->name());
    }
    engine::Log::Info(" ДУПЛИКАТ ПОИСК");
    return listed;
}

// ---------------------------------------------------------------- resolution buttons
void ButtonChangeSize::Serialize(engine::Archive& ar) {
    ar("Btn", Btn);
    ar("T", T);
}

void ButtonChangeSize::Awake() {
    if (!debug_tools::Allowed(*this)) return;
    if (engine::Button* b = Btn.get()) b->onClick.AddListener([] {
        if (ScreenChanger* s = ScreenChanger::instance.get()) s->ChangeResolution();
    });
    Refresh();
}

void ButtonChangeSize::Update() { Refresh(); }

void ButtonChangeSize::Refresh() {
    if (engine::Text* t = T.get())
        t->text = "Size: " + std::to_string(engine::Screen::width()) + "x" + std::to_string(engine::Screen::height());
}

void ButtonChangeDynamicResolution::Serialize(engine::Archive& ar) {
    ar("buttChangeDR", buttChangeDR);
    ar("textOnButt", textOnButt);
}

void ButtonChangeDynamicResolution::Awake() {
    if (!debug_tools::Allowed(*this)) return;
    if (engine::Button* b = buttChangeDR.get()) b->onClick.AddListener([] {});
}

void ButtonChangeQuality::Serialize(engine::Archive& ar) {
    ar("Btn", Btn);
    ar("T", T);
}

void ButtonChangeQuality::Awake() {
    if (!debug_tools::Allowed(*this)) return;
    if (engine::Button* b = Btn.get()) b->onClick.AddListener([] {});
}

void SceneManagerEditor::Awake() { debug_tools::Allowed(*this); }
