// The shop from the command line: the starter pack's buy button, then "Buy" on the store sheet.
// The pack is granted once, and a second run on the same folder neither shows nor grants it again.
#include <fstream>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "run_folder.h"

namespace {

class ShopReplay : public RunFolderTest {
protected:
    ShopReplay() : RunFolderTest("lornfield-shop") {}
    std::string Stored(const std::string& key) {
        engine::Prefs::Open(dir_ + "/data");
        const std::string v = engine::Prefs::GetString(key);
        engine::Prefs::OpenInMemory();
        return v;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(ShopReplay, StarterPackBoughtOnTheSheetIsGrantedOnce) {
    std::ofstream(dir_ + "/buy.txt") << "# the starter pack's price button, then Buy on the sheet\n"
                                        "40 down 432 784\n42 up 432 784\n60 down 270 165\n62 up 270 165\n";
    const std::string options = "--data-dir " + dir_ + "/data --scene Shop --frames 240";
    const auto first = RunLogged(options + " --input " + dir_ + "/buy.txt", "bought");
    EXPECT_EQ(Count(first, "<color=blue> PLACEMENT OFFER = com.pellowen.lornfield.starterpack --- notInited --- 1.99"), 1);
    EXPECT_EQ(Count(first, "[error]"), 0);
    EXPECT_EQ(Stored("IAPTransactions"), "[\"LF-1\"]");
    EXPECT_EQ(Stored("NO_ADS"), "True");
    const std::string record = Stored("saveGame");
    EXPECT_NE(record.find("q\\\\\\\":600"), std::string::npos) << record.substr(0, 200);

    // A second run on the folder: the starter and best-deal rows stay hidden and the start's
    // restore grants nothing again.
    const auto second = RunLogged(options, "again");
    EXPECT_EQ(Count(second, "PLACEMENT OFFER"), 0);
    EXPECT_EQ(Count(second, "[error]"), 0);
    EXPECT_EQ(Stored("IAPTransactions"), "[\"LF-1\"]");
    EXPECT_EQ(Stored("saveGame").find("q\\\\\\\":1200"), std::string::npos);
    const std::string ledger = Read(dir_ + "/data/store_ledger.json");
    EXPECT_NE(ledger.find("\"LF-1\""), std::string::npos);
    EXPECT_EQ(ledger.find("\"LF-2\""), std::string::npos);
}

}  // namespace
