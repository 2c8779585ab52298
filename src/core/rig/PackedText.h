#pragma once
// A service's part of the saved game, kept together with the text it was read from. As long as the
// record still equals what that text held, the text itself is written back, so fields this version
// does not know, and text it cannot read, survive a load and save byte for byte.
#include <string>

#include "engine/json_record.h"

template <class R>
class PackedText {
public:
    // Reads `text` into `record` (tolerantly: a missing or mistyped field keeps the record's value).
    // Empty text leaves the record as it is and keeps nothing.
    void Load(const std::string& text, R& record) {
        text_ = text;
        has_ = !text.empty();
        // Unreadable text leaves the record at its defaults; the text is kept all the same.
        if (has_) engine::json::Read(text, record);
        baseline_ = record;
    }
    // The text to save for `record`.
    std::string Write(const R& record) const {
        if (has_ && record == baseline_) return text_;
        return engine::json::Write(record);
    }
    bool HasText() const { return has_; }
    void Clear() {
        text_.clear();
        has_ = false;
        baseline_ = R{};
    }

private:
    std::string text_;
    bool has_ = false;
    R baseline_{};
};
