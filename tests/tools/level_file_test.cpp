// The level file: its exact line, floats that read back bit for bit, and a reader that takes hostile
// files apart without throwing.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/kernel/log.h"
#include "engine_test.h"
#include "tools/editor/EditorLevelData.h"

using namespace tools::editor;
using engine::Log;

namespace {

// Checks the level file from both ends: LevelToText writes an EditorLevelData as one line of JSON,
// and LevelFromText reads it back, logging what it leaves out. The early tests compare exact text
// and round trips, down to the bits of the floats; the later ones feed damaged or oversized input
// and look at both the record and the captured log. The reader has two outcomes: text that is no
// JSON object returns false and leaves the record alone, while bad members or entries inside an
// object are dropped and the read still succeeds.
class LevelFileTest : public testing_support::EngineTest {};

// Member order, number format and the closing newline are all compared, so a writer that reorders
// members or prints 0.1f with the digits of its double value (0.10000000149...) fails here.
const char* const kKnightAloneLine =
    "{\"simplyDoorVector2s\":[],\"simplyDoorQuaternions\":[],\"simplyDoorSize\":[],"
    "\"returnableDoorVector2s\":[],\"returnableDoorQuaternions\":[],\"returnableDoorSize\":[],"
    "\"lavaVector2s\":[],\"lavaCapacities\":[],\"waterVector2s\":[],\"waterCapacities\":[],"
    "\"acidVector2s\":[],\"acidCapacities\":[],\"oilVector2s\":[],\"oilCapacities\":[],"
    "\"greenGazVector2s\":[],\"frozenGazVector2s\":[],\"coinsVector2s\":[],\"coinsQuaternions\":[],"
    "\"chestVector2s\":[],\"chestQuaternions\":[],\"backgroundVariant\":1,\"foregroundVariant\":\"Tower\","
    "\"knightVector2\":{\"x\":-3.25,\"y\":0.1},\"levelName\":\"Cave\",\"pathPointVector2s\":[],"
    "\"pathPointType\":[],\"pathPointLinks\":[],\"wayLineVector3s\":[],\"deathballVector2s\":[],"
    "\"cargoVector2s\":[],\"enemyVector2s\":[],\"enemyRatVector2s\":[],\"author\":\"\"}\n";

EditorLevelData KnightAlone() {
    EditorLevelData d;
    d.backgroundVariant = 1;
    d.foregroundVariant = "Tower";
    d.knightVector2 = {-3.25f, 0.1f};
    d.levelName = "Cave";
    return d;
}

TEST_F(LevelFileTest, KnightDoorAloneIsTheExpectedLineAndReadsBack) {
    const std::string text = LevelToText(KnightAlone());
    EXPECT_EQ(text, kKnightAloneLine);
    EditorLevelData back;
    ASSERT_TRUE(LevelFromText(text, back, "Cave.json"));
    EXPECT_EQ(back, KnightAlone());
    // Every member is present in the line, so not even the message for a missing member may
    // appear.
    EXPECT_TRUE(Log::Captured().empty()) << "a complete file logs nothing";
}

// The lists get values that differ between members, so two members swapped in the writer or the
// reader show up in the comparison. Lists that describe the same objects have equal lengths and
// values in range, since the reader would otherwise drop entries.
TEST_F(LevelFileTest, EveryMemberRoundTripsInOrder) {
    EditorLevelData d = KnightAlone();
    d.simplyDoorVector2s = {{1, 2}};
    d.simplyDoorQuaternions = {{0, 0, 0.70710677f, 0.70710677f}};
    d.simplyDoorSize = {1.1f};
    d.returnableDoorVector2s = {{3, 4}, {5, 6}};
    d.returnableDoorQuaternions = {{0, 0, 0, 1}, {0, 0, 1, 0}};
    d.returnableDoorSize = {0.5f, 2};
    d.lavaVector2s = {{7, 8}};
    d.lavaCapacities = {9};
    d.waterVector2s = {{-1, -1}};
    d.waterCapacities = {0};
    d.acidVector2s = {{2, 2}};
    d.acidCapacities = {3};
    d.oilVector2s = {{4, 4}};
    d.oilCapacities = {5};
    d.greenGazVector2s = {{1, 0}};
    d.frozenGazVector2s = {{0, 1}};
    d.coinsVector2s = {{9, 9}};
    d.coinsQuaternions = {{0, 0, 0.5f, 0.8660254f}};
    d.chestVector2s = {{8, 8}};
    d.chestQuaternions = {{0, 0, 0, 1}};
    d.pathPointVector2s = {{0, 0}, {1, 1}, {2, 2}};
    d.pathPointType = {1, 0, 2};
    d.pathPointLinks = {1, 2, 0};
    d.wayLineVector3s = {{0.5f, 0.25f, 0}};
    d.deathballVector2s = {{1, 5}};
    d.cargoVector2s = {{2, 5}};
    d.enemyVector2s = {{3, 5}};
    d.enemyRatVector2s = {{4, 5}};
    d.author = "designer";
    EditorLevelData back;
    ASSERT_TRUE(LevelFromText(LevelToText(d), back, "all.json"));
    EXPECT_EQ(back, d);
}

// Bit patterns are compared instead of values, because == takes -0.0f and 0.0f as equal and would
// hide a lost sign.
TEST_F(LevelFileTest, FloatsReadBackBitForBit) {
    // Hand-picked hard cases, then a deterministic sweep of bit patterns within the coordinate range.
    std::vector<float> values = {0.1f, 1.0f / 3, 1e-7f, -0.0f, 99999.99f, 100000.0f, 1.17549435e-38f,
                                 1.4e-45f, 16777217.0f / 1000, std::nextafter(0.3f, 1.0f)};
    // Unsigned arithmetic wraps modulo 2^32, so this linear congruential generator gives the same
    // sequence on every run and a failure can be repeated.
    std::uint32_t bits = 0x12345678u;
    for (int i = 0; i < 12000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        float f = std::bit_cast<float>(bits);
        // NaN and infinities have no JSON number, and a coordinate past the limit would be
        // refused, so neither may enter the list.
        if (std::isfinite(f) && std::fabs(f) <= kMaxCoordinate) values.push_back(f);
    }
    values.resize(std::min(values.size(), kMaxListEntries));
    ASSERT_GT(values.size(), 1000u);
    EditorLevelData d;
    for (float f : values) d.wayLineVector3s.push_back({f, -f, f / 2});
    // A value of 100000 becomes 1e35 here, still a finite float but far beyond what a coordinate
    // may be.
    for (float f : values) d.simplyDoorSize.push_back(f * 1e30f);  // sizes are not bounded
    d.simplyDoorSize.resize(values.size());
    // The three door lists are read as partners, so each size needs a position and a quaternion
    // that pass; an all-zero quaternion would take its size out with it.
    for (size_t i = 0; i < values.size(); ++i) {
        d.simplyDoorVector2s.push_back({0, 0});
        d.simplyDoorQuaternions.push_back({0, 0, 0, 1});
        if (!std::isfinite(d.simplyDoorSize[i])) d.simplyDoorSize[i] = 1;
    }
    EditorLevelData back;
    ASSERT_TRUE(LevelFromText(LevelToText(d), back, "floats.json"));
    ASSERT_EQ(back.wayLineVector3s.size(), d.wayLineVector3s.size());
    for (size_t i = 0; i < d.wayLineVector3s.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.wayLineVector3s[i].x), std::bit_cast<std::uint32_t>(d.wayLineVector3s[i].x));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.wayLineVector3s[i].z), std::bit_cast<std::uint32_t>(d.wayLineVector3s[i].z));
    }
    for (size_t i = 0; i < d.simplyDoorSize.size(); ++i)
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back.simplyDoorSize[i]), std::bit_cast<std::uint32_t>(d.simplyDoorSize[i])) << i;
    EXPECT_EQ(FloatText(1.0f), "1");
    EXPECT_EQ(FloatText(0.1f), "0.1");
}

// Members are found by name, not by position: y comes before x here, and levelName before
// knightVector2. An unknown member is passed over silently, while a missing one is logged and
// keeps its empty value.
TEST_F(LevelFileTest, AnyOrderUnknownMembersAndMissingOnesAreLogged) {
    EditorLevelData d;
    ASSERT_TRUE(LevelFromText(R"({"extra":[1,2],"levelName":"Cave","knightVector2":{"y":2,"x":1}})", d, "short.json"));
    EXPECT_EQ(d.levelName, "Cave");
    EXPECT_EQ(d.knightVector2, (engine::Vec2{1, 2}));
    EXPECT_TRUE(d.pathPointVector2s.empty());
    EXPECT_TRUE(Log::Contains("short.json: member author is missing; read as empty"));
    EXPECT_FALSE(Log::Contains("extra"));
}

TEST_F(LevelFileTest, HostileEntriesAreLoggedAndLeftOutWithTheirPartners) {
    // The members text is wrapped in braces to make a whole file. A null logged means that no
    // message is looked for, and check states what has to be left in the record.
    struct Case {
        const char* members;  // inside the object
        const char* logged;
        std::function<void(const EditorLevelData&)> check;
    };
    const Case cases[] = {
        {R"("lavaVector2s":[{"x":1,"y":1},{"x":2,"y":2}],"lavaCapacities":[12,3])", "lavaCapacities[0] is out of shape",
         [](const EditorLevelData& d) {
             // Capacity 12 is refused, so index 0 goes from both lists and the lava at (2, 2)
             // keeps its own capacity 3.
             EXPECT_EQ(d.lavaVector2s, (std::vector<engine::Vec2>{{2, 2}}));
             EXPECT_EQ(d.lavaCapacities, (std::vector<int>{3}));
         }},
        {R"("waterVector2s":[{"x":1}],"waterCapacities":[1])", "waterVector2s[0] is out of shape",
         [](const EditorLevelData& d) { EXPECT_TRUE(d.waterCapacities.empty()); }},
        {R"("oilVector2s":[{"x":1e6,"y":0},{"x":"1","y":0}],"oilCapacities":[1,2])", "oilVector2s[1] is out of shape",
         [](const EditorLevelData& d) { EXPECT_TRUE(d.oilVector2s.empty()); }},
        {R"("coinsVector2s":[{"x":0,"y":0}],"coinsQuaternions":[{"x":0,"y":0,"z":0,"w":0}])",
         "coinsQuaternions[0] is out of shape", [](const EditorLevelData& d) { EXPECT_TRUE(d.coinsVector2s.empty()); }},
        {R"("simplyDoorVector2s":[{"x":0,"y":0}],"simplyDoorQuaternions":[{"x":0,"y":0,"z":0,"w":1}],"simplyDoorSize":[true])",
         "simplyDoorSize[0] is out of shape", [](const EditorLevelData& d) { EXPECT_TRUE(d.simplyDoorVector2s.empty()); }},
        {R"("pathPointVector2s":[{"x":0,"y":0},{"x":1,"y":1},{"x":2,"y":2},{"x":3,"y":3}],"pathPointType":[1,7,0,2],)"
         R"("pathPointLinks":[1,3,3,0])",
         "pathPointType[1] is out of shape",
         [](const EditorLevelData& d) {
             // Type 7 drops point 1, which leaves the old points 0, 2 and 3 at the new indexes 0,
             // 1 and 2. Their links 1, 3 and 0 become -1 for the dropped point, 2 for old point 3,
             // and 0 unchanged.
             EXPECT_EQ(d.pathPointVector2s, (std::vector<engine::Vec2>{{0, 0}, {2, 2}, {3, 3}}));
             EXPECT_EQ(d.pathPointLinks, (std::vector<int>{-1, 2, 0}))
                 << "a link to the point left out names none; later ones move down with the points";
         }},
        {R"("pathPointVector2s":[{"x":0,"y":0}],"pathPointType":[1],"pathPointLinks":[99])", nullptr,
         [](const EditorLevelData& d) { EXPECT_EQ(d.pathPointLinks, (std::vector<int>{99})) << "left for the builder"; }},
        {R"("pathPointVector2s":[{"x":0,"y":0},{"x":1,"y":0}],"pathPointType":[1],"pathPointLinks":[0,0])", nullptr,
         [](const EditorLevelData& d) {
             EXPECT_EQ(d.pathPointVector2s.size(), 2u) << "unequal partners are read as they stand";
             EXPECT_EQ(d.pathPointType.size(), 1u);
         }},
        {R"("wayLineVector3s":[{"x":0,"y":0,"z":0},{"x":0,"y":0}])", "wayLineVector3s[1] is out of shape",
         [](const EditorLevelData& d) { EXPECT_EQ(d.wayLineVector3s.size(), 1u); }},
        {R"("greenGazVector2s":{"x":0,"y":0},"levelName":5,"backgroundVariant":"1","knightVector2":[1,2])",
         "member greenGazVector2s is not an array",
         [](const EditorLevelData& d) {
             // Four members of the wrong kind give four messages, because the reader goes on after
             // the first. The members keep their defaults, and the text "1" is not converted to a
             // number.
             EXPECT_TRUE(Log::Contains("member levelName is not a text"));
             EXPECT_TRUE(Log::Contains("member backgroundVariant is not an integer"));
             EXPECT_TRUE(Log::Contains("member knightVector2 is not a point"));
             EXPECT_EQ(d.levelName, "");
             EXPECT_EQ(d.backgroundVariant, 0);
         }},
        {R"("backgroundVariant":99999999999)", "backgroundVariant is out of range",
         [](const EditorLevelData& d) { EXPECT_EQ(d.backgroundVariant, 0); }},
    };
    for (const Case& c : cases) {
        Log::StartCapture();
        EditorLevelData d;
        ASSERT_TRUE(LevelFromText(std::string("{") + c.members + "}", d, "hostile.json")) << c.members;
        if (c.logged) {
            EXPECT_TRUE(Log::Contains(c.logged)) << c.members;
        }
        c.check(d);
    }
}

TEST_F(LevelFileTest, SizeLimitsCutListsAndTexts) {
    std::string many = "[";
    // The <= writes 10001 entries, one more than the limit, and the conditional leaves out the
    // comma before the first.
    for (size_t i = 0; i <= kMaxListEntries; ++i) many += (i ? "," : "") + std::string("{\"x\":1,\"y\":2}");
    many += "]";
    const std::string longName(300, 'a');
    EditorLevelData d;
    ASSERT_TRUE(LevelFromText("{\"enemyVector2s\":" + many + ",\"author\":\"" + longName + "\"}", d, "big.json"));
    EXPECT_EQ(d.enemyVector2s.size(), kMaxListEntries);
    EXPECT_TRUE(Log::Contains("enemyVector2s has 10001 entries; only the first 10000 are read"));
    EXPECT_EQ(d.author.size(), kMaxTextBytes);
    EXPECT_TRUE(Log::Contains("author is longer than 256 bytes"));
}

TEST_F(LevelFileTest, TextsThatAreNoLevelAreRefusedWithoutThrowing) {
    // Balanced, valid JSON nested 100000 deep, which could exhaust the stack of a recursive reader
    // that had no depth limit.
    const std::string deep = "{\"cargoVector2s\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EditorLevelData d;
    // A marker to show that a refused read writes nothing into the record passed in.
    d.levelName = "kept";
    // In turn: valid JSON that is an array, an object cut off, no text at all, and an object with
    // a byte order mark before it and a stray letter after it.
    for (const std::string& text : {std::string("[1,2]"), std::string("{\"a\":"), std::string(""), std::string("\xef\xbb\xbf{}x")}) {
        Log::StartCapture();
        EXPECT_FALSE(LevelFromText(text, d, "bad.json")) << text;
        EXPECT_TRUE(Log::Contains("bad.json: not a level file")) << text;
        EXPECT_EQ(d.levelName, "kept");
    }
    Log::StartCapture();
    EXPECT_TRUE(LevelFromText(deep, d, "deep.json"));
    EXPECT_TRUE(Log::Contains("deep.json: nested deeper than 128 levels"));
    EXPECT_TRUE(d.cargoVector2s.empty());
}

}  // namespace
