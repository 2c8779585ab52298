#pragma once
// The game's texts by term, in every language the game ships.
//
// Data: content/lang/languages.json lists the languages in order,
//   {"languages": [{"code": "en", "name": "English", "enabled": true}, ...]}
// and content/lang/<code>.json holds one language's terms,
//   {"code": "en", "name": "English", "terms": {"Menu/on": "ON", "Level": "Level {num}", ...}}
// Terms may carry parameters, written {name} or {0}; values come from a LocalizationParams holder
// or the call. A term missing from the current language shows its key, and is logged once.
//
// The current language is restored at start from the preferences ("Language"); without one it is
// the first enabled language. Changing it raises OnLocalizeEvent, and every Localize component
// re-localises its text.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/kernel/event.h"

namespace engine {

// Parameter values by name, in the order they were set.
using LocalizationParameters = std::vector<std::pair<std::string, std::string>>;

class LocalizationManager {
public:
    static constexpr const char* kPrefsKey = "Language";

    // Language codes in list order (regional variants such as "zh-CN" included); disabled
    // languages are left out unless asked for.
    static std::vector<std::string> GetAllLanguagesCode(bool skipDisabled = true);
    static std::vector<std::string> GetAllLanguages(bool skipDisabled = true);  // names
    static bool HasLanguage(std::string_view code, bool skipDisabled = true);

    static std::string CurrentLanguageCode();
    static std::string CurrentLanguage();  // its name
    // Makes a language current, saves the choice in the preferences and re-localises every text.
    // False (logged) for an unknown code; nothing changes then.
    static bool SetCurrentLanguageCode(const std::string& code);

    // The term's text in the current language with its parameters applied; a missing term gives
    // the key (logged once per language and term).
    static std::string GetTranslation(std::string_view term, const LocalizationParameters* params = nullptr);
    static bool TryGetTranslation(std::string_view term, std::string& out, const std::string& languageCode = "");
    static bool HasTerm(std::string_view term);
    // Replaces {name} and {N} (N: position in the list) with the values; unknown ones stay.
    static std::string ApplyParameters(std::string_view text, const LocalizationParameters& params);

    // Raised whenever texts must be localised again (language change, LocalizeAll).
    static inline Event<> OnLocalizeEvent;
    static void LocalizeAll();

    // Reads the data again from the content folder (also done lazily on first use).
    static bool Load();
    // Forgets everything (tests, World::Reset): the next use loads again.
    static void Reset();
};

}  // namespace engine
