// What both walks share to choose their steps: a generator of their own, so that a seed walks
// the same way with any standard library, and numbers from the environment (seed, steps).
#pragma once

#include <windows.h>

#include <cstdlib>
#include <vector>

namespace walk {

inline long long environmentNumber(const wchar_t* name, long long fallback)
{
    wchar_t value[32] = L"";
    if (!GetEnvironmentVariableW(name, value, 32) || !value[0])
        return fallback;
    return std::wcstoll(value, nullptr, 10);
}

class Random {
public:
    explicit Random(unsigned long long seed) : state_(seed) {}
    unsigned long long next()
    {
        unsigned long long z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int bound) { return static_cast<int>(next() % static_cast<unsigned long long>(bound)); }
    bool chance(int percent) { return below(100) < percent; }
    // An index chosen by weight.
    int weighted(const std::vector<int>& weights)
    {
        int total = 0;
        for (int weight : weights)
            total += weight;
        int pick = below(total);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (pick < weights[i])
                return static_cast<int>(i);
            pick -= weights[i];
        }
        return 0;
    }

private:
    unsigned long long state_;
};

}  // namespace walk
