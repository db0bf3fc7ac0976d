#pragma once
// The bars of the demography window: one per class (queens, workers, cocoons,
// larvae, eggs), scaled so that the largest class fills the width available,
// each with its count as a three-character text.
#include <array>
#include <string>
#include <vector>

namespace volmi {

class Scheduler;

// Control number of the bar panel of the demography window.
constexpr int id_DemoButton = 900;

// Size of the bar panel, pixels.
constexpr int demoPanelWidth = 300;
constexpr int demoPanelHeight = 150;

// Left edge of the bars and row pitch, pixels.
constexpr int leftG = 105;
constexpr int interval = 24;
// Left edge of the count texts, pixels.
constexpr int demoCountX = 75;

enum DemographyClass { demo_Queens, demo_Workers, demo_Cocoons, demo_Larvae, demo_Eggs };
constexpr int demographyClasses = 5;

// Queens, workers, cocoons, larvae, eggs.
using DemographyCounts = std::array<int, demographyClasses>;

struct DemographyBar {
    DemographyClass row;
    int top;               // top of the row's count text, pixels
    int length;            // bar length, pixels
    std::string countText; // "007" for 7, "123" for 1234
};

// The five counts of the active agents (Scheduler::countActiveAgents).
DemographyCounts demographyCounts(const Scheduler& scheduler);

// The five bars for a client area `clientWidth` pixels wide; none when every
// count is 0.
std::vector<DemographyBar> demographyBars(const DemographyCounts& counts, int clientWidth);

// How far below a row's top its bar lies, for a font whose text is
// `textHeight` pixels high: the 8-pixel bar centred on the text.
int demoBarOffset(int textHeight);

} // namespace volmi
