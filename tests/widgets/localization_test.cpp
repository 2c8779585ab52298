// Terms, languages, parameters and texts bound to terms.
#include "ui_fixture.h"
#include "engine/localization/localize.h"
#include "engine/prefs.h"
#include "engine/kernel/resources.h"
#include "engine/widgets/text.h"

using namespace engine;

namespace {

// Runs the language manager on small tables written for the test. SetUp opens an in-memory
// preference store and writes the files before it calls Reset, because the manager reads the
// language list, the tables and the saved language code afresh after a Reset. A test that rewrites
// a file therefore has to call Reset again. TearDown resets manager and preferences once more, so
// a chosen language does not reach the next test.
class LocalizationTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Prefs::OpenInMemory();
        WriteContent("lang/languages.json", R"({"languages": [
            {"code": "en", "name": "English"},
            {"code": "ru", "name": "Русский"},
            {"code": "xx", "name": "Hidden", "enabled": false},
            {"code": "zh-CN", "name": "中文"}]})");
        WriteContent("lang/en.json", R"({"code": "en", "terms": {
            "Menu/play": "Play", "Menu/on": "ON", "Level": "Level {num}",
            "Sound": "Sound: {state}", "Pair": "{0} of {1}"}})");
        // Has no "Pair", which the English table does have; the missing-term test relies on that
        // gap.
        WriteContent("lang/ru.json", R"({"code": "ru", "terms": {
            "Menu/play": "Играть", "Menu/on": "ВКЛ", "Level": "Уровень {num}", "Sound": "Звук: {state}"}})");
        WriteContent("lang/xx.json", R"({"terms": {}})");
        WriteContent("lang/zh-CN.json", R"({"terms": {"Menu/play": "开始"}})");
        LocalizationManager::Reset();
    }
    void TearDown() override {
        LocalizationManager::Reset();
        Prefs::OpenInMemory();
        UiTest::TearDown();
    }
    // Builds a label whose text comes from the term. The text is filled in by SetTerm itself, so
    // callers can check it without running a frame.
    Text* LocalizedText(const std::string& term) {
        Canvas* c = MakeCanvas();
        RectTransform* rt = Widget("Label", c->gameObject(), {0, 0}, {400, 100});
        Text* t = Add<Text>(rt);
        Add<Localize>(rt)->SetTerm(term);
        return t;
    }
};

TEST_F(LocalizationTest, LanguagesInListOrderWithoutDisabledOnesAndTheFirstIsCurrent) {
    EXPECT_EQ(LocalizationManager::GetAllLanguagesCode(), (std::vector<std::string>{"en", "ru", "zh-CN"}));
    // Passing false brings in the disabled "xx" as well, hence four codes instead of three.
    EXPECT_EQ(LocalizationManager::GetAllLanguagesCode(false).size(), 4u);
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "en");
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
}

TEST_F(LocalizationTest, TextBoundToTermChangesWhenTheLanguageChanges) {
    Text* t = LocalizedText("Menu/play");
    EXPECT_EQ(t->text, "Play");
    int notices = 0;
    // The callback holds a reference to the local counter, so it has to be removed before the test
    // returns; the event outlives this function.
    auto token = LocalizationManager::OnLocalizeEvent.Add([&] { ++notices; });
    EXPECT_TRUE(LocalizationManager::SetCurrentLanguageCode("ru"));
    EXPECT_EQ(t->text, "Играть");
    EXPECT_EQ(notices, 1);
    LocalizationManager::SetCurrentLanguageCode("ru");  // no change, no notice
    EXPECT_EQ(notices, 1);
    LocalizationManager::OnLocalizeEvent.Remove(token);
    // A disabled text catches up when it is enabled again.
    t->gameObject()->SetActive(false);
    LocalizationManager::SetCurrentLanguageCode("zh-CN");
    // While its object is inactive the label misses the change to zh-CN and keeps the Russian
    // text.
    EXPECT_EQ(t->text, "Играть");
    t->gameObject()->SetActive(true);
    EXPECT_EQ(t->text, "开始");
}

TEST_F(LocalizationTest, MissingTermShowsItsKeyAndIsLoggedOnce) {
    Text* t = LocalizedText("Shop/title");
    EXPECT_EQ(t->text, "Shop/title");
    // With the lookup made by the label this makes three misses of the same key, yet the log may
    // mention it once.
    LocalizationManager::GetTranslation("Shop/title");
    LocalizationManager::GetTranslation("Shop/title");
    int count = 0;
    for (const LogEntry& e : Log::Captured())
        if (e.message.find("Shop/title") != std::string::npos) ++count;
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(Logged("missing term \"Shop/title\" in language en"));
    // Missing in one language only: that language shows the key.
    LocalizationManager::SetCurrentLanguageCode("ru");
    // There is no fallback to English: the result is the key "Pair", not the English pattern "{0}
    // of {1}".
    EXPECT_EQ(LocalizationManager::GetTranslation("Pair"), "Pair");
}

TEST_F(LocalizationTest, ParametersByNameByPositionAndAsTerms) {
    LocalizationParameters p{{"num", "12"}};
    EXPECT_EQ(LocalizationManager::GetTranslation("Level", &p), "Level 12");
    // The names "a" and "b" match no placeholder, so the values go in by position: {0} takes 3 and
    // {1} takes 5.
    LocalizationParameters pair{{"a", "3"}, {"b", "5"}};
    EXPECT_EQ(LocalizationManager::GetTranslation("Pair", &pair), "3 of 5");
    // A placeholder without a matching parameter stays in the text as written.
    EXPECT_EQ(LocalizationManager::ApplyParameters("{missing} {num}", p), "{missing} 12");

    Text* t = LocalizedText("Sound");
    auto* params = t->gameObject()->AddComponent<LocalizationParams>();
    // The last argument marks the value as a term, so "Menu/on" is translated to "ON" before it
    // replaces {state}.
    params->SetParameterValue("state", "Menu/on", true);
    EXPECT_EQ(t->text, "Sound: ON");
    LocalizationManager::SetCurrentLanguageCode("ru");
    // Both the pattern and the inserted term are translated again on a language change.
    EXPECT_EQ(t->text, "Звук: ВКЛ");
}

TEST_F(LocalizationTest, ChosenLanguageIsRestoredAtTheNextStart) {
    LocalizationManager::SetCurrentLanguageCode("ru");
    EXPECT_EQ(Prefs::GetString(LocalizationManager::kPrefsKey), "ru");
    // Reset plays the part of a restart: the manager forgets its state while the preferences keep
    // "ru".
    LocalizationManager::Reset();
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "ru");
    // An unknown or disabled saved code falls back to the first language.
    Prefs::SetString(LocalizationManager::kPrefsKey, "xx");
    LocalizationManager::Reset();
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "en");
    // A code that is not in the list is refused, and the current language stays as it was.
    EXPECT_FALSE(LocalizationManager::SetCurrentLanguageCode("../../etc"));
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "en");
}

TEST_F(LocalizationTest, BrokenFilesAreLoggedAndLoseOnlyTheirOwnTerms) {
    WriteContent("lang/ru.json", "{not json");
    // Of the four entries two survive: "../x" is rejected as a code and the last entry has no code
    // at all. The Russian entry stays listed even though its table cannot be parsed.
    WriteContent("lang/languages.json", R"({"languages": [{"code": "en"}, {"code": "ru"}, {"code": "../x"}, {"name": "none"}]})");
    LocalizationManager::Reset();
    EXPECT_EQ(LocalizationManager::GetAllLanguagesCode(), (std::vector<std::string>{"en", "ru"}));
    EXPECT_TRUE(Logged("is not a JSON object"));
    EXPECT_TRUE(Logged("bad language code"));
    EXPECT_EQ(LocalizationManager::GetTranslation("Menu/play"), "Play");
}

class ShippedLanguagesTest : public ui_test::UiTest {};

TEST_F(ShippedLanguagesTest, EveryShippedLanguageHasEveryEnglishTerm) {
    // Drops whatever tables an earlier test left in the manager; this fixture writes no language
    // files of its own.
    LocalizationManager::Reset();
    auto codes = LocalizationManager::GetAllLanguagesCode(false);
    for (const char* want : {"en", "ru", "de", "fr", "es", "pt", "it", "tr", "zh-CN", "ja", "ko"})
        EXPECT_NE(std::find(codes.begin(), codes.end(), want), codes.end()) << want;
    // The keys checked are the ones listed here, so a new term is covered once it is added to this
    // list.
    std::vector<std::string> terms{"Menu/on", "Menu/off", "loadingAd", "loadingAdError", "Demo/title",
                                   "Demo/progress", "Demo/play"};
    for (const std::string& code : codes)
        for (const std::string& term : terms) {
            std::string out;
            // Asks for the language by code, so the loop does not have to switch the current one.
            EXPECT_TRUE(LocalizationManager::TryGetTranslation(term, out, code)) << code << " " << term;
        }
}

}  // namespace

// Topic tables beside a language's main table add their terms in name order; a term given twice keeps the
// first and says so, and a broken table is logged and leaves the others read.
TEST_F(LocalizationTest, TopicTablesAddTermsAndDuplicatesKeepTheFirst) {
    // Written before a_map.json although it sorts after it, so the result shows that name order
    // decides and not the order of writing.
    WriteContent("lang/en/b_castle.json", R"({"terms": {"Castle/upgrade": "UPGRADE", "Menu/play": "Go"}})");
    WriteContent("lang/en/a_map.json", R"({"terms": {"Map/walk": "WALK", "Castle/upgrade": "BUILD"}})");
    WriteContent("lang/en/c_broken.json", R"({"terms": [1]})");
    LocalizationManager::Reset();
    EXPECT_EQ(LocalizationManager::GetTranslation("Map/walk"), "WALK");
    // a_map.json is read first, so its "BUILD" stays and the "UPGRADE" of b_castle.json is
    // reported as the duplicate.
    EXPECT_EQ(LocalizationManager::GetTranslation("Castle/upgrade"), "BUILD");
    // The main table comes before the topic tables, so "Go" cannot replace "Play".
    EXPECT_EQ(LocalizationManager::GetTranslation("Menu/play"), "Play");
    EXPECT_TRUE(Logged("b_castle.json: term Castle/upgrade is defined twice; the first stays"));
    EXPECT_TRUE(Logged("b_castle.json: term Menu/play is defined twice"));
    EXPECT_TRUE(Logged("c_broken.json has no \"terms\" object"));
    std::string ru;
    // A topic table belongs to the language whose folder holds it: the English one adds nothing to
    // Russian.
    EXPECT_FALSE(LocalizationManager::TryGetTranslation("Map/walk", ru, "ru"));
}
