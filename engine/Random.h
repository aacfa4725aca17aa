#pragma once
#include <cstdint>

namespace mf {

// The one seedable random source of the game (PCG32). Every draw in the game goes through the
// scene's instance, so a fixed `--seed` replays a session exactly.
class Random {
  public:
    explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

    void Seed(std::uint64_t seed) {
        state_ = 0;
        Next();
        state_ += seed;
        Next();
    }

    // Uniform 32-bit value.
    std::uint32_t Next() {
        std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + kIncrement;
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
        // Lemire's multiply-shift: unbiased enough for game draws and branch-free.
        auto scaled = (static_cast<std::uint64_t>(Next()) * span) >> 32u;
        return static_cast<int>(minInclusive + static_cast<std::int64_t>(scaled));
    }

    // Uniform float in [0, 1).
    float Value() { return static_cast<float>(Next() >> 8u) * (1.0f / 16777216.0f); }

    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive) {
        return minInclusive + (maxInclusive - minInclusive) * Value();
    }

  private:
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
    std::uint64_t state_ = 0;
};

}  // namespace mf
