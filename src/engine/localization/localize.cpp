/*
 * Keeps the text on an object equal to the translation of its term. While enabled, a Localize
 * listens for language changes; each refresh collects the parameters of the LocalizationParams on
 * its object, asks LocalizationManager for the text and writes it to the widget. Setting a
 * parameter triggers the same refresh from the other side.
 */
#include "engine/localization/localize.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/text.h"

namespace engine {

LF_REGISTER_COMPONENT(Localize)
LF_REGISTER_COMPONENT(LocalizationParams)

void LocalizationParam::Serialize(Archive& ar) {
    ar("name", name);
    ar("value", value);
    ar("localize", localize);
}

// ---------------------------------------------------------------- LocalizationParams

void LocalizationParams::Serialize(Archive& ar) { ar("parameters", parameters); }

void LocalizationParams::SetParameterValue(const std::string& name, const std::string& value, bool localize) {
    bool found = false;
    for (auto& p : parameters)
        if (p.name == name) {
            p.value = value;
            p.localize = localize;
            found = true;
            break;
        }
    if (!found) parameters.push_back({name, value, localize});
    // Disabled ones can be skipped because OnEnable refreshes them.
    for (auto* l : GetComponents<Localize>())
        if (l->isActiveAndEnabled()) l->OnLocalize(true);
}

std::string LocalizationParams::GetParameterValue(const std::string& name) const {
    for (auto& p : parameters)
        if (p.name == name) return p.value;
    return {};
}

// Translates at each call instead of storing the result, so term values follow a language change.
LocalizationParameters LocalizationParams::Resolved() const {
    LocalizationParameters out;
    for (auto& p : parameters)
        out.emplace_back(p.name, p.localize ? LocalizationManager::GetTranslation(p.value) : p.value);
    return out;
}

// ---------------------------------------------------------------- Localize

void Localize::Serialize(Archive& ar) {
    ar("term", term);
    ar("localizeOnAwake", localizeOnAwake);
}

void Localize::Awake() {
    if (localizeOnAwake) OnLocalize(true);
}

// The refresh after subscribing catches up with changes raised while the component was disabled.
void Localize::OnEnable() {
    LocalizationManager::OnLocalizeEvent.Add(this, &Localize::OnLanguageChanged);
    OnLocalize();
}

void Localize::OnDisable() { LocalizationManager::OnLocalizeEvent.Remove(this, &Localize::OnLanguageChanged); }

void Localize::SetTerm(const std::string& newTerm) {
    term = newTerm;
    OnLocalize(true);
}

void Localize::OnLocalize(bool) {
    // An empty term leaves the widget's text untouched.
    if (term.empty()) return;
    LocalizationParameters params;
    // Lists are joined in component order, so positions run on across holders: after one with two
    // parameters, "{2}" is the first of the next.
    for (auto* p : GetComponents<LocalizationParams>()) {
        auto r = p->Resolved();
        params.insert(params.end(), r.begin(), r.end());
    }
    shown_ = LocalizationManager::GetTranslation(term, &params);
    if (auto* t = GetComponent<Text>()) t->text = shown_;
    else if (auto* m = GetComponent<TextMesh>()) m->text = shown_;
}

}  // namespace engine
