/*
 * Splits marked-up text into runs of one colour and size in a single left-to-right pass. Parse
 * gathers characters in a buffer, and a colour or size tag closes that buffer into a run before it
 * changes its own stack. A run therefore carries the tops of both stacks as they stood while its
 * characters were read. Strip joins the texts of the same runs, so it removes exactly the tags
 * that Parse takes out.
 */
#include "engine/widgets/rich_text.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

struct Named {
    const char* name;
    const char* hex;
};
// Names must be written in lower case here, because NamedColor lowers the name it looks up before
// comparing.
constexpr Named kNamed[] = {
    {"aqua", "#00FFFF"},  {"black", "#000000"},     {"blue", "#0000FF"},  {"brown", "#A52A2A"},
    {"cyan", "#00FFFF"},  {"darkblue", "#0000A0"},  {"fuchsia", "#FF00FF"}, {"green", "#008000"},
    {"grey", "#808080"},  {"gray", "#808080"},      {"lightblue", "#ADD8E6"}, {"lime", "#00FF00"},
    {"magenta", "#FF00FF"}, {"maroon", "#800000"},  {"navy", "#000080"},  {"olive", "#808000"},
    {"orange", "#FFA500"}, {"purple", "#800080"},   {"red", "#FF0000"},   {"silver", "#C0C0C0"},
    {"teal", "#008080"},  {"white", "#FFFFFF"},     {"yellow", "#FFFF00"},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    // The size test keeps a lone quote character from counting as both its opening and its closing
    // quote.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

bool ParseColor(std::string_view v, Color& out) {
    v = Unquote(v);
    if (!v.empty() && v.front() == '#') {
        // The lengths count the '#': 7 for six digits, 9 for eight.
        if (v.size() != 7 && v.size() != 9) return false;
        return Color::FromHex(std::string(v).c_str(), out);
    }
    return RichText::NamedColor(v, out);
}

bool ParseSize(std::string_view v, float& out) {
    v = Unquote(v);
    if (v.empty() || v.size() > 16) return false;
    std::string s(v);
    char* end = nullptr;
    float f = std::strtof(s.c_str(), &end);
    // The whole value must be a number: "12px" stops at 'p' and fails. Writing !(f > 0) also turns
    // down NaN, and the upper bound turns down infinity.
    if (end == s.c_str() || *end != '\0' || !(f > 0) || f > 2000) return false;
    out = f;
    return true;
}

}  // namespace

bool RichText::NamedColor(std::string_view name, Color& out) {
    std::string n = Lower(name);
    for (const Named& c : kNamed)
        if (n == c.name) return Color::FromHex(c.hex, out);
    return false;
}

std::vector<TextRun> RichText::Parse(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<Color> colors;
    std::vector<float> sizes;
    std::string cur;
    auto flush = [&] {
        // Tags standing next to each other leave no empty runs.
        if (cur.empty()) return;
        TextRun r;
        r.text = std::move(cur);
        cur.clear();
        r.hasColor = !colors.empty();
        if (r.hasColor) r.color = colors.back();
        r.size = sizes.empty() ? 0 : sizes.back();
        runs.push_back(std::move(r));
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                std::string lower = Lower(tag);
                bool taken = true;
                Color c;
                float s = 0;
                if (lower.rfind("color=", 0) == 0 && ParseColor(tag.substr(6), c)) {
                    flush();
                    colors.push_back(c);
                } else if (lower == "/color") {
                    flush();
                    // A closing tag with nothing open is still taken out of the text.
                    if (!colors.empty()) colors.pop_back();
                } else if (lower.rfind("size=", 0) == 0 && ParseSize(tag.substr(5), s)) {
                    flush();
                    sizes.push_back(s);
                } else if (lower == "/size") {
                    flush();
                    if (!sizes.empty()) sizes.pop_back();
                } else if (lower == "b" || lower == "/b" || lower == "i" || lower == "/i") {
                    // Bold and italic are not drawn; the tags are taken out.
                } else {
                    // Only the '<' is then kept and the scan moves on by one character, so a real
                    // tag further along is still found: "a<b <i>x" first tries "b <i", fails, and
                    // ends as "a<b x".
                    taken = false;
                }
                if (taken) {
                    i = close + 1;
                    continue;
                }
            }
        }
        cur.push_back(text[i]);
        ++i;
    }
    flush();
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (auto& r : Parse(text)) out += r.text;
    return out;
}

}  // namespace engine
