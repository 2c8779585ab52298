/*
 * Reads the language list and each language's term tables into memory and answers text queries
 * from them. Queries about languages and terms pass through EnsureLoaded, so the first one after
 * the start or after a reset triggers Load. All of them share one State: the tables, the current
 * code and the missing terms already logged. GetTranslation looks a term up with
 * TryGetTranslation, falls back to the term itself, then fills in parameters. A language change
 * updates the state before it raises the event, because the listeners ask for their new texts at
 * once.
 */
#include "engine/localization/localization_manager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/json_record.h"
#include "engine/kernel/log.h"
#include "engine/prefs.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/world.h"

namespace engine {
namespace {

struct Language {
    std::string code;
    std::string name;
    bool enabled = true;
    // The transparent comparator lets TryGetTranslation search with a string_view without building
    // a std::string for each look-up.
    std::map<std::string, std::string, std::less<>> terms;
};

struct State {
    // Says that a load was tried, not that it succeeded: Load sets it before reading, so missing
    // data is not read and logged again on each query.
    bool loaded = false;
    std::vector<Language> languages;
    std::string current;
    std::set<std::string> reportedMissing;  // "code\nterm"
};

// A function-local static is built on first use, so a caller that runs during static
// initialisation still gets a constructed state.
State& St() {
    static State s;
    return s;
}

// Drops the tables on World::Reset, so each test (and each content root) loads its own.
class LocalizationSystem : public System {
public:
    void Reset() override { LocalizationManager::Reset(); }
};

// The system is static because World receives a bare pointer to it that must outlive this call;
// the flag keeps repeated calls from adding it twice.
void RegisterSystem() {
    static LocalizationSystem sys;
    static bool added = false;
    if (!added) {
        World::AddSystem(&sys);
        added = true;
    }
}

// Language codes name files: letters, digits and '-' / '_' only.
bool ValidCode(const std::string& code) {
    // The code is joined into paths under lang/, so dots and slashes must not pass: "zh-CN" is
    // accepted, "../x" fails at its first dot. An empty code is refused too, which lets an empty
    // string stand for "no language" elsewhere.
    if (code.empty() || code.size() > 16) return false;
    // The cast is needed because std::isalnum is undefined for negative values, which a plain char
    // may hold for non-ASCII bytes.
    for (char c : code)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

// Each failure is logged here with the path, so callers only skip the file; `out` is meant to be
// used only after a true result.
bool ReadJson(const std::string& path, nlohmann::json& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        Log::Error("Localization: cannot read " + path);
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    std::string error;
    if (json::ParseText(ss.str(), out, &error) != json::ParseStatus::Ok) {
        Log::Error("Localization: " + path + " is not a JSON object: " + error);
        return false;
    }
    if (!out.is_object()) {
        Log::Error("Localization: " + path + " is not a JSON object");
        return false;
    }
    return true;
}

void EnsureLoaded() {
    RegisterSystem();
    if (!St().loaded) LocalizationManager::Load();
}

// The pointer aims into the languages vector, so it must not be kept across Load or Reset, or
// while Load is still adding entries.
const Language* Find(const std::string& code) {
    for (const Language& l : St().languages)
        if (l.code == code) return &l;
    return nullptr;
}

}  // namespace

// The result tells only whether languages.json gave a list. A bad entry, or a term table that
// cannot be read, is logged and skipped, and the result stays true.
bool LocalizationManager::Load() {
    RegisterSystem();
    State& s = St();
    s.loaded = true;
    s.languages.clear();
    s.reportedMissing.clear();
    std::string dir = Resources::ContentRoot() + "/lang/";
    nlohmann::json index;
    bool ok = ReadJson(dir + "languages.json", index);
    if (ok) {
        auto it = index.find("languages");
        if (it == index.end() || !it->is_array()) {
            Log::Error("Localization: " + dir + "languages.json has no \"languages\" list");
            ok = false;
        } else {
            for (const auto& entry : *it) {
                if (!entry.is_object() || !entry.contains("code") || !entry["code"].is_string()) {
                    Log::Error("Localization: " + dir + "languages.json: a language entry without a code is skipped");
                    continue;
                }
                Language lang;
                lang.code = entry["code"].get<std::string>();
                if (!ValidCode(lang.code)) {
                    Log::Error("Localization: bad language code \"" + lang.code + "\" skipped");
                    continue;
                }
                // Find sees only the languages already pushed, so the first of two entries with
                // the same code is kept.
                if (Find(lang.code)) {
                    Log::Error("Localization: language " + lang.code + " listed twice");
                    continue;
                }
                lang.name = lang.code;
                if (auto n = entry.find("name"); n != entry.end() && n->is_string()) lang.name = n->get<std::string>();
                else if (n != entry.end())
                    Log::Error("Localization: " + dir + "languages.json: language " + lang.code +
                               ": field 'name' is not a text; the code is its name");
                if (auto e = entry.find("enabled"); e != entry.end() && e->is_boolean()) lang.enabled = e->get<bool>();
                else if (e != entry.end())
                    Log::Error("Localization: " + dir + "languages.json: language " + lang.code +
                               ": field 'enabled' is not true or false; it stays enabled");
                // The language's main table, then its topic tables (lang/<code>/*.json, in name order),
                // so each part of the game keeps its words in a file of its own.
                std::vector<std::string> files{dir + lang.code + ".json"};
                // With the error_code overload of is_directory, a language without a topic folder
                // simply has no extra files; nothing is thrown.
                std::error_code ec;
                std::vector<std::string> extra;
                if (std::filesystem::is_directory(dir + lang.code, ec))
                    for (const auto& f : std::filesystem::directory_iterator(dir + lang.code, ec))
                        if (f.is_regular_file(ec) && f.path().extension() == ".json") extra.push_back(f.path().string());
                // Directory iteration has no specified order. Sorting makes the winner of a doubly
                // defined term the same on every machine, and appending after the main table lets
                // the main table win over the topics.
                std::sort(extra.begin(), extra.end());
                files.insert(files.end(), extra.begin(), extra.end());
                for (const std::string& file : files) {
                    nlohmann::json terms;
                    // Skipping a table does not drop the language: it is still listed, with
                    // whatever terms its other tables gave.
                    if (!ReadJson(file, terms)) continue;
                    auto t = terms.find("terms");
                    if (t == terms.end() || !t->is_object()) {
                        Log::Error("Localization: " + file + " has no \"terms\" object");
                        continue;
                    }
                    for (auto e = t->begin(); e != t->end(); ++e) {
                        if (!e.value().is_string()) {
                            Log::Error("Localization: " + file + ": term " + e.key() + " is not a text");
                            continue;
                        }
                        // emplace leaves an existing key alone, so the text read first survives
                        // and the later one is only reported.
                        if (!lang.terms.emplace(e.key(), e.value().get<std::string>()).second)
                            Log::Error("Localization: " + file + ": term " + e.key() + " is defined twice; the first stays");
                    }
                }
                s.languages.push_back(std::move(lang));
            }
        }
    }
    // The language restored from the preferences, else the first enabled one.
    std::string saved = Prefs::GetString(kPrefsKey, "");
    // Cleared first so that the code stays empty when no language is enabled; look-ups then fail
    // and GetTranslation returns the terms themselves.
    s.current.clear();
    // A saved code that is unknown or disabled by now falls through to the first enabled language.
    // With "en" disabled and "de", "fr" enabled, "de" is taken. The stored preference is not
    // rewritten.
    if (const Language* l = Find(saved); l && l->enabled) s.current = saved;
    else
        for (const Language& l2 : s.languages)
            if (l2.enabled) {
                s.current = l2.code;
                break;
            }
    return ok;
}

// Listeners of OnLocalizeEvent and the saved preference are left alone, so the next load can
// restore the same language.
void LocalizationManager::Reset() {
    State& s = St();
    s.loaded = false;
    s.languages.clear();
    s.current.clear();
    s.reportedMissing.clear();
}

std::vector<std::string> LocalizationManager::GetAllLanguagesCode(bool skipDisabled) {
    EnsureLoaded();
    std::vector<std::string> out;
    for (const Language& l : St().languages)
        if (l.enabled || !skipDisabled) out.push_back(l.code);
    return out;
}

// Filters exactly as GetAllLanguagesCode does, so with the same argument, equal positions in the
// two lists mean the same language.
std::vector<std::string> LocalizationManager::GetAllLanguages(bool skipDisabled) {
    EnsureLoaded();
    std::vector<std::string> out;
    for (const Language& l : St().languages)
        if (l.enabled || !skipDisabled) out.push_back(l.name);
    return out;
}

bool LocalizationManager::HasLanguage(std::string_view code, bool skipDisabled) {
    EnsureLoaded();
    const Language* l = Find(std::string(code));
    return l && (l->enabled || !skipDisabled);
}

std::string LocalizationManager::CurrentLanguageCode() {
    EnsureLoaded();
    return St().current;
}

// Empty when no language is current.
std::string LocalizationManager::CurrentLanguage() {
    EnsureLoaded();
    const Language* l = Find(St().current);
    return l ? l->name : std::string();
}

bool LocalizationManager::SetCurrentLanguageCode(const std::string& code) {
    EnsureLoaded();
    // Only presence in the list is checked, so a disabled language can be made current too.
    if (!Find(code)) {
        Log::Error("Localization: unknown language " + code);
        return false;
    }
    // Compared before the assignment: choosing the current language again still writes the
    // preference but raises no event.
    bool changed = St().current != code;
    St().current = code;
    Prefs::SetString(kPrefsKey, code);
    if (changed) LocalizeAll();
    return true;
}

// An empty languageCode means the current language. On failure `out` keeps its old value and
// nothing is logged, so this suits probing.
bool LocalizationManager::TryGetTranslation(std::string_view term, std::string& out, const std::string& languageCode) {
    EnsureLoaded();
    const Language* l = Find(languageCode.empty() ? St().current : languageCode);
    if (!l) return false;
    auto it = l->terms.find(term);
    if (it == l->terms.end()) return false;
    out = it->second;
    return true;
}

bool LocalizationManager::HasTerm(std::string_view term) {
    std::string unused;
    return TryGetTranslation(term, unused);
}

std::string LocalizationManager::GetTranslation(std::string_view term, const LocalizationParameters* params) {
    std::string text;
    if (!TryGetTranslation(term, text)) {
        State& s = St();
        // Codes cannot contain a newline (see ValidCode), so two different pairs of code and term
        // never share a key.
        std::string key = s.current + "\n" + std::string(term);
        if (s.reportedMissing.insert(key).second)
            Log::Warning("Localization: missing term \"" + std::string(term) + "\" in language " +
                         (s.current.empty() ? std::string("(none)") : s.current));
        text = std::string(term);
    }
    // Runs on the fallback as well, so a missing term written as "Level {num}" still shows its
    // number.
    if (params && !params->empty()) text = ApplyParameters(text, *params);
    return text;
}

// One pass from left to right: "Level {num}" with num = 3 gives "Level 3". Inserted values are not
// scanned again, so a value that contains "{0}" appears as it is.
std::string LocalizationManager::ApplyParameters(std::string_view text, const LocalizationParameters& params) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            size_t close = text.find('}', i + 1);
            // Refuses "{}" and names above 63 characters, so a stray brace does not take a long
            // stretch of text for a name.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 64) {
                std::string_view name = text.substr(i + 1, close - i - 1);
                const std::string* value = nullptr;
                // With duplicate names the first entry wins.
                for (const auto& [k, v] : params)
                    if (k == name) {
                        value = &v;
                        break;
                    }
                // A name match goes before a position: "{1}" takes the second value unless a
                // parameter is called "1". Fewer than four digits keeps stoi within 0 to 999, so
                // it cannot overflow; a position past the end counts as unknown.
                if (!value && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                    name.size() < 4) {
                    size_t n = static_cast<size_t>(std::stoi(std::string(name)));
                    if (n < params.size()) value = &params[n].second;
                }
                if (value) {
                    out += *value;
                    i = close + 1;
                    continue;
                }
            }
        }
        // For an unknown placeholder only the brace is copied and the scan goes on right behind
        // it, so one nested later is still found: "{x {0}" with first value 5 gives "{x 5".
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

void LocalizationManager::LocalizeAll() { OnLocalizeEvent.Invoke(); }

}  // namespace engine
