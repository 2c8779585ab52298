#pragma once
// The interface language on the core rig: the language button's cycle through the languages, and
// the language code's part of the saved game ("lC").
//
// The saved code is applied when the saved game is read, so the player's choice holds from the
// start of the next run (without a saved code the language the localization layer restored stays).
#include <string>
#include <vector>

#include "core/rig/CoreSingleton.h"
#include "core/rig/PackedText.h"
#include "engine/kernel/event.h"

class LocalizationsController : public CoreSingleton<LocalizationsController> {
public:
    struct PackingData {
        std::string lC;
        template <class V>
        void Fields(V& v) {
            v("lC", lC);
        }
        bool operator==(const PackingData&) const = default;
    };

    // Raised after a language switch.
    static inline engine::Event<> LocalizationSwitched;

    // --- fields, in declaration order ---
    std::vector<std::string> languages;  // set on the rig; not read
    std::string languageCode;            // the code chosen through this service; none until set

    void Serialize(engine::Archive& ar) override;

    // Moves to the next language of the list; a press of the language button (firstTime) passes
    // over "zh-CN".
    void SwitchLanguageToNext(bool firstTime);
    // Makes a code the localization layer's current language; `languageCode` does not change.
    static void SetLanguageCode(const std::string& langCode);

    std::string ToJson() const;
    // The saved part "lC": its code becomes `languageCode` and the current language. Without one,
    // `languageCode` records the current language when the list has it, else "en", and the
    // language stays as it is.
    void LoadData(const std::string& data);

private:
    PackedText<PackingData> packed_;
};
