#include "engine/json_record.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/kernel/log.h"

namespace engine::json {
namespace {

// Builds the value from the parser's events, keeping its own stack of open containers: a container
// opened deeper than the limit is skipped with everything inside it, and the first syntax error is
// kept as the reason. (The library's parser callback could drop deep containers too, but it looks
// for the dropped value among all of its parent's members at every close, which makes a list of
// 100,000 objects take seconds.)
// An ordered object looks for a key among all of its members at each insertion, which makes
// building one of many members quadratic: members are appended, and repeated keys folded once.
template <class J>
constexpr bool kOrdered = requires { typename J::object_t::Container; };

// Keeps the first place of a repeated key and its last value, as insertion one by one would.
template <class Members>
void FoldRepeats(Members& members) {
    using Container = typename Members::Container;
    Container& all = members;
    if (all.size() < 2) return;
    std::unordered_map<std::string_view, size_t> first;  // key -> index of its first member
    first.reserve(all.size());
    bool repeated = false;
    for (size_t i = 0; i < all.size(); ++i) repeated |= !first.emplace(all[i].first, i).second;
    if (!repeated) return;
    Members folded;
    Container& out = folded;
    std::vector<size_t> placed(all.size());  // index of a first member -> its index in `out`
    for (size_t i = 0; i < all.size(); ++i) {
        const size_t f = first[all[i].first];
        if (f == i) {
            placed[i] = out.size();
            out.emplace_back(all[i].first, std::move(all[i].second));
        } else {
            out[placed[f]].second = std::move(all[i].second);
        }
    }
    members = std::move(folded);
}

template <class J>
class LimitedBuilder : public nlohmann::json_sax<J> {
public:
    using Base = nlohmann::json_sax<J>;
    explicit LimitedBuilder(J& root) : root_(root) {}
    bool tooDeep = false;
    std::string error;

    bool null() override { return Put(J(nullptr)); }
    bool boolean(bool v) override { return Put(J(v)); }
    bool number_integer(typename Base::number_integer_t v) override { return Put(J(v)); }
    bool number_unsigned(typename Base::number_unsigned_t v) override { return Put(J(v)); }
    bool number_float(typename Base::number_float_t v, const typename Base::string_t&) override { return Put(J(v)); }
    bool string(typename Base::string_t& v) override { return Put(J(std::move(v))); }
    bool binary(typename Base::binary_t& v) override { return Put(J::binary(std::move(v))); }
    bool start_object(std::size_t) override { return Open(J::object()); }
    bool key(typename Base::string_t& k) override {
        if (skipped_ == 0) key_ = std::move(k);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(J::array()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        error = ex.what();
        return false;
    }

private:
    // Adds to the innermost open container (whose earlier members are all closed, so the addresses
    // on the stack stay valid); a repeated key keeps its last value, as the library's parser does.
    J* Add(J&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        J& top = *open_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        if constexpr (kOrdered<J>) {
            typename J::object_t::Container& members = top.template get_ref<typename J::object_t&>();
            members.emplace_back(key_, std::move(v));  // a repeated key is folded when the object closes
            return &members.back().second;
        } else {
            J& slot = top[key_];
            slot = std::move(v);
            return &slot;
        }
    }
    bool Put(J&& v) {
        if (skipped_ == 0) Add(std::move(v));
        return true;
    }
    bool Open(J&& container) {
        if (skipped_ > 0 || static_cast<int>(open_.size()) >= kMaxNesting) {
            tooDeep = true;
            ++skipped_;
            return true;
        }
        open_.push_back(Add(std::move(container)));
        return true;
    }
    bool Close() {
        if (skipped_ > 0) {
            --skipped_;
            return true;
        }
        if constexpr (kOrdered<J>)
            if (open_.back()->is_object()) FoldRepeats(open_.back()->template get_ref<typename J::object_t&>());
        open_.pop_back();
        return true;
    }
    J& root_;
    std::vector<J*> open_;
    size_t skipped_ = 0;  // depth inside a skipped container
    typename Base::string_t key_;
};

template <class J>
ParseStatus ParseInto(std::string_view text, J& out, std::string* error) {
    J value;
    LimitedBuilder<J> builder(value);
    if (!J::sax_parse(text.begin(), text.end(), &builder)) {
        if (error) *error = builder.error;
        return ParseStatus::Broken;
    }
    out = std::move(value);
    if (builder.tooDeep) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxNesting) + " levels";
        return ParseStatus::TooDeep;
    }
    return ParseStatus::Ok;
}

template <class J>
bool ParseLogged(std::string_view text, J& out) {
    std::string error;
    J value;
    if (ParseInto(text, value, &error) != ParseStatus::Ok) {
        Log::Error("JSON: cannot parse text (" + std::to_string(text.size()) + " bytes): " + error);
        return false;
    }
    out = std::move(value);
    return true;
}

template <class J>
int DepthOf(const J& value) {
    if (!value.is_structured()) return 0;
    int deepest = 0;
    for (const auto& e : value) deepest = std::max(deepest, DepthOf(e));
    return deepest + 1;
}

template <class J>
std::string DumpValue(const J& value) {
    // The strict dump is the normal path; it only fails on a string holding invalid UTF-8.
    try {
        return value.dump();
    } catch (const nlohmann::json::type_error& e) {
        Log::Error(std::string("JSON: invalid UTF-8 written as U+FFFD: ") + e.what());
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}
}  // namespace

ParseStatus ParseText(std::string_view text, Json& out, std::string* error) { return ParseInto(text, out, error); }
ParseStatus ParseText(std::string_view text, OrderedJson& out, std::string* error) {
    return ParseInto(text, out, error);
}
void AppendNew(OrderedJson& object, std::string key, OrderedJson value) {
    if (!object.is_object()) object = OrderedJson::object();
    OrderedJson::object_t::Container& members = object.get_ref<OrderedJson::object_t&>();
    members.emplace_back(std::move(key), std::move(value));
}

int NestingDepth(const Json& value) { return DepthOf(value); }
int NestingDepth(const OrderedJson& value) { return DepthOf(value); }

bool Parse(std::string_view text, Json& out) { return ParseLogged(text, out); }
bool Parse(std::string_view text, OrderedJson& out) { return ParseLogged(text, out); }

bool LoadFile(const std::string& path, Json& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("JSON: cannot open file " + path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        Log::Error("JSON: cannot read file " + path);
        return false;
    }
    if (!Parse(text.str(), out)) {
        Log::Error("JSON: file " + path + " is not valid JSON");
        return false;
    }
    return true;
}

std::string Dump(const OrderedJson& value) { return DumpValue(value); }
std::string Dump(const Json& value) { return DumpValue(value); }

namespace detail {
double FloatForJson(float f) {
    if (!std::isfinite(f)) return f;  // written as null, as the library does for non-finite numbers
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, f);
    double d = f;
    if (written.ec == std::errc()) std::from_chars(text, written.ptr, d);
    return d;
}

void WrongType(const std::string& path, const char* expected, const char* found) {
    Log::Warning("JSON: field \"" + path + "\" expects " + expected + ", found " + found +
                 "; kept its value");
}

void NotAnObject(const char* found) {
    Log::Error(std::string("JSON: record expects an object, found ") + found);
}
}  // namespace detail

}  // namespace engine::json
