#include "engine/json_record.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/kernel/log.h"

namespace engine::json {
namespace {

// Keeps the message of the first syntax error; the value itself is built by a second, DOM parse.
struct ErrorFinder : nlohmann::json_sax<Json> {
    std::string message;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        message = ex.what();
        return false;
    }
};

template <class J>
ParseStatus ParseInto(std::string_view text, J& out, std::string* error) {
    bool tooDeep = false;
    // The parser itself keeps its own stack and reports the depth of every container it opens;
    // one deeper than the limit is dropped with everything inside it.
    typename J::parser_callback_t limit = [&tooDeep](int depth, typename J::parse_event_t event, J&) {
        if ((event == J::parse_event_t::object_start || event == J::parse_event_t::array_start) &&
            depth >= kMaxNesting) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    J value = J::parse(text.begin(), text.end(), limit, /*allow_exceptions=*/false);
    if (value.is_discarded()) {
        if (error) {
            ErrorFinder finder;
            Json::sax_parse(text.begin(), text.end(), &finder);
            *error = finder.message;
        }
        return ParseStatus::Broken;
    }
    out = std::move(value);
    if (tooDeep) {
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
