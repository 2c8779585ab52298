#pragma once
// Rich-text mark-up of widget texts: <color=#rrggbb>, <color=#rrggbbaa>, <color=name>, <size=N>
// and their closing tags change the run's colour and size; <b> and <i> (and their closing tags) are
// taken out without effect. Anything else that looks like a tag is kept as text, and so is a tag
// whose value does not parse.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

struct TextRun {
    std::string text;
    bool hasColor = false;
    Color color;
    float size = 0;  // 0: the text's own size
};

class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view text);
    // The text without mark-up.
    static std::string Strip(std::string_view text);
    // Named colours of the mark-up ("red", "white", ...); false for an unknown name.
    static bool NamedColor(std::string_view name, Color& out);
};

}  // namespace engine
