/*
 * A test arranges preferences, clock and store first and then calls Start(), because the boot acts
 * on what it finds there. DataDir() creates its folder when first asked; a test whose preferences
 * must outlive a simulated restart opens them on that folder itself. The static accessors look
 * their object up on each call instead of keeping a pointer, so they can be used again after the
 * world is reset and booted anew. Product() and Pack() build what a store would deliver, so a test
 * can feed PurchaseManager directly without a store sheet.
 */
#pragma once
// The rig booted headless with a frozen UTC clock and the local store, for the purchase tests.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/economy/HintController.h"
#include "core/economy/LifeController.h"
#include "core/economy/ResourcesController.h"
#include "core/economy/SkipController.h"
#include "core/rig/CoreSingleton.h"
#include "engine/clock.h"
#include "engine/prefs.h"
#include "economy_fixture.h"
#include "services/shop/LocalStore.h"
#include "services/shop/PurchaseManager.h"

namespace purchase {

using economy::StartTime;
inline std::string Id(const std::string& suffix) { return "com.pellowen.lornfield." + suffix; }

class PurchaseTest : public economy::EconomyTest {
private:
    std::string dataDir_;

protected:
    void TearDown() override {
        EconomyTest::TearDown();
        // Preferences go back to memory before the folder is deleted, so they no longer work on a
        // file inside it.
        engine::Prefs::OpenInMemory();
        if (!dataDir_.empty()) {
            std::error_code ec;
            // The error_code overload reports a failed removal through ec instead of throwing, so
            // cleanup cannot fail the test.
            std::filesystem::remove_all(dataDir_, ec);
        }
    }
    // A data folder of this test's own, removed after it.
    std::string DataDir() {
        if (dataDir_.empty()) {
            char tmpl[] = "/tmp/lornfield-shop-XXXXXX";
            // mkdtemp writes the final name over the X's, which is why tmpl is a writable array,
            // and returns null on failure.
            char* d = mkdtemp(tmpl);
            dataDir_ = d ? d : "/tmp/lornfield-shop";
        }
        return dataDir_;
    }
    // Boots the rig and steps until it and the store have started.
    void Start() {
        Boot();
        ASSERT_TRUE(StepUntilInited());
        Steps(3);
    }
    static PurchaseManager* PM() { return CoreSingleton<PurchaseManager>::Get(); }
    static store::LocalStore* Store() { return store::LocalStore::Active(); }
    static int Coins() { return CoreSingleton<ResourcesController>::Get()->GetResource(ResourcesController::ResourceType::COIN); }
    static int Hints() { return CoreSingleton<HintController>::Get()->HintsCount(); }
    static int Skips() { return CoreSingleton<SkipController>::Get()->GetQuantity(); }

    static store::Product Product(const std::string& suffix, const std::string& transaction = "",
                                  store::ProductType type = store::ProductType::Consumable) {
        store::Product p;
        p.definition = {Id(suffix), type};
        // The price is the same for each suffix; the offer line checked in the grants tests ends
        // in this 1.99.
        p.metadata = {"$1.99", 1.99};
        p.transactionID = transaction;
        return p;
    }
    static store::Product Pack(const std::string& suffix, const std::string& transaction = "") {
        return Product(suffix, transaction, store::ProductType::NonConsumable);
    }
};

}  // namespace purchase
