#pragma once
// The ratios of pairs of timed runs, each pair run side by side so that a loaded machine weighs
// on both of its sides alike: their median, and their spread as the lowest and highest ratio.
// The side run first alternates from pair to pair (first() tells), so that neither side always
// follows the other.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace bench
{

class PairedRatios
{
public:
    // Whether the measured side (the numerator) runs first in the next pair.
    bool first() const { return ratios_.size() % 2 == 0; }
    void add(double measured, double floor)
    {
        if (floor > 0)
            ratios_.push_back(measured / floor);
        measured_.push_back(measured);
        floor_.push_back(floor);
    }
    // Runs one pair in its turn's order (`measured` and `floor` each return the time they
    // took), adds it and returns it.
    template <typename Measured, typename Floor>
    std::pair<double, double> runPair(Measured&& measured, Floor&& floor)
    {
        double m = 0, f = 0;
        if (first()) {
            m = measured();
            f = floor();
        } else {
            f = floor();
            m = measured();
        }
        add(m, f);
        return { m, f };
    }
    double median() const { return medianOf(ratios_); }
    double lowest() const
    {
        return ratios_.empty() ? 0 : *std::min_element(ratios_.begin(), ratios_.end());
    }
    double highest() const
    {
        return ratios_.empty() ? 0 : *std::max_element(ratios_.begin(), ratios_.end());
    }

    // The counters every paired benchmark prints: each side's median (in the unit's scale)
    // and the median ratio with its spread.
    void report(benchmark::State& state, const std::string& measuredName,
        const std::string& floorName, double scale = 1e3) const
    {
        state.counters[measuredName] = medianOf(measured_) * scale;
        state.counters[floorName] = medianOf(floor_) * scale;
        state.counters["ratio"] = median();
        state.counters["ratio_min"] = lowest();
        state.counters["ratio_max"] = highest();
        state.counters["pairs"] = double(ratios_.size());
    }

    static double medianOf(std::vector<double> v)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

private:
    std::vector<double> ratios_, measured_, floor_;
};

} // namespace bench
