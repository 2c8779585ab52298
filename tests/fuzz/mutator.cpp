/*
 * Produces damaged input text for fuzzing loaders, either by editing bytes or by changing one
 * value in a parsed JSON tree. Mutate chains one to three rounds, each working on the text the
 * previous one left, so a tree round may meet JSON that is already broken. MutateTree then falls
 * back to InsertBytes. Values the tree should not hold come from NastyValue as raw text and are
 * spliced in after the dump. The methods share one random generator, so adding, removing or
 * reordering a draw changes everything that follows for a given seed.
 */
#include "mutator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

namespace fuzz {
namespace {
using Json = nlohmann::json;

// Mutate applies this limit after each round, which also bounds what the next round has to parse
// or copy. Apart from the copy count in RepeatChunk, the mutations do not check it when called
// directly.
constexpr size_t kMaxText = 8u << 20;  // mutated inputs stay below 8 MB

// A value written as a marker string and swapped for raw text after the dump, so that the tree
// never holds what the raw text would make of it (a deep value would also break the dump itself).
std::string Marker(size_t n) { return "@@fuzz" + std::to_string(n) + "@@"; }

// The deepest bracket nesting outside strings.
size_t Depth(const std::string& text) {
    // Works on broken text too: bracket kinds are not matched against each other, and an unclosed
    // string hides the rest. [{"a":"[["}] gives 2, because the brackets inside the string do not
    // count.
    size_t depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so that \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth > 0 test above keeps a stray closing bracket from wrapping the unsigned
            // counter to a huge value.
            --depth;
        }
    }
    return deepest;
}

std::string Repeat(const std::string& s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}
}  // namespace

std::string Mutator::Mutate(const std::string& seed) {
    std::string text = seed;
    const int rounds = 1 + static_cast<int>(Below(3));
    for (int i = 0; i < rounds; ++i) {
        // Draws 4 to 7 all reach the default, so half of the rounds go to the tree.
        switch (Below(8)) {
            case 0: text = FlipBytes(std::move(text)); break;
            case 1: text = Truncate(std::move(text)); break;
            case 2: text = InsertBytes(std::move(text)); break;
            case 3: text = RepeatChunk(std::move(text)); break;
            default: text = MutateTree(text); break;
        }
        if (text.size() > kMaxText) text.resize(kMaxText);
    }
    return text;
}

std::string Mutator::FlipBytes(std::string text) {
    // Below(0) returns 0, so without this return the loop would write to the string's terminator.
    if (text.empty()) return text;
    const int flips = 1 + static_cast<int>(Below(8));
    for (int i = 0; i < flips; ++i) {
        char& c = text[Below(text.size())];
        // Either flips a single bit (0x61 with bit 2 flipped is 0x65) or writes a random byte,
        // which may equal the old one. Several flips can also land on the same byte.
        c = Chance(50) ? static_cast<char>(c ^ (1 << Below(8))) : static_cast<char>(Below(256));
    }
    return text;
}

std::string Mutator::Truncate(std::string text) {
    // The + 1 makes the full length a possible result, so the text may come back unchanged as well
    // as empty.
    text.resize(Below(text.size() + 1));
    return text;
}

std::string Mutator::InsertBytes(std::string text) {
    // An array of single characters without a terminator: sizeof is the number of tokens, and the
    // '\0' in the list is drawn like the others.
    static const char kTokens[] = {'{', '}', '[', ']', ',', ':', '"', '\\', '0', '9', '-', '+', 'e', 'E', '.',
                                   'n', 't', 'f', 'u', ' ', '\n', '\0', '\x7f', '\xc3', '\xff', '/', '#'};
    const size_t count = 1 + Below(16);
    std::string bytes;
    for (size_t i = 0; i < count; ++i)
        bytes += Chance(70) ? kTokens[Below(sizeof kTokens)] : static_cast<char>(Below(256));
    text.insert(Below(text.size() + 1), bytes);
    return text;
}

std::string Mutator::RepeatChunk(std::string text) {
    if (text.empty()) return text;
    const size_t start = Below(text.size());
    // start is below the size, so at least one byte remains and the chunk is never empty; the
    // division below relies on that. With 10 bytes and start 7, len is 1 to 3.
    const size_t len = 1 + Below(std::min<size_t>(text.size() - start, 256));
    const std::string chunk = text.substr(start, len);
    const size_t times = 1 + Below(Chance(20) ? 20000 : 8);
    // The largest draw, 20000 copies of 256 bytes, adds 5,120,000 bytes; the min keeps the added
    // text within kMaxText if either number is raised.
    text.insert(start, Repeat(chunk, std::min(times, kMaxText / chunk.size())));
    return text;
}

std::string Mutator::NastyValue() {
    static const char* kNumbers[] = {"1e308", "-1e308", "1e400", "-1e400", "1e-400", "-0", "0.5", "-1",
                                     "2147483647", "2147483648", "-2147483649", "4294967296",
                                     "9223372036854775807", "9223372036854775808", "-9223372036854775809",
                                     "18446744073709551615", "18446744073709551616",
                                     "123456789012345678901234567890", "3.4028236e38", "1e39"};
    // All of these exceed the limit of 64 in MutateTree, so a later tree round on such text only
    // inserts bytes.
    const std::array<size_t, 4> depths = {129, 300, 5000, 100000};
    switch (Below(8)) {
        case 0: {
            const size_t d = depths[Below(depths.size())];
            return std::string(d, '[') + "0" + std::string(d, ']');
        }
        case 1: {
            const size_t d = depths[Below(depths.size())];
            // Each level costs six bytes, five to open and one to close: depth 100000 gives
            // 600,001 bytes.
            return Repeat("{\"a\":", d) + "1" + std::string(d, '}');
        }
        case 2:
        case 3:
            return kNumbers[Below(std::size(kNumbers))];
        case 4: {
            const size_t n = Chance(50) ? 1u << 20 : 1u << 12;
            return "\"" + std::string(n, static_cast<char>('A' + Below(26))) + "\"";
        }
        case 5: {
            // These become std::string through a const char*, which stops at a zero byte; the null
            // character is therefore written as a JSON escape.
            static const char* kStrings[] = {"\"\xff\xfe\"", "\"\\u0000x\"", "\"\xc3\"", "\"\\ud800\"", "\"\"",
                                             "\"../../../../etc/passwd\"", "\"%s%n%x\"", "\"\\\\\""};
            return kStrings[Below(std::size(kStrings))];
        }
        case 6: {
            const size_t n = Chance(50) ? 100000 : 1000;
            static const char* kItems[] = {"0", "\"x\"", "{}", "[]", "null", "1e308"};
            const std::string item = kItems[Below(std::size(kItems))];
            // The last item is added without a comma, so the list has n + 1 elements.
            return "[" + Repeat(item + ",", n) + item + "]";
        }
        default: {
            std::string out = "{";
            const size_t n = Chance(50) ? 20000 : 100;
            for (size_t i = 0; i < n; ++i) out += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
            // The closing member absorbs the trailing comma of the loop: n = 100 gives k0 to k99
            // plus "end".
            return out + "\"end\":0}";
        }
    }
}

std::string Mutator::MutateTree(const std::string& text) {
    // Text already nested deep (by an earlier mutation) is left to the byte mutations: the tree's
    // own copies and dump recurse.
    if (Depth(text) > 64) return InsertBytes(text);
    // The false turns exceptions off: a syntax error yields a discarded value, tested next.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) return InsertBytes(text);

    // Every value of the tree, root first (the shipped files nest a few levels only).
    std::vector<Json*> nodes{&root};
    // The vector is also the queue of a breadth-first walk. It grows inside the loop, hence the
    // index instead of iterators. The limit is tested before a node's children are added, so one
    // wide node can exceed it. The pointers hold only while the tree is unchanged, so nothing may
    // be edited before a node is picked.
    for (size_t i = 0; i < nodes.size() && nodes.size() < 200000; ++i)
        if (nodes[i]->is_structured())
            for (auto& child : *nodes[i]) nodes.push_back(&child);
    // Numbers are where sizes and counts hide: a third of the mutations pick one of them.
    std::vector<Json*> numbers;
    for (Json* n : nodes)
        if (n->is_number()) numbers.push_back(n);
    if (!numbers.empty() && Chance(33)) {
        static const double kExtremes[] = {2147483647.0, -2147483648.0, 1e9, -1e9, 1e30, -1e30, 1e-30, 0, -1,
                                           65536, 1e6, 4294967295.0, 0.5};
        Json& n = *numbers[Below(numbers.size())];
        const double v = kExtremes[Below(std::size(kExtremes))];
        if (v == static_cast<double>(static_cast<long long>(v)) && std::abs(v) < 1e18) n = static_cast<long long>(v);
        else n = v;
        return root.dump(1, ' ', false, Json::error_handler_t::replace);
    }
    // This may be the root itself, in which case the whole document is replaced.
    Json& node = *nodes[Below(nodes.size())];

    std::vector<std::string> raw;  // marker n -> raw text
    auto marker = [&raw](std::string rawText) {
        raw.push_back(std::move(rawText));
        return Json(Marker(raw.size() - 1));
    };
    switch (Below(7)) {
        case 0:  // another type of value
            if (node.is_number()) node = node.dump();
            else if (node.is_string()) node = Chance(50) ? Json(1) : Json::array({node});
            else if (node.is_boolean()) node = node.get<bool>() ? "true" : "0";
            else if (node.is_array()) {
                // [7,8] becomes {"0":7,"1":8}. The object is built aside because node is still
                // being read.
                Json o = Json::object();
                for (size_t i = 0; i < node.size(); ++i) o[std::to_string(i)] = node[i];
                node = std::move(o);
            } else if (node.is_object()) {
                Json a = Json::array();
                for (auto& v : node) a.push_back(v);
                node = std::move(a);
            } else {
                node = Json::object();
            }
            break;
        case 1:
        case 2:
            node = marker(NastyValue());
            break;
        case 3:  // a dropped key or element
            if (node.is_object() && !node.empty()) {
                auto it = node.begin();
                // JSON object iterators cannot take an offset, so this one walks; the array branch
                // below can add directly.
                std::advance(it, static_cast<long>(Below(node.size())));
                node.erase(it);
            } else if (node.is_array() && !node.empty()) {
                node.erase(node.begin() + static_cast<long>(Below(node.size())));
            } else {
                // Scalars and empty containers have nothing to drop and become null.
                node = nullptr;
            }
            break;
        case 4:  // a new member of a damaging kind
            // If an earlier round already added the same key, its value is replaced.
            if (node.is_object()) node["zz" + std::to_string(Below(100))] = marker(NastyValue());
            else if (node.is_array()) node.push_back(marker(NastyValue()));
            else node = marker(NastyValue());
            break;
        case 5:  // a repeated element
            if (node.is_array() && !node.empty()) {
                // A copy, since a reference into the array would dangle once push_back reallocates
                // it.
                Json copy = node[Below(node.size())];
                const size_t times = 1 + Below(Chance(20) ? 1000 : 3);
                for (size_t i = 0; i < times; ++i) node.push_back(copy);
            } else {
                node = Json::array();
            }
            break;
        default:
            node = Chance(50) ? Json(nullptr) : Json(false);
            break;
    }
    // An indent of -1 writes everything on one line, 1 spreads it over lines. The replace handler
    // substitutes invalid UTF-8 where the default would throw.
    std::string out = root.dump(Chance(50) ? -1 : 1, ' ', false, Json::error_handler_t::replace);
    for (size_t i = 0; i < raw.size(); ++i) {
        // The quotes belong to the search, so the raw text lands as a bare value:
        // {"zz5":"@@fuzz0@@"} with raw text 1e400 becomes {"zz5":1e400}. The marker has no
        // characters that the dump would escape, so it is found as written.
        const std::string quoted = "\"" + Marker(i) + "\"";
        if (auto at = out.find(quoted); at != std::string::npos) out.replace(at, quoted.size(), raw[i]);
    }
    return out;
}

}  // namespace fuzz
