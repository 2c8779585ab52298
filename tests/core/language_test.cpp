// The language button's cycle, the forced language, and the saved language applied at start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/device/LocalizationsController.h"
#include "core/device/LocalizeRebuilder.h"
#include "core/rig/SaveLoad.h"
#include "engine/localization/localization_manager.h"
#include "engine/prefs.h"
#include "neighbours.h"

using engine::LocalizationManager;

namespace {

class LanguageTest : public neighbours::CoreRigTest {
protected:
    // The controller is created alone here, without booting the core, so no saved language is
    // applied and each test sets the starting code itself.
    LocalizationsController* Service() {
        return engine::GameObject::Create("Languages")->AddComponent<LocalizationsController>();
    }
};

TEST_F(LanguageTest, TheButtonCyclesThroughTheLanguagesPassingOverSimplifiedChinese) {
    const std::vector<std::string> codes = LocalizationManager::GetAllLanguagesCode();
    // The order matters: the cases below rely on zh-CN standing between tr and ja, and on ko being
    // last.
    ASSERT_EQ(codes, (std::vector<std::string>{"en", "ru", "de", "fr", "es", "pt", "it", "tr", "zh-CN", "ja", "ko"}));
    struct Case {
        std::string from;
        // True passes over zh-CN, false lets the cycle stop there.
        bool firstTime;
        std::string to;
    };
    // From tr at index 7 the next entry is zh-CN at 8, so true moves on to ja at 9. From ko at 10
    // the cycle wraps to en, and an empty or unknown code also gives en.
    const std::vector<Case> cases = {
        {"en", true, "ru"},     {"tr", true, "ja"},  {"tr", false, "zh-CN"}, {"zh-CN", true, "ja"},
        {"ko", true, "en"},     {"", true, "en"},    {"xx", true, "en"},
    };
    LocalizationsController* lc = Service();
    int switched = 0;
    LocalizationsController::LocalizationSwitched.Add([&] { ++switched; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // The step starts from this field, not from the manager's language: in the second case the
        // manager still holds ru, yet tr leads to ja.
        lc->languageCode = c.from;
        lc->SwitchLanguageToNext(c.firstTime);
        EXPECT_EQ(lc->languageCode, c.to);
        EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), c.to);
    }
    EXPECT_EQ(switched, static_cast<int>(cases.size()));
}

TEST_F(LanguageTest, ForceSetLangSwitchesToSimplifiedChineseAndLeavesTheSavedCode) {
    LocalizationsController* lc = Service();
    lc->languageCode = "de";
    engine::GameObject::Create("Force")->AddComponent<ForceSetLang>();
    // No frame is stepped: adding the component is enough to switch the manager.
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "zh-CN");
    EXPECT_EQ(lc->languageCode, "de");
    EXPECT_EQ(lc->ToJson(), R"({"lC":"de"})");
}

TEST_F(LanguageTest, TheSavedLanguageIsAppliedWhenTheGameStarts) {
    // The save nests JSON in JSON: the value under lC is itself a string holding the controller's
    // record, hence the escaped quotes. It must be written before Boot, which applies it.
    engine::Prefs::SetString("saveGame", R"({"lC":"{\"lC\":\"fr\"}"})");
    Boot();
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "fr");
    LocalizationsController* lc = CoreSingleton<LocalizationsController>::Get();
    ASSERT_NE(lc, nullptr);
    EXPECT_EQ(lc->languageCode, "fr");
    lc->SwitchLanguageToNext(true);
    EXPECT_EQ(lc->languageCode, "es") << "the button goes on from the saved language";
    SaveLoad::Save();
    EXPECT_NE(engine::Prefs::GetString("saveGame").find(R"(\"lC\":\"es\")"), std::string::npos);
}

TEST_F(LanguageTest, WithoutASavedLanguageTheRestoredOneStaysAndIsRecorded) {
    // This is the manager's own key, separate from saveGame; with no saved record, the controller
    // takes over the manager's language.
    engine::Prefs::SetString(LocalizationManager::kPrefsKey, "it");
    Boot();
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "it");
    EXPECT_EQ(CoreSingleton<LocalizationsController>::Get()->languageCode, "it");
}

TEST_F(LanguageTest, AnUnknownSavedLanguageIsLoggedAndChangesNothing) {
    engine::Prefs::SetString("saveGame", R"({"lC":"{\"lC\":\"../x\"}"})");
    Boot();
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "en");
    EXPECT_TRUE(Logged("The saved language \"../x\" is not one of the game's languages"));
}

}  // namespace
