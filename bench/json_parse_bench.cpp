// Parsing JSON text from outside through the nesting-limited parser, on the shapes that make a
// parser slow or deep: a list of many objects, an ordered object of many members, and text nested
// past the limit. Each should take time in proportion to its length.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/json_record.h"

namespace {

std::string ListOfObjects(size_t n) {
    std::string text = "[";
    for (size_t i = 0; i < n; ++i) text += i ? ",{\"a\":1}" : "{\"a\":1}";
    return text + "]";
}

void BM_ParseListOfObjects(benchmark::State& state) {
    const std::string text = ListOfObjects(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        engine::json::Json value;
        benchmark::DoNotOptimize(engine::json::ParseText(text, value));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseListOfObjects)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// An ordered object (as the saved game is read) of many members.
void BM_ParseOrderedObject(benchmark::State& state) {
    std::string text = "{";
    for (int64_t i = 0; i < state.range(0); ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    text += "}";
    for (auto _ : state) {
        engine::json::OrderedJson value;
        benchmark::DoNotOptimize(engine::json::ParseText(text, value));
    }
}
BENCHMARK(BM_ParseOrderedObject)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ParseNestedPastTheLimit(benchmark::State& state) {
    const size_t depth = static_cast<size_t>(state.range(0));
    const std::string text = std::string(depth, '[') + std::string(depth, ']');
    for (auto _ : state) {
        engine::json::Json value;
        benchmark::DoNotOptimize(engine::json::ParseText(text, value));
    }
}
BENCHMARK(BM_ParseNestedPastTheLimit)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
