#include "core/rig/SaveRecordCheck.h"

#include <limits>
#include <optional>
#include <unordered_map>

#include "core/device/LocalizationsController.h"
#include "core/economy/ABTestsController.h"
#include "core/economy/HintController.h"
#include "core/economy/LifeController.h"
#include "core/economy/ResourcesController.h"
#include "core/economy/SkipController.h"
#include "core/flow/LevelsManager.h"
#include "meta/castle/RewardManager.h"
#include "services/AdController.h"
#include "services/shop/PurchaseManager.h"
#include "ui/TutorController.h"

using engine::json::OrderedJson;

namespace save_check {
namespace {
constexpr size_t npos = std::string_view::npos;

size_t SkipSpace(std::string_view t, size_t i) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
    return i;
}

// Past the closing quote of the string that opens at `i`, or npos when it does not close.
size_t StringEnd(std::string_view t, size_t i) {
    for (++i; i < t.size(); ++i) {
        if (t[i] == '\\') {
            ++i;
            continue;
        }
        if (t[i] == '"') return i + 1;
    }
    return npos;
}

// The ',' or '}' that ends the member value starting at `i` (outside strings and nested
// containers), or npos when the text ends first.
size_t ValueEnd(std::string_view t, size_t i) {
    int64_t depth = 0;
    while (i < t.size()) {
        const char c = t[i];
        if (c == '"') {
            i = StringEnd(t, i);
            if (i == npos) return npos;
            continue;
        }
        if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (depth == 0) return c == '}' ? i : npos;
            --depth;
        } else if (c == ',' && depth == 0) {
            return i;
        }
        ++i;
    }
    return npos;
}

// A key as the log may show it: bytes outside printable ASCII as '?', and not too long.
std::string Printable(std::string_view raw) {
    std::string out;
    for (char c : raw.substr(0, 60)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (raw.size() > 60) out += "...";
    return out;
}

// The range of a count; a field without one takes any value its type holds.
struct Range {
    const char* key;
    int64_t min;
    int64_t max;
};
constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

// Checks the members of one part against its record's fields: a member whose value the field cannot
// take, or an integer outside its range, is removed and named.
class PartChecker {
public:
    PartChecker(OrderedJson& object, std::string prefix, std::initializer_list<Range> ranges,
                std::vector<std::string>& faults)
        : object_(object), prefix_(std::move(prefix)), ranges_(ranges), faults_(faults) {}
    bool changed = false;

    template <class F>
    void operator()(std::string_view key, F&) {
        auto it = object_.find(key);
        if (it == object_.end() || it->is_null()) return;
        F value{};
        bool ok = engine::json::detail::FromValue(*it, value, prefix_ + std::string(key));
        if constexpr (std::is_integral_v<F> && !std::is_same_v<F, bool>) {
            for (const Range& r : ranges_)
                if (ok && key == r.key) ok = value >= r.min && value <= r.max;
        }
        if (ok) return;
        faults_.push_back(prefix_ + std::string(key) + " = " + it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).substr(0, 60));
        object_.erase(it);
        changed = true;
    }

private:
    OrderedJson& object_;
    std::string prefix_;
    std::initializer_list<Range> ranges_;
    std::vector<std::string>& faults_;
};

// A part's text as a JSON object; false for empty text and for text that is no object.
bool ParseObject(const std::string& text, OrderedJson& out) {
    return !text.empty() && engine::json::ParseText(text, out) == engine::json::ParseStatus::Ok && out.is_object();
}

// Checks the part held in `text` as the record R; rewrites `text` when a value was removed. A text
// that is no JSON object is left alone (its service starts it anew and the reader names it).
template <class R>
bool CheckPart(std::string& text, const std::string& prefix, std::initializer_list<Range> ranges,
               std::vector<std::string>& faults) {
    OrderedJson object;
    if (!ParseObject(text, object)) return false;
    PartChecker checker(object, prefix, ranges, faults);
    R probe;
    probe.Fields(checker);
    if (checker.changed) text = engine::json::Dump(object);
    return checker.changed;
}

// The wallet holds its entries as texts of their own.
void CheckWallet(std::string& text, std::vector<std::string>& faults) {
    CheckPart<ResourcesController::PackingStruct>(text, "rC.", {}, faults);
    OrderedJson part;
    if (!ParseObject(text, part)) return;
    auto it = part.find("r");
    if (it == part.end() || !it->is_array()) return;
    bool changed = false;
    for (size_t i = 0; i < it->size(); ++i) {
        OrderedJson& e = (*it)[i];
        if (!e.is_string()) continue;
        std::string entry = e.get<std::string>();
        if (CheckPart<ResourcesController::Resource::PackingStruct>(entry, "rC.r[" + std::to_string(i) + "].",
                                                                     {{"q", 0, kIntMax}}, faults)) {
            e = entry;
            changed = true;
        }
    }
    if (changed) text = engine::json::Dump(part);
}

void CheckCastleEconomy(std::string& text, std::vector<std::string>& faults) {
    CheckPart<RewardManager::PackingStruct>(text, "rM.", {}, faults);
    OrderedJson part;
    if (!ParseObject(text, part)) return;
    auto it = part.find("dCCD");
    if (it == part.end() || !it->is_string()) return;
    std::string chest = it->get<std::string>();
    if (CheckPart<RewardManager::DailyCastleChestData::PackingStruct>(chest, "rM.dCCD.", {}, faults)) {
        *it = chest;
        text = engine::json::Dump(part);
    }
}

void AtLeastZero(const char* key, int32_t& value, std::vector<std::string>& faults) {
    if (value >= 0) return;
    faults.push_back(std::string(key) + " = " + std::to_string(value));
    value = 0;
}
}  // namespace

bool SalvageMembers(std::string_view t, OrderedJson& out, std::vector<Dropped>& dropped, bool& tooDeep) {
    size_t i = SkipSpace(t, 0);
    if (i >= t.size() || t[i] != '{') return false;
    ++i;
    out = OrderedJson::object();
    std::unordered_map<std::string, size_t> placed;  // key -> its index among the members
    OrderedJson::object_t::Container& members = out.get_ref<OrderedJson::object_t&>();
    while (true) {
        i = SkipSpace(t, i);
        if (i >= t.size()) {
            dropped.push_back({"", "the text ends before the record closes"});
            break;
        }
        if (t[i] == '}') break;
        size_t valueStart = npos;
        std::string keyText;
        if (t[i] == '"') {
            const size_t keyEnd = StringEnd(t, i);
            if (keyEnd == npos) {
                dropped.push_back({Printable(t.substr(i)), "the key does not close"});
                break;
            }
            keyText = std::string(t.substr(i, keyEnd - i));
            const size_t colon = SkipSpace(t, keyEnd);
            if (colon < t.size() && t[colon] == ':') valueStart = colon + 1;
        }
        const size_t end = ValueEnd(t, valueStart == npos ? i : valueStart);
        const std::string_view valueText =
            valueStart == npos ? std::string_view() : t.substr(valueStart, (end == npos ? t.size() : end) - valueStart);
        OrderedJson key, value;
        std::string error;
        if (valueStart == npos) {
            dropped.push_back({Printable(keyText.empty() ? t.substr(i, 20) : keyText), "not a member"});
        } else if (engine::json::ParseText(keyText, key) != engine::json::ParseStatus::Ok || !key.is_string()) {
            dropped.push_back({Printable(keyText), "the key does not read"});
        } else if (const auto status = engine::json::ParseText(valueText, value, &error);
                   status == engine::json::ParseStatus::Broken) {
            dropped.push_back({Printable(key.get<std::string>()), error});
        } else {
            tooDeep = tooDeep || status == engine::json::ParseStatus::TooDeep;
            std::string name = key.get<std::string>();
            if (auto found = placed.find(name); found != placed.end()) {
                members[found->second].second = std::move(value);
            } else {
                placed.emplace(name, members.size());
                engine::json::AppendNew(out, std::move(name), std::move(value));
            }
        }
        if (end == npos) {
            dropped.push_back({"", "the text ends before the record closes"});
            break;
        }
        if (t[end] == '}') break;
        i = end + 1;
    }
    return true;
}

std::vector<std::string> RepairRecord(SaveLoad::SaveInfoPS& r) {
    std::vector<std::string> faults;
    AtLeastZero("bQ", r.bQ, faults);
    AtLeastZero("sR", r.sR, faults);
    AtLeastZero("tlP", r.tlP, faults);
    if (int32_t lives = 0; !r.lf.empty() && !LifeController::ReadLifeCount(r.lf, lives))
        faults.push_back("lf = \"" + r.lf.substr(0, 40) + "\"");  // the life service gives a full set
    CheckWallet(r.rC, faults);
    for (size_t i = 0; i < r.lM.size(); ++i)
        CheckPart<LevelsManager::LevelsStructPS>(r.lM[i], "lM[" + std::to_string(i) + "].",
                                                 {{"lC", 0, kIntMax}, {"\xD0\xB0" "C", 0, kIntMax}}, faults);
    CheckPart<SkipController::PackingData>(r.sC, "sC.", {{"q", 0, kIntMax}, {"tW", 0, kIntMax}}, faults);
    CheckPart<LocalizationsController::PackingData>(r.lC, "lC.", {}, faults);
    CheckPart<HintController::PackingStruct>(r.hC, "hC.", {{"hC", 0, kIntMax}}, faults);
    CheckPart<ABTestsController::PackingStruct>(r.aTC, "aTC.", {}, faults);
    CheckPart<PurchaseManager::PackingRecord>(r.pM, "pM.", {}, faults);
    CheckPart<TutorController::PackingRecord>(r.tC, "tC.", {}, faults);
    CheckCastleEconomy(r.rM, faults);
    CheckPart<AdController::PackingRecord>(r.aC, "aC.", {{"fSAC", 0, kIntMax}}, faults);
    return faults;
}
}  // namespace save_check
