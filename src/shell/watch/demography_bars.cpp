/*
 * Takes the class counts from the scheduler and lays them out as bars, with one common factor so
 * that their lengths stay in proportion. The enum's order serves as array index, row number and
 * drawing order at once, so counts, row tops and bars must all follow it.
 */
#include "shell/watch/demography_bars.h"

#include "foundations/text_utils.h"
#include "kernel/scheduler.h"

#include <algorithm>

namespace volmi {

namespace {

// Row tops: one pitch apart, with one extra pixel before the larvae row.
constexpr std::array<int, demographyClasses> rowTops = {21, 21 + interval, 21 + 2 * interval,
                                                        22 + 3 * interval, 22 + 4 * interval};

// Distance between the bars' left edge and the client area's right edge.
constexpr int rightMargin = 10;

} // namespace

DemographyCounts demographyCounts(const Scheduler& scheduler) {
    DemographyCounts counts{};
    scheduler.countActiveAgents(counts[demo_Queens], counts[demo_Workers], counts[demo_Cocoons],
                                counts[demo_Larvae], counts[demo_Eggs]);
    return counts;
}

std::vector<DemographyBar> demographyBars(const DemographyCounts& counts, int clientWidth) {
    const int largest = *std::max_element(counts.begin(), counts.end());
    // Returning here also keeps the division below from having a divisor of 0.
    if (largest <= 0)
        return {};
    // At a width of 300 the longest bar gets 300 - 10 - 105 = 185 pixels. With a largest count of
    // 50 the factor is 3.7, and a count of 10 gives 37 pixels.
    const double factor = static_cast<double>(clientWidth - rightMargin - leftG) / largest;
    std::vector<DemographyBar> bars;
    for (int row = 0; row < demographyClasses; ++row) {
        const int count = std::max(counts[row], 0);
        bars.push_back({static_cast<DemographyClass>(row), rowTops[row],
                        static_cast<int>(roundHalfEven(count * factor)),
                        IntToPChar(count, 3).substr(0, 3)});
    }
    return bars;
}

int demoBarOffset(int textHeight) {
    // A text 16 pixels high puts the bar 4 pixels down.
    return (textHeight - 8) / 2;
}

} // namespace volmi
