// The engine's seedable random generator (xoshiro256**): the same seed gives the same sequence on
// every machine, unlike the standard library's distributions.
#pragma once

#include <cstdint>

namespace engine {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0x5eed5eedULL) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t Next();
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);
    float Value();

private:
    std::uint64_t s_[4] = {};
};

}  // namespace engine
