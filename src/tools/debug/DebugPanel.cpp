#include "tools/debug/DebugPanel.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/widgets/text.h"
#include "tools/debug/DebugGate.h"

LF_REGISTER_COMPONENT(DebugPanel)
LF_REGISTER_METHOD(DebugPanel, Clear)
LF_REGISTER_METHOD(DebugPanel, SwitchState)

namespace {
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { DebugPanel::instance.reset(); });
constexpr int kRun = 40;
}  // namespace

void DebugPanel::Serialize(engine::Archive& ar) {
    ar("debugText", debugText);
    ar("scrollObject", scrollObject);
}

void DebugPanel::Awake() { debug_tools::Allowed(*this); }

DebugPanel* DebugPanel::Get() {
    if (DebugPanel* p = instance.get()) return p;
    engine::GameObject* g = engine::Instantiate(engine::TemplateRef{"Debug"});
    if (!g) return nullptr;
    DebugPanel* panel = g->GetComponent<DebugPanel>();
    if (!panel) {
        engine::Log::Error("The template \"Debug\" has no DebugPanel");
        engine::Object::Destroy(g);
        return nullptr;
    }
    engine::GameObject::DontDestroyOnLoad(g);
    instance = panel;
    return panel;
}

std::string DebugPanel::Wrapped(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / kRun + 1);
    int count = 0;
    for (char ch : text) {
        if (ch == ' ' || ch == '\n') {
            count = 0;
        } else if (++count == kRun) {
            // The character after the break is passed over: it starts the new run uncounted.
            out += '\n';
            count = 0;
        }
        out += ch;
    }
    return out;
}

void DebugPanel::SendMessage(const std::string& text) {
    if (engine::Text* t = debugText.get()) t->text += Wrapped(text) + "\n";
}

void DebugPanel::Clear() {
    if (engine::Text* t = debugText.get()) t->text.clear();
}

void DebugPanel::SwitchState() {
    if (engine::GameObject* g = scrollObject.get()) g->SetActive(!g->activeSelf());
}
