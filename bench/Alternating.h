#pragma once

// How every benchmark times its two sides: rounds alternate ours, bare, ours, bare... so that both
// meet the same cache state and the same load, every round is kept, and the report gives the
// minimum, median and maximum of each side. The ratio compares the best rounds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// The rounds of one comparison, in milliseconds.
struct Sides {
    std::vector<double> ours, bare;
};

struct Spread {
    double min = 0, median = 0, max = 0;
};

inline Spread SpreadOf(std::vector<double> rounds)
{
    Spread s;
    if (rounds.empty())
        return s;
    std::sort(rounds.begin(), rounds.end());
    s.min = rounds.front();
    s.max = rounds.back();
    const size_t mid = rounds.size() / 2;
    s.median = rounds.size() % 2 ? rounds[mid] : (rounds[mid - 1] + rounds[mid]) / 2;
    return s;
}

// Times one call in milliseconds.
inline double TimeMs(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs `rounds` rounds, ours first in each.
inline Sides Alternate(int rounds, const std::function<void()>& ours, const std::function<void()>& bare)
{
    Sides sides;
    for (int i = 0; i < rounds; ++i) {
        sides.ours.push_back(TimeMs(ours));
        sides.bare.push_back(TimeMs(bare));
    }
    return sides;
}

// As above, with `after` run untimed after each side (a check of its work, a rollback); it is told
// whether ours ran.
inline Sides Alternate(int rounds, const std::function<void()>& ours, const std::function<void()>& bare,
                       const std::function<void(bool ours)>& after)
{
    Sides sides;
    for (int i = 0; i < rounds; ++i) {
        sides.ours.push_back(TimeMs(ours));
        after(true);
        sides.bare.push_back(TimeMs(bare));
        after(false);
    }
    return sides;
}

inline double Ratio(const Sides& sides)
{
    const double bare = SpreadOf(sides.bare).min;
    return bare > 0 ? SpreadOf(sides.ours).min / bare : 0;
}

// One line of figures for a comparison: "<name>: ours min/median/max ms, bare min/median/max ms".
inline void PrintSpread(const std::string& name, const Sides& sides)
{
    const Spread o = SpreadOf(sides.ours), b = SpreadOf(sides.bare);
    std::printf("%s: %zu rounds, ours %.3f/%.3f/%.3f ms, bare %.3f/%.3f/%.3f ms (min/median/max)\n",
                name.c_str(), sides.ours.size(), o.min, o.median, o.max, b.min, b.median, b.max);
}

// The machine-readable line; print these last.
inline void PrintRatio(const std::string& name, const Sides& sides)
{
    std::printf("ratio %s %.2f\n", name.c_str(), Ratio(sides));
}

}  // namespace bench
