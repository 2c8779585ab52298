#pragma once
// Mutations of data files for the loader fuzz run: raw byte damage (flips, truncation, inserted and
// repeated bytes) and, for text that parses as JSON, damage to one value of the tree (a value of
// another type, an object where a list stands, deep nesting, huge numbers, strings and lists, a
// dropped key). Every mutation is drawn from the generator, so a seed replays the same inputs.
#include <cstdint>
#include <random>
#include <string>

namespace fuzz {

class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : rng_(seed) {}
    // One to three mutations of `seed`, each chosen at random.
    std::string Mutate(const std::string& seed);
    std::uint64_t Below(std::uint64_t n) { return n == 0 ? 0 : rng_() % n; }
    bool Chance(int percent) { return static_cast<int>(Below(100)) < percent; }

    // Text mutations.
    std::string FlipBytes(std::string text);
    std::string Truncate(std::string text);
    std::string InsertBytes(std::string text);
    std::string RepeatChunk(std::string text);
    // Tree mutations; the text unchanged when it does not parse.
    std::string MutateTree(const std::string& text);

    // A raw JSON value of a damaging kind: deep nesting, an extreme number, a huge string or list.
    std::string NastyValue();

private:
    std::mt19937_64 rng_;
};

}  // namespace fuzz
