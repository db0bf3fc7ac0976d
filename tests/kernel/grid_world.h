#pragma once
// A nest grid of the test's own for the grid's tests: a simulation built from
// rows of place codes and installed as The_Simulation while it lives, a plain
// agent that lies on places and emits one stimulus, and a drawing surface
// that records what is drawn.
#include "colony/species.h"
#include "foundations/display.h"
#include "kernel/agent.h"
#include "kernel/agents_place.h"
#include "kernel/global_time.h"
#include "kernel/simulation.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace volmi::gridtest {

// An agent that lies on its place, emits one stimulus of its own and counts
// its actions; `alive` counts the agents not yet destroyed.
class PlacedAgent : public Agent {
public:
    PlacedAgent(const TKey& type, const TKey& stimulusName, float intensity,
                std::string cls = "PlacedAgent")
        : type_(type), class_(std::move(cls)), stimulusName_(stimulusName), intensity_(intensity) {
        ++alive;
    }
    ~PlacedAgent() override { --alive; }

    void initializeIdentity() override { identity = {type_, class_, 0}; }
    void initializePersonalStimuli() override {
        auto stimulus = std::make_unique<Stimulus>(stimulusName_, intensity_);
        stimulus->setPropagator(this);
        personalStimuli.push_back(std::move(stimulus));
    }
    void setPlace(AgentsPlace* aPlace) override {
        place = aPlace;
        if (aPlace)
            aPlace->addAgent(this);
    }
    void propagateStimuli() override {
        if (place)
            place->propagateStimuliOf(this);
    }
    void dePropagateStimuli() override {
        if (place)
            place->dePropagateStimuliOf(this);
    }
    bool isActive() override { return true; }
    void performAction() override { ++actions; }

    int actions = 0;
    inline static int alive = 0;

private:
    TKey type_;
    std::string class_;
    TKey stimulusName_;
    float intensity_;
};

inline PlacedAgent* newPlacedAgent(const TKey& type, const TKey& stimulusName, float intensity,
                                   const std::string& cls = "PlacedAgent") {
    return newAgent<PlacedAgent>(type, stimulusName, intensity, cls);
}

// One picture drawn on the surface.
struct Drawn {
    PictureHandle picture;
    int x, y, size;
    friend bool operator==(const Drawn&, const Drawn&) = default;
};

class RecordingSurface : public DrawingSurface {
public:
    void drawPicture(PictureHandle picture, int x, int y, int size, bool) override {
        pictures.push_back({picture, x, y, size});
    }
    void fillSquare(int, int, int, Colour) override {}
    void writeText(const std::string&, int, int, int, int, Colour) override {}

    std::vector<Drawn> pictures;
};

// Distinct picture handles: the floor, and wall piece i as wallPicture(i).
constexpr PictureHandle floorPicture = 7;
constexpr PictureHandle wallPicture(int i) {
    return 100 + static_cast<PictureHandle>(i);
}

// The simulation of a nest given as rows of codes ('0' to '4', other
// characters give codes outside them), with the display, the picture tables,
// the time and the species restored afterwards.
class GridWorld {
public:
    explicit GridWorld(const std::vector<std::string>& rows)
        : savedDisplay_(The_Display), savedFloor_(HPlaceBMP), savedWalls_(OBMP) {
        the_Species = std::make_unique<TSpecies>();
        the_Species->queenClass = "QueenAgent";
        The_Display.envirHeight = static_cast<int>(rows.size());
        The_Display.envirWidth = static_cast<int>(rows.at(0).size());
        HPlaceBMP = floorPicture;
        for (int i = 0; i < static_cast<int>(OBMP.size()); ++i)
            OBMP[i] = wallPicture(i);
        Tenvir codes{};
        for (int y = 1; y <= The_Display.envirHeight; ++y)
            for (int x = 1; x <= The_Display.envirWidth; ++x)
                codes[x][y] = rows[y - 1][x - 1] - '0';
        simulation_ = std::make_unique<Simulation>(codes);
        The_Simulation = simulation_.get();
    }
    ~GridWorld() {
        simulation_.reset();
        the_Species = std::make_unique<TSpecies>();
        The_Display = savedDisplay_;
        HPlaceBMP = savedFloor_;
        OBMP = savedWalls_;
        globalTime = 0;
    }
    GridWorld(const GridWorld&) = delete;
    GridWorld& operator=(const GridWorld&) = delete;

    Simulation& simulation() { return *simulation_; }
    AgentsPlace* at(int x, int y) { return simulation_->placeAt(x, y); }
    Scheduler& scheduler() { return *The_Scheduler; }
    void cycles(int n) {
        for (int i = 0; i < n; ++i)
            simulation_->run();
    }
    // Draws on `surface` from now on.
    void drawOn(RecordingSurface& surface) { The_Display.HWind = &surface; }

private:
    TDisplay savedDisplay_;
    PictureHandle savedFloor_;
    std::array<PictureHandle, 17> savedWalls_;
    std::unique_ptr<Simulation> simulation_;
};

// n rows of `width` open places.
inline std::vector<std::string> openRows(int width, int height) {
    return std::vector<std::string>(height, std::string(width, '0'));
}

} // namespace volmi::gridtest
