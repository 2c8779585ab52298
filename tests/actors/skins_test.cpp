// Creature skins: the skin holder's stored keys, ownership, the change effect, the static
// operations over the settings asset's skin list, a princess's coin multiplier, and numbered
// holders that never share a stored skin.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/EquipementController.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/prefs.h"
#include "meta/Princess.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/RewardManager.h"
#include "engine_test.h"
#include "store_file.h"

using engine::Prefs;

namespace {

// Every test begins with an empty in-memory store, so stored skins and purchases cannot leak from
// one test to another. Tests that need a real file open their own directory.
class SkinsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Prefs::OpenInMemory();
    }
    void TearDown() override {
        // Some tests open a store on disk; going back to memory leaves nothing pointing at a
        // directory that has been removed.
        Prefs::OpenInMemory();
        EngineTest::TearDown();
    }
    // A holder made the way a template makes one: fields set before its creation step runs.
    EquipementController* Holder(const std::string& name, const std::string& key = "Knight", bool numbered = false,
                                 bool princess = false) {
        engine::GameObject* g = engine::GameObject::Create(name);
        // Kept inactive while the components are added, so that the creation step sees the key,
        // the numbering flag and the skeleton. It restores the stored skin under that key, so
        // setting the fields afterwards would be too late.
        g->SetActive(false);
        auto* skel = g->AddComponent<engine::SkeletonAnimation>();
        skel->skeletonDataAsset.SetPath("Skeletons/Knight");
        if (princess) {
            auto* p = g->AddComponent<Princess>();
            // The princess and her reward record are appended together, so that each princess
            // added here has a record to match.
            CastleController::GetForce()->allActivePrincesses.push_back(p);
            RewardManager::rewardDatas.push_back(PrincessRewardData{});
        }
        auto* h = g->AddComponent<EquipementController>();
        h->anim = skel;
        h->keyName = key;
        h->uniqName = numbered;
        g->SetActive(true);
        skel->Initialize();
        return h;
    }
    // The skin the skeleton really shows. It can differ from the stored name when the skeleton has
    // no such skin.
    static std::string Worn(EquipementController* h) { return h->anim->skeleton()->skinName(); }
    static int Effects(EquipementController* h) {
        int n = 0;
        // A burst already marked for destruction may still hang among the children, so it is left
        // out of the count.
        for (engine::Transform* c : h->transform().children())
            if (c->gameObject()->name() == "ChangeSkinEffect" && !c->gameObject()->IsDestroyPending()) ++n;
        return n;
    }
};

TEST_F(SkinsTest, AKnightStoresUnderNumberZeroAndPrincessesFromOne) {
    EquipementController* knight = Holder("Knight");
    knight->SetSkinByName("gold");
    // Keys are built as key name, number, then "currentSkin". A holder that is not numbered uses
    // 0, which keeps it apart from numbered ones, whose numbers begin at 1.
    EXPECT_EQ(Prefs::GetString("Knight_0_currentSkin"), "gold");
    EXPECT_EQ(Worn(knight), "gold");
    EXPECT_TRUE(Logged("Knight set skin:  gold in prefs:Knight_0_currentSkin"));

    std::vector<EquipementController*> princesses;
    for (int i = 0; i < 3; ++i) princesses.push_back(Holder("Princess" + std::to_string(i), "Princess", true));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(princesses[static_cast<size_t>(i)]->uniqID, i + 1);
        princesses[static_cast<size_t>(i)]->SetSkinByName("default");
        EXPECT_TRUE(Prefs::HasKey("Princess_" + std::to_string(i + 1) + "_currentSkin"));
    }
    // The knight is alive as well, but this counter covers numbered holders alone, so it is 3 and
    // not 4.
    EXPECT_EQ(EquipementController::uniqNameID, 3);
    // Three holders share this key name, and the lookup returns the first one made. Picking a
    // particular princess takes her number.
    EXPECT_EQ(EquipementController::GetByCreatureName("Princess"), princesses[0]);
    EXPECT_EQ(EquipementController::GetByID(2), princesses[1]);
    EXPECT_EQ(EquipementController::GetByCreatureName("Frog"), nullptr);
    EXPECT_EQ(EquipementController::GetByID(7), nullptr);
}

TEST_F(SkinsTest, OwnershipIsStoredPerSkinAndDefaultSkinsAreOwnedWithoutAKey) {
    EXPECT_FALSE(EquipementController::Skin_IsUnlocked("Knight", "gold"));
    EquipementController::Skin_Unlock("Knight", "gold");
    // The fallback of -1 tells a missing key from a stored 0, which a fallback of 0 would hide.
    EXPECT_EQ(Prefs::GetInt("Knight_gold_purchased", -1), 1);
    EXPECT_TRUE(EquipementController::Skin_IsUnlocked("Knight", "gold"));

    EXPECT_FALSE(Prefs::HasKey("Knight_default_purchased"));
    EXPECT_TRUE(EquipementController::Skin_IsUnlocked("Knight", "default"));
    // A default skin is owned without a key, yet unlocking it still writes one.
    EquipementController::Skin_Unlock("Knight", "default");
    EXPECT_EQ(Prefs::GetInt("Knight_default_purchased", -1), 1);

    // A skin without a record can be neither unlocked nor read; matching is exact.
    EquipementController::Skin_Unlock("Knight", "Gold");
    EXPECT_FALSE(Prefs::HasKey("Knight_Gold_purchased"));
    EXPECT_FALSE(EquipementController::Skin_IsUnlocked("Knight", "Gold"));
    EXPECT_FALSE(EquipementController::Skin_IsUnlocked("Dragon", "default"));

    // Writing false stores 0.
    SkinData* gold = EquipementController::FindSkinData("Knight", "gold");
    ASSERT_NE(gold, nullptr);
    gold->SetPurchased(false);
    // Ownership is withdrawn by storing 0, not by deleting the key.
    EXPECT_EQ(Prefs::GetInt("Knight_gold_purchased", -1), 0);
    EXPECT_FALSE(gold->isPurchased());
}

TEST_F(SkinsTest, TheSkinRestoredAtCreationShowsNoEffectALaterChangeShowsOne) {
    // Stored before the holder exists, so the creation step finds it and dresses the skeleton
    // without any call from the test.
    Prefs::SetString("Knight_0_currentSkin", "dark");
    EquipementController* knight = Holder("Knight");
    EXPECT_EQ(Worn(knight), "dark");
    EXPECT_EQ(Effects(knight), 0);
    EXPECT_TRUE(Logged("<color=blue>Knight -- dark --- key = Knight_0_currentSkin</color>"));
    // The flag is on again once the restored skin has been applied, so the next change can show
    // its burst.
    EXPECT_TRUE(knight->canInstanceEffect);

    knight->SetSkinByName("3");
    EXPECT_EQ(Worn(knight), "3");
    EXPECT_EQ(Effects(knight), 1);
    // The burst removes itself.
    EXPECT_TRUE(StepUntil([&] { return knight->transform().childCount() == 0; }, 300));
}

TEST_F(SkinsTest, ChoosingBySkinKeyDressesTheHolderTheIdNamesOrOnlyStores) {
    EquipementController::SetSkin("Frog", "crown", 2);
    // The message says that no equipment for Frog was found in the scene but the skin was saved. A
    // skin can therefore be chosen before its wearer exists.
    EXPECT_TRUE(Logged("Не нашел в сцене еквипмент для [Frog] но записал в сейв skin  [crown]"));
    EXPECT_EQ(Prefs::GetString("Frog_2_currentSkin"), "crown");

    // With two princesses alive the id picks the one dressed, not the order they were made in.
    EquipementController* first = Holder("Olivia", "Princess", true);
    EquipementController* second = Holder("Sofia", "Princess", true);
    // Number 2 belongs to the holder made second. A lookup by key name alone would have dressed
    // the first one.
    EquipementController::SetSkin("Princess", "rose", 2);
    EXPECT_EQ(Prefs::GetString("Princess_2_currentSkin"), "rose");
    EXPECT_FALSE(Prefs::HasKey("Princess_1_currentSkin"));
    EXPECT_EQ(second->GetSkinName(), "rose");
    // Nothing is stored under number 1 yet, so the first princess reads as default and the miss is
    // logged.
    EXPECT_EQ(first->GetSkinName(), "default");
    EXPECT_TRUE(Logged("Cant find skin in prefs for prefs name: Princess_1_currentSkin"));
    EquipementController::SetSkin("Princess", "royal", 1);
    EXPECT_EQ(first->GetSkinName(), "royal");
    EXPECT_EQ(second->GetSkinName(), "rose");
    // A number no live holder has is only stored.
    EquipementController::SetSkin("Princess", "rose", 0);
    EXPECT_EQ(Prefs::GetString("Princess_0_currentSkin"), "rose");
    EXPECT_EQ(first->GetSkinName(), "royal");
}

TEST_F(SkinsTest, TheStoredSkinOfACreatureFallsBackToItsDefaultRecord) {
    Prefs::SetString("Knight_0_currentSkin", "gold");
    EXPECT_EQ(EquipementController::GetSkynByName("Knight", 0), "gold");
    EXPECT_EQ(EquipementController::GetSkinDataBy("Knight", 0)->skinPrice, 500);

    // No key exists for number 3, so the answer comes from the creature's default record and not
    // from the skin stored under number 0.
    EXPECT_EQ(EquipementController::GetSkynByName("Knight", 3), "default");
    EXPECT_TRUE(Logged("Default skin for prefs: Knight_3_currentSkin"));
    EXPECT_EQ(EquipementController::GetDefaultSkinData("Knight")->skinName, "default");

    // With neither a stored key nor a record, the name lookup returns a message text, while the
    // record lookups return null. Callers cannot detect the failure by testing the name for
    // emptiness.
    EXPECT_EQ(EquipementController::GetSkynByName("Dragon", 1), "Cant find skin in prefs for :Dragon");
    EXPECT_EQ(EquipementController::GetSkinDataBy("Dragon", 1), nullptr);
    EXPECT_EQ(EquipementController::GetDefaultSkinData("Dragon"), nullptr);
}

TEST_F(SkinsTest, APrincessCoinMultiplierFollowsHerSkinsBonus) {
    EquipementController* p = Holder("Olivia", "Princess", true, true);
    // A reference into the vector, good as long as nothing is added to or removed from it; this
    // test makes no further princess.
    PrincessRewardData& reward = RewardManager::rewardDatas[0];
    p->SetSkinByName("royal");
    EXPECT_EQ(reward.coinsMultiply, 3);
    EXPECT_TRUE(Logged("Olivia Set coins multiply: 3"));
    p->SetSkinByName("rose");
    EXPECT_EQ(reward.coinsMultiply, 2);
    // A skin without a record leaves it as it is.
    p->SetSkinByName("ballgown");
    EXPECT_EQ(reward.coinsMultiply, 2);

    // A princess who is not among the castle's active ones has no record to change.
    CastleController::Get()->allActivePrincesses.clear();
    EXPECT_EQ(RewardManager::GetPrincessRewardDataByInstance(p->GetComponent<Princess>()), nullptr);
}

TEST_F(SkinsTest, AnUnknownSkinIsStoredWhileTheSkeletonKeepsItsSkin) {
    EquipementController* knight = Holder("Knight");
    knight->SetSkinByName("gold");
    // The store and the skeleton part ways here: the requested name is saved, and the skeleton
    // stays on gold.
    knight->SetSkinByName("phantom");
    EXPECT_EQ(Prefs::GetString("Knight_0_currentSkin"), "phantom");
    EXPECT_EQ(Worn(knight), "gold");
    EXPECT_TRUE(Logged("Knight has no skin [phantom] in its skeleton data, keeping [gold]"));

    // A holder without a skeleton only writes the preferences.
    EquipementController* bare = Holder("Frog", "Frog");
    // The helper gives every holder a skeleton, so it is taken away again to reach the path that
    // has nothing to dress and shows no burst.
    bare->anim = nullptr;
    bare->SetSkinByName("crown");
    EXPECT_EQ(Prefs::GetString("Frog_0_currentSkin"), "crown");
    EXPECT_EQ(Effects(bare), 0);
}

TEST_F(SkinsTest, NamesWithQuotesAndSemicolonsRoundTripThroughTheStoreFile) {
    // A writable array, because mkdtemp replaces the X characters in place. The directory is new
    // for this run, so it holds no earlier store.
    char tmpl[] = "/tmp/lornfield-skins-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    ASSERT_TRUE(Prefs::Open(dir));
    // The key and the skin both hold quotes, semicolons and whole SQL statements. They must be
    // treated as plain data and come back character for character.
    const std::string key = "Sir O'Neil\"; DROP TABLE prefs;--";
    const std::string skin = "it's; DELETE FROM prefs WHERE 1=1;--";
    EquipementController::SetSkin(key, skin, 4);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    // Read from the file with the store closed, which proves that the value reached the disk and
    // was not just held in memory.
    EXPECT_EQ(testing_support::ReadStoreFile(dir, EquipementController::GetSavePrefsByKey(key, 4)), skin);
    ASSERT_TRUE(Prefs::Open(dir));
    // This key has no skin record either, unlike a creature with a default; a stored name is
    // returned all the same.
    EXPECT_EQ(EquipementController::GetSkynByName(key, 4), skin);
    Prefs::Close();
    std::filesystem::remove_all(dir);
}

// Numbered holders take the lowest free number, so no two live holders share a stored skin.
TEST_F(SkinsTest, ANewNumberedHolderTakesTheLowestFreeNumber) {
    char tmpl[] = "/tmp/lornfield-skins-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    ASSERT_TRUE(Prefs::Open(dir));
    std::vector<EquipementController*> p;
    for (const char* skin : {"rose", "royal", "default"}) {
        // The three get numbers 1, 2 and 3 and store rose, royal and default in that order.
        p.push_back(Holder(std::string("Princess_") + skin, "Princess", true));
        p.back()->SetSkinByName(skin);
    }
    // Going last-first reissues the top number.
    engine::Object::DestroyImmediate(p[2]->gameObject());
    EXPECT_EQ(EquipementController::uniqNameID, 2);
    // Number 3 is the lowest one free, so the newcomer takes it along with the skin still stored
    // under it. Stored keys outlive their holder.
    p[2] = Holder("Princess_again", "Princess", true);
    EXPECT_EQ(p[2]->uniqID, 3);
    EXPECT_EQ(Worn(p[2]), "default");

    // The first one goes: the next new one gets 1, not 3 again, and her choice is hers alone.
    engine::Object::DestroyImmediate(p[0]->gameObject());
    EquipementController* newcomer = Holder("Princess_new", "Princess", true);
    EXPECT_EQ(newcomer->uniqID, 1);
    // Replaces the "rose" left under number 1. The checks below show that keys 2 and 3 are
    // untouched.
    newcomer->SetSkinByName("royal");
    EXPECT_EQ(Prefs::GetString("Princess_1_currentSkin"), "royal");
    EXPECT_EQ(Prefs::GetString("Princess_2_currentSkin"), "royal");
    EXPECT_EQ(Prefs::GetString("Princess_3_currentSkin"), "default");

    // A reload: every holder is made again and wears its own stored skin.
    ASSERT_TRUE(Prefs::Save());
    engine::World::Reset();
    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_TRUE(EquipementController::all.empty());
    // The counter has to return to 0 with the world; if it did not, the holders made next would
    // not get 1, 2 and 3 and would miss their stored skins.
    EXPECT_EQ(EquipementController::uniqNameID, 0);
    std::vector<std::string> worn;
    // Made in order, they take numbers 1 to 3 and so wear royal, royal and default, whatever their
    // object names are.
    for (int i = 0; i < 3; ++i) worn.push_back(Holder("P" + std::to_string(i), "Princess", true)->GetSkinName());
    EXPECT_EQ(worn, (std::vector<std::string>{"royal", "royal", "default"}));
    Prefs::Close();
    std::filesystem::remove_all(dir);
}

}  // namespace
