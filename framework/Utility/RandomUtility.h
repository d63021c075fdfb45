#pragma once
// Random helpers: in-place shuffles, weighted picks and random texts.
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ZelkorGames {

class RandomUtility {
public:
    // The library's generator, seeded from the clock at first use.
    static std::mt19937& r();
    // Tests: makes the draws repeatable.
    static void Seed(std::uint32_t seed) { r().seed(seed); }

    // A uniform integer in [min, max].
    static std::int32_t Range(std::int32_t min, std::int32_t max) {
        return std::uniform_int_distribution<std::int32_t>(min, max)(r());
    }
    // A uniform float in [min, max].
    static float Range(float min, float max) { return std::uniform_real_distribution<float>(min, max)(r()); }

    // Fisher-Yates in place; returns the same list.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& list) {
        for (std::size_t i = list.size(); i-- > 1;) {
            const auto j = std::uniform_int_distribution<std::size_t>(0, i)(r());
            std::swap(list[i], list[j]);
        }
        return list;
    }

    // The same seed and list always give the same order: element i swaps with the one at
    // (code of seed[i]) modulo the count. Throws std::invalid_argument when the seed is shorter than the list.
    template <class T>
    static std::vector<T>& ShuffleWithSeed(std::vector<T>& list, const std::u16string& seed) {
        if (seed.size() < list.size()) throw std::invalid_argument("Seed length must more then source length");
        for (std::size_t i = 0; i < list.size(); ++i) std::swap(list[i], list[seed[i] % list.size()]);
        return list;
    }
    // The seed as UTF-8 text, taken as UTF-16 code units.
    template <class T>
    static std::vector<T>& ShuffleWithSeed(std::vector<T>& list, const std::string& seed) {
        return ShuffleWithSeed(list, Utf16(seed));
    }

    // The index picked with chance proportional to its weight; -1 when nothing can be picked.
    static std::int32_t RandomIndexByWeight(const std::vector<std::int32_t>& weights);

    // `pickAmount` picks without repetition: each picked pair's weight is set to 0 in the caller's list.
    template <class T>
    static std::vector<T> RandomItemByWeight(std::vector<std::pair<T, std::int32_t>>& pairs, std::int32_t pickAmount) {
        std::vector<T> picked;
        for (std::int32_t n = 0; n < pickAmount; ++n) {
            std::int64_t total = 0;
            for (const auto& p : pairs) total += p.second;
            if (total <= 0) continue;
            std::int64_t roll = std::uniform_int_distribution<std::int64_t>(1, total)(r());
            for (auto& p : pairs) {
                roll -= p.second;
                if (roll <= 0) {
                    picked.push_back(p.first);
                    p.second = 0;
                    break;
                }
            }
        }
        return picked;
    }

    // `length` lower-case hexadecimal digits from fresh random identifiers.
    static std::string GetRandomString(std::int32_t length);
    // `length` characters each drawn uniformly from `source` (whole UTF-8 characters), with a new
    // clock-seeded generator. Throws std::invalid_argument for an empty source and a positive length.
    static std::string Random(const std::string& source, std::int32_t length);

private:
    static std::u16string Utf16(const std::string& text);
};

}  // namespace ZelkorGames
