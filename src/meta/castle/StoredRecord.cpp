/*
 * Writes date-times as fixed-width text and reads them back by length, pattern and calendar,
 * setting the result only when all three agree.
 */
#include "meta/castle/StoredRecord.h"

#include <cstdio>

namespace castle {

std::string UtcText(engine::DateTime utc) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", utc.Year(), utc.Month(), utc.Day(), utc.Hour(),
                  utc.Minute(), utc.Second());
    return buf;
}

bool ParseUtcText(const std::string& text, engine::DateTime& out) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    // The widths in the pattern are upper limits, so the length test is what rejects "2024-1-5
    // 3:04:05", 16 characters long. A character left after the seconds fills tail and makes the
    // count 7.
    if (text.size() != 19 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
        return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || y < 1) return false;
    const engine::DateTime t = engine::DateTime::FromYMDHMS(y, mo, d, h, mi, s, engine::DateTime::Kind::Utc);
    // FromYMDHMS logs and gives the earliest date-time for a day that does not exist (31 April).
    if (t == engine::DateTime::MinValue() && !(y == 1 && mo == 1 && d == 1 && h == 0 && mi == 0 && s == 0)) return false;
    out = t;
    return true;
}

}  // namespace castle
