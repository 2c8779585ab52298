// Exactly-once delivery across crashes: a child process buys and is killed with SIGKILL at a point
// of the delivery; the next start must leave the purchase granted exactly once.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <fstream>
#include <string>

#include "core/rig/SaveLoad.h"
#include "engine/kernel/log.h"
#include "purchase_fixture.h"

namespace purchase {
namespace {
using engine::Prefs;
using Answer = store::LocalStore::Answer;

class PurchaseCrash : public PurchaseTest {
protected:
    // Starts the game on the data folder in a child process, notes the coins before the purchase
    // and buys `suffix`; `arm` sets where the child kills itself. Returns the child's end signal.
    int BuyInChild(const std::string& suffix, const std::function<void()>& arm) {
        const std::string dir = DataDir();
        const pid_t pid = fork();
        if (pid == 0) {
            engine::Log::SetEcho(false);
            engine::World::Reset();
            if (!Prefs::Open(dir)) _exit(2);
            Start();
            Prefs::Save();
            std::ofstream(dir + "/coins_before") << Coins();
            arm();
            Store()->scripted.push_back(Answer::Buy);
            IAPController::Get()->Purchase(Id(suffix));
            Steps(5);
            _exit(3);  // not reached: the armed point kills the process
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status);
    }
    int CoinsBefore() {
        int c = -1;
        std::ifstream(DataDir() + "/coins_before") >> c;
        return c;
    }
    // A new start of the game on the data folder.
    void Restart() {
        engine::World::Reset();
        engine::Log::StartCapture();
        engine::Clock::SetUtcOverride(StartTime());
        ASSERT_TRUE(Prefs::Open(DataDir()));
        Start();
    }
};

TEST_F(PurchaseCrash, KilledBeforeTheSaveTheStoreDeliversAgainAndItIsGrantedOnce) {
    ASSERT_EQ(BuyInChild("500coins", [] { PurchaseManager::beforeSave = [] { raise(SIGKILL); }; }), SIGKILL);
    const int before = CoinsBefore();
    ASSERT_GE(before, 0);
    Restart();
    EXPECT_EQ(Coins(), before + 500);
    for (const auto& t : Store()->Ledger()) EXPECT_EQ(t.state, "finished");
    Restart();
    EXPECT_EQ(Coins(), before + 500);
}

TEST_F(PurchaseCrash, KilledAfterTheSaveTheTransactionIsFoundAndNothingMoreIsGranted) {
    ASSERT_EQ(BuyInChild("500coins",
                         [] {
                             store::LocalStore::crashPoint = [](const char* stage) {
                                 if (std::string(stage) == "processed") raise(SIGKILL);
                             };
                         }),
              SIGKILL);
    const int before = CoinsBefore();
    Restart();
    EXPECT_TRUE(Logged("was granted before"));
    EXPECT_EQ(Coins(), before + 500);
    Restart();
    EXPECT_EQ(Coins(), before + 500);
}

TEST_F(PurchaseCrash, ASaveThatFailsLeavesTheDeliveryPendingAndItIsNotGrantedTwice) {
    ASSERT_TRUE(Prefs::Open(DataDir()));
    Start();
    const int before = Coins();
    // Another connection holds the store file: the grant's save cannot be made.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((DataDir() + "/" + Prefs::kFileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(PM()->PurchaseComplete(Product("500coins", "T1"), true), store::PurchaseProcessingResult::Pending);
    EXPECT_TRUE(Logged(Id("500coins") + " was granted but not saved"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The store delivers it again: the id is known in this run, nothing more is granted.
    EXPECT_EQ(PM()->PurchaseComplete(Product("500coins", "T1"), false), store::PurchaseProcessingResult::Complete);
    EXPECT_EQ(Coins(), before + 500);
    ASSERT_TRUE(Prefs::Save());
    Restart();
    EXPECT_EQ(Coins(), before + 500);
}

TEST_F(PurchaseCrash, RestoreGrantsNothingUntilThePreferencesAreCleared) {
    ASSERT_TRUE(Prefs::Open(DataDir()));
    Start();
    int super = 0;
    PurchaseManager::OnSuperPackBought.Add([&] { ++super; });
    const int before = Coins();
    Store()->scripted.push_back(Answer::Buy);
    IAPController::Get()->Purchase(Id("superpack"));
    Steps(5);
    EXPECT_EQ(Coins(), before + 5000);
    EXPECT_EQ(super, 1);
    IAPController::Get()->Restore();
    Steps(5);
    EXPECT_EQ(Coins(), before + 5000);

    // A fresh device for the game, the same store account: the start's restore delivers the pack.
    Prefs::DeleteAll();
    Prefs::Save();
    Restart();
    Steps(5);
    EXPECT_EQ(Prefs::GetInt("DiamondArmorShop"), 1);
    EXPECT_FALSE(Logged("PLACEMENT OFFER"));  // not started by the player
    EXPECT_EQ(PM()->NonConsumables(), std::vector<std::string>{Id("superpack")});
}

}  // namespace
}  // namespace purchase
