/*
 * Tests the conversion between records and JSON text. A record lists its keys and members in
 * Fields, and json::Write and json::Read both work through that list. Reading is tolerant inside a
 * well-formed object: absent keys and values of the wrong type leave a member as it was, the
 * latter with a warning. Text that does not parse, or whose top level is no object, is refused as
 * a whole. The last test compares the parser with the JSON library's own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/json_record.h"
#include "engine/kernel/log.h"

namespace engine {
namespace {

struct LevelsPart {
    int aC = 0;
    std::vector<std::string> lv;
    template <class V>
    void Fields(V& v) {
        // The key starts with two raw UTF-8 bytes and is not the ASCII name of the member. The
        // literal is split because C is a hex digit and would otherwise be taken into the \xB0
        // escape.
        v("\xD0\xB0"
          "C",
          aC);
        v("lv", lv);
    }
};

// Moods are written as their numbers, so changing these values changes the meaning of stored text.
enum class Mood { Idle = 0, Sad = 1, Happy = 2 };

struct Entry {
    int lT = 0;
    int lC = 0;
    template <class V>
    void Fields(V& v) {
        v("lT", lT);
        v("lC", lC);
    }
    bool operator==(const Entry&) const = default;
};

// Declared out of alphabetical order on purpose.
struct Sample {
    int zeta = 1;
    std::string alpha = "a";
    bool mid = false;
    int64_t big = 0;
    float ratio = 0.1f;
    double precise = 0;
    Mood mood = Mood::Idle;
    Vec2 at;
    Vec3 spin;
    Entry head;
    std::vector<Entry> entries;
    std::map<std::string, int> counts;
    // The order of these calls is the order of keys in the output, so moving a line changes the
    // written text.
    template <class V>
    void Fields(V& v) {
        v("zeta", zeta);
        v("alpha", alpha);
        v("mid", mid);
        v("big", big);
        v("ratio", ratio);
        v("precise", precise);
        v("mood", mood);
        v("at", at);
        v("spin", spin);
        v("head", head);
        v("entries", entries);
        v("counts", counts);
    }
};

class JsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        Log::SetEcho(true);
    }
};

TEST_F(JsonTest, WritesFieldsInDeclarationOrderCompactly) {
    Sample s;
    s.entries = {{1, 2}};
    s.counts = {{"b", 2}, {"a", 1}};
    // The float 0.1f must come out as 0.1, not with the extra digits it would show as a double.
    // Whole floating-point values keep a ".0". The map is written in sorted order, though "b" was
    // listed first.
    EXPECT_EQ(json::Write(s),
              R"({"zeta":1,"alpha":"a","mid":false,"big":0,"ratio":0.1,"precise":0.0,"mood":0,)"
              R"("at":{"x":0.0,"y":0.0},"spin":{"x":0.0,"y":0.0,"z":0.0},"head":{"lT":0,"lC":0},)"
              R"("entries":[{"lT":1,"lC":2}],"counts":{"a":1,"b":2}})");
}

TEST_F(JsonTest, RawUtf8KeyRoundTripsByteForByte) {
    LevelsPart part;
    EXPECT_EQ(json::Write(part),
              "{\"\xD0\xB0"
              "C\":0,\"lv\":[]}");

    LevelsPart read;
    ASSERT_TRUE(
        json::Read("{\"\xD0\xB0"
                   "C\":7,\"lv\":[\"x\"]}",
                   read));
    EXPECT_EQ(read.aC, 7);
    EXPECT_EQ(read.lv, std::vector<std::string>{"x"});

    LevelsPart ascii;  // the plain-ASCII key is a different key
    ASSERT_TRUE(json::Read(R"({"aC":9})", ascii));
    // A key that no field claims is ignored: the read succeeds and the member keeps its 0.
    EXPECT_EQ(ascii.aC, 0);
}

TEST_F(JsonTest, FullRecordRoundTrips) {
    Sample s;
    s.zeta = -4;
    s.alpha = "line\n\"quoted\" \xE2\x82\xAC";
    s.mid = true;
    // Too large for 32 bits, so a narrowing on either side would show.
    s.big = 5'000'000'000'000LL;
    s.ratio = 2.75f;
    // Has no short decimal form; the comparison below is exact, so enough digits must be written
    // to restore the same double.
    s.precise = 1.0 / 3.0;
    s.mood = Mood::Happy;
    s.at = {1.5f, -2.25f};
    s.spin = {0.1f, 0.2f, 0.3f};
    s.head = {3, 4};
    s.entries = {{1, 2}, {5, 6}};
    s.counts = {{"gold", 10}};

    Sample back;
    back.entries = {{9, 9}, {9, 9}, {9, 9}};  // a read array replaces the old one
    ASSERT_TRUE(json::Read(json::Write(s), back));
    EXPECT_EQ(back.zeta, s.zeta);
    EXPECT_EQ(back.alpha, s.alpha);
    EXPECT_EQ(back.mid, s.mid);
    EXPECT_EQ(back.big, s.big);
    EXPECT_EQ(back.ratio, s.ratio);
    EXPECT_EQ(back.precise, s.precise);
    EXPECT_EQ(back.mood, s.mood);
    EXPECT_EQ(back.at, s.at);
    EXPECT_EQ(back.spin, s.spin);
    EXPECT_EQ(back.head, s.head);
    EXPECT_EQ(back.entries, s.entries);
    EXPECT_EQ(back.counts, s.counts);
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(JsonTest, MissingKeysKeepDefaults) {
    Sample s;
    s.zeta = 42;
    ASSERT_TRUE(json::Read(R"({"alpha":"b","head":{"lC":8},"at":{"y":3}})", s));
    // The kept value is whatever the record held before the read, here 42 and not the
    // initializer's 1. The same goes inside nested records: "head" names lC alone, so lT stays.
    EXPECT_EQ(s.zeta, 42);
    EXPECT_EQ(s.alpha, "b");
    EXPECT_EQ(s.head, (Entry{0, 8}));
    EXPECT_EQ(s.at, (Vec2{0, 3}));
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(JsonTest, WrongTypeKeepsValueAndWarns) {
    struct Case {
        const char* text;
        const char* field;
    };
    // Numbers must fit their member: 3000000000 exceeds an int, 1.5 is not whole and 1e300 exceeds
    // a float. A fault inside a nested record is reported by its dotted path, such as head.lT.
    const Case cases[] = {
        {R"({"zeta":"5"})", "zeta"},
        {R"({"zeta":3000000000})", "zeta"},
        {R"({"zeta":1.5})", "zeta"},
        {R"({"alpha":12})", "alpha"},
        {R"({"mid":1})", "mid"},
        {R"({"ratio":"x"})", "ratio"},
        {R"({"ratio":1e300})", "ratio"},
        {R"({"head":[1]})", "head"},
        {R"({"head":{"lT":"3"}})", "head.lT"},
        {R"({"entries":{"lT":1}})", "entries"},
        {R"({"at":{"x":null}})", "at.x"},
        {R"({"counts":[]})", "counts"},
        {R"({"mood":"Happy"})", "mood"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Log::StartCapture();
        Sample s;
        s.entries = {{1, 1}};
        // Read still returns true: its result tells whether the text was a readable object, not
        // whether each field was accepted.
        ASSERT_TRUE(json::Read(c.text, s));
        Sample fresh;
        fresh.entries = {{1, 1}};
        // Comparing the written texts covers all fields at once, so damage to a field other than
        // the named one is caught too.
        EXPECT_EQ(json::Write(s), json::Write(fresh));
        ASSERT_EQ(Log::Captured().size(), 1u);
        EXPECT_EQ(Log::Captured()[0].type, LogType::Warning);
        EXPECT_TRUE(Log::Contains(std::string("\"") + c.field + "\"")) << Log::Captured()[0].message;
    }

    // Other fields of the same text are still read; a bad element stays default in its place.
    Sample s;
    ASSERT_TRUE(json::Read(R"({"zeta":"no","alpha":"yes","entries":[{"lT":1},"bad",{"lT":3}]})", s));
    EXPECT_EQ(s.zeta, 1);
    EXPECT_EQ(s.alpha, "yes");
    EXPECT_EQ(s.entries, (std::vector<Entry>{{1, 0}, {0, 0}, {3, 0}}));
}

TEST_F(JsonTest, TextThatDoesNotParseLeavesRecordUnchanged) {
    // Besides broken syntax the list has a string with a byte that is not valid UTF-8, and two
    // well-formed texts, an array and a number, that are refused because a record needs an object.
    for (const char* text : {"", "{not json", R"({"zeta":2,)", "[1,2", "{\"alpha\":\"\xFF\"}", "[]", "7"}) {
        SCOPED_TRACE(text);
        Log::StartCapture();
        Sample s;
        s.zeta = 77;
        EXPECT_FALSE(json::Read(text, s));
        EXPECT_EQ(s.zeta, 77);
        ASSERT_FALSE(Log::Captured().empty());
        EXPECT_EQ(Log::Captured()[0].type, LogType::Error);
        EXPECT_TRUE(Log::Contains("JSON: "));
    }
}

TEST_F(JsonTest, ParseAndLoadFile) {
    json::Json value;
    EXPECT_TRUE(json::Parse(R"({"a":[1,2]})", value));
    EXPECT_EQ(value["a"][1], 2);
    EXPECT_FALSE(json::Parse("{", value));
    EXPECT_EQ(value["a"][1], 2);  // untouched on failure

    // A writable array, since mkstemp replaces the X characters in place and the later calls use
    // the resulting name.
    char path[] = "/tmp/lf-json-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // ReadFile opens it.
    std::ofstream(path) << R"({"lT":5,"lC":6})";
    Entry e;
    EXPECT_TRUE(json::ReadFile(path, e));
    EXPECT_EQ(e, (Entry{5, 6}));
    std::remove(path);

    Log::StartCapture();
    EXPECT_FALSE(json::LoadFile(path, value));
    EXPECT_TRUE(Log::Contains(std::string("JSON: cannot open file ") + path));
}

// The parser builds values itself (for its nesting limit): it must read as the library's would.
TEST_F(JsonTest, ParsedValuesMatchTheLibrarysParser) {
    // Covers nesting, empty containers, the largest unsigned 64-bit number, a bare string at the
    // top level, a repeated key and negative zero.
    const char* texts[] = {R"({"b":1,"a":[true,null,"x",{"c":-2.5}],"z":{}})", R"([[],[[]],{"k":[1e3,18446744073709551615]}])",
                           R"("top")", R"({"k":1,"j":2,"k":3})", "-0"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        json::OrderedJson ordered;
        json::Json plain;
        ASSERT_EQ(json::ParseText(text, ordered), json::ParseStatus::Ok);
        ASSERT_EQ(json::ParseText(text, plain), json::ParseStatus::Ok);
        EXPECT_EQ(ordered.dump(), json::OrderedJson::parse(text).dump());  // key order and repeated keys too
        EXPECT_EQ(plain, json::Json::parse(text));
    }
    json::OrderedJson repeated;
    ASSERT_EQ(json::ParseText(R"({"k":1,"j":2,"k":3})", repeated), json::ParseStatus::Ok);
    // A repeated key takes the last value but keeps its first place: k becomes 3 and still stands
    // before j.
    EXPECT_EQ(repeated.dump(), R"({"k":3,"j":2})");
    std::string error;
    // A trailing comma is a syntax error; the reason goes into the string passed by pointer, which
    // the calls above leave out.
    EXPECT_EQ(json::ParseText(R"({"a":1,})", repeated, &error), json::ParseStatus::Broken);
    EXPECT_NE(error.find("syntax error"), std::string::npos) << error;
    EXPECT_EQ(repeated.dump(), R"({"k":3,"j":2})");  // untouched on failure
}

}  // namespace
}  // namespace engine
