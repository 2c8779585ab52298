/*
 * Reads and changes a component's fields by name through its own Serialize, with a JSON object in
 * between. Only fields that Serialize names can be reached. A change is written, then read back
 * before it is reported as done.
 */
#include "tools/debug/DebugFields.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/kernel/archive.h"
#include "engine/kernel/object.h"

namespace debug_tools {

namespace {
nlohmann::json Dump(engine::Component& c) {
    nlohmann::json j = nlohmann::json::object();
    engine::LoadContext ctx;
    ctx.source = "debug console";
    // False makes the archive write the fields into j; AddToIntField passes true to load them.
    engine::Archive ar(false, j, &ctx);
    c.Serialize(ar);
    return j;
}
}  // namespace

std::vector<std::pair<std::string, std::string>> ListFields(engine::Component& c) {
    std::vector<std::pair<std::string, std::string>> out;
    const nlohmann::json j = Dump(c);
    if (!j.is_object()) return out;
    // The JSON library keeps object keys sorted, so fields come in alphabetical order. Strings
    // lose their quotes and null becomes empty text.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const nlohmann::json& v = it.value();
        std::string text;
        if (v.is_string()) text = v.get<std::string>();
        else if (!v.is_null()) text = v.dump();
        out.emplace_back(it.key(), std::move(text));
    }
    return out;
}

bool AddToIntField(engine::Component& c, const std::string& field, int add, int& now, std::string& why) {
    const nlohmann::json j = Dump(c);
    const auto it = j.find(field);
    if (it == j.end()) {
        why = "no field " + field;
        return false;
    }
    if (!it->is_number_integer()) {
        why = "the field " + field + " is not an int";
        return false;
    }
    // Added in the wider type so the range test sees the true sum: 2147483647 + 1 gives 2147483648
    // and is refused.
    const long long sum = it->get<long long>() + add;
    if (sum < std::numeric_limits<int>::min() || sum > std::numeric_limits<int>::max()) {
        why = "the field " + field + " would leave the int range";
        return false;
    }
    nlohmann::json one = nlohmann::json::object();
    one[field] = static_cast<int>(sum);
    engine::LoadContext ctx;
    ctx.source = "debug console";
    engine::Archive in(true, one, &ctx);
    c.Serialize(in);
    // Loading reports nothing here, so a second dump proves the value arrived. Only then is now
    // set.
    const nlohmann::json after = Dump(c);
    const auto set = after.find(field);
    if (set == after.end() || !set->is_number_integer() || set->get<long long>() != sum) {
        why = "the field " + field + " did not take the value";
        return false;
    }
    now = static_cast<int>(sum);
    return true;
}

}  // namespace debug_tools
