// A replayed record drawn with the nest view's pictures: walls joined to
// their neighbours, the sources over the floor, each agent on its place,
// queens told from workers and each turned its way, at both picture sizes.
#include "replay/replay_drawing.h"
#include "replay/replay_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace volmi {
namespace {

// The pictures drawn, by their square's top-left pixel, in drawing order.
class RecordingSurface : public DrawingSurface {
public:
    void drawPicture(PictureHandle picture, int x, int y, int size, bool) override {
        EXPECT_EQ(size, expectedSize);
        drawn[{x, y}].push_back(picture);
    }
    void fillSquare(int, int, int, Colour) override {}
    void writeText(const std::string&, int, int, int, int, Colour) override {}

    int expectedSize = 20;
    std::map<std::pair<int, int>, std::vector<PictureHandle>> drawn;
};

// Every picture table given handles of its own, so that each drawing names
// the table and entry it came from.
class ReplayDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        PictureHandle next = 1;
        HPlaceBMP = next++;
        for (auto* table : {&OBMP})
            for (PictureHandle& h : *table)
                h = next++;
        for (auto* table : {&HAntBMP, &HQueenBMP})
            for (PictureHandle& h : *table)
                h = next++;
        for (auto* table : {&HLightBMP, &HHumidityBMP, &HFoodPlaceBMP})
            for (PictureHandle& h : *table)
                h = next++;
    }
    void TearDown() override {
        The_Display = TDisplay{};
        HPlaceBMP = 0;
        OBMP = {};
        HAntBMP = HQueenBMP = {};
        HLightBMP = HHumidityBMP = HFoodPlaceBMP = {};
    }
};

TEST_F(ReplayDrawing, DrawsTheNestAndEachAgentOnItsPlaceTurnedItsWay) {
    test::ReplayFolder folder;
    const ReplayRun run(folder.path(), 1);
    struct Case {
        int scale, originX, originY;
    };
    // The model's pixels: the display's scale to a place, from its origin.
    for (const Case& c : {Case{20, 0, 0}, Case{40, 7, 3}}) {
        The_Display.scale = static_cast<std::uint8_t>(c.scale);
        The_Display.sox = c.originX;
        The_Display.soy = c.originY;
        RecordingSurface surface;
        surface.expectedSize = c.scale;
        drawReplayFrame(surface, run, run.frameAt(150));
        const auto at = [&](int x, int y) {
            return surface.drawn[{c.originX + (x - 1) * c.scale, c.originY + (y - 1) * c.scale}];
        };
        // The two-entry tables: [1] at 20 pixels, [2] at 40; the heading
        // tables: 0 to 7 at 20 pixels, 8 to 15 at 40.
        const int size = c.scale / 20, headings = (size - 1) * 8;
        EXPECT_EQ(surface.drawn.size(), 20u);
        // (1, 1) joins the walls right of it and below it; (1, 2), beside
        // the open (2, 2), those above and below it.
        EXPECT_EQ(at(1, 1),
                  (std::vector<PictureHandle>{OBMP[wallPictureIndex(true, false, true, false)]}));
        EXPECT_EQ(at(1, 2),
                  (std::vector<PictureHandle>{OBMP[wallPictureIndex(false, false, true, true)]}));
        EXPECT_EQ(at(2, 1),
                  (std::vector<PictureHandle>{OBMP[wallPictureIndex(true, true, false, false)]}));
        EXPECT_EQ(at(3, 2), (std::vector<PictureHandle>{HPlaceBMP, HLightBMP[size]}));
        EXPECT_EQ(at(5, 2), (std::vector<PictureHandle>{HPlaceBMP, HHumidityBMP[size]}));
        EXPECT_EQ(at(2, 3), (std::vector<PictureHandle>{HPlaceBMP}));
        // At 150 the queen (index 1) stands on (4, 3), having gone right and
        // down; the worker on (4, 2), back from nowhere, still faces up.
        EXPECT_EQ(at(4, 3), (std::vector<PictureHandle>{HPlaceBMP, HQueenBMP[headings + 3]}));
        EXPECT_EQ(at(4, 2), (std::vector<PictureHandle>{HPlaceBMP, HAntBMP[headings + 0]}));
    }
}

TEST_F(ReplayDrawing, BeforeTheFirstRecordDrawsTheNestAlone) {
    test::ReplayFolder folder;
    const ReplayRun run(folder.path(), 1);
    RecordingSurface surface;
    drawReplayFrame(surface, run, run.frameAt(0));
    const std::vector<PictureHandle> floorAlone{HPlaceBMP};
    EXPECT_EQ(surface.drawn[std::pair(60, 40)], floorAlone);
    EXPECT_EQ(surface.drawn[std::pair(20, 20)], floorAlone);
}

} // namespace
} // namespace volmi
