#pragma once
// Components that bind widget texts to terms.
//  - Localize: shows a term in the Text (or world TextMesh) on its object, and again whenever the
//    language changes; SetTerm changes the term at run time.
//  - LocalizationParams: parameter values for the Localize components on the same object. A value
//    may itself be a term ("Menu/on"), translated when it is set with localize = true.
#include <string>

#include "engine/localization/localization_manager.h"
#include "engine/kernel/object.h"

namespace engine {

struct LocalizationParam {
    std::string name;
    std::string value;
    bool localize = false;  // the value is a term
    void Serialize(Archive& ar);
};

class LocalizationParams : public Component {
public:
    std::vector<LocalizationParam> parameters;

    void Serialize(Archive& ar) override;
    // Sets (or adds) a parameter and re-localises the texts of this object.
    void SetParameterValue(const std::string& name, const std::string& value, bool localize = false);
    std::string GetParameterValue(const std::string& name) const;
    LocalizationParameters Resolved() const;  // term values translated
};

class Localize : public Component {
public:
    std::string term;
    bool localizeOnAwake = true;

    void Serialize(Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    const std::string& Term() const { return term; }
    void SetTerm(const std::string& newTerm);
    // Puts the current translation into the text now.
    void OnLocalize(bool force = false);
    const std::string& translation() const { return shown_; }

private:
    void OnLanguageChanged() { OnLocalize(); }
    std::string shown_;
};

}  // namespace engine
