#pragma once
// A nest of plain places and walls for the field's tests and benchmarks. While
// it lives the display holds its size; it starts with an empty registry and
// frees it after its places, as the simulation does.
#include "field/environment.h"
#include "field/place.h"
#include "foundations/display.h"
#include "kernel/global_time.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace volmi::fieldtest {

class TestWall : public TPlace {
public:
    using TPlace::TPlace;
    bool isObstacle() const override { return !opened; }
    bool opened = false; // an opened wall is an open place, as after editing the nest
};

// Answers true where the nest has a wall.
using WallRule = std::function<bool(int x, int y)>;

class TestGrid {
public:
    TestGrid(int width, int height, const WallRule& isWall = {})
        : width_(width), height_(height), savedDisplay_(The_Display), savedTime_(globalTime) {
        destroyEnvironment();
        The_Display.envirWidth = width;
        The_Display.envirHeight = height;
        for (int x = 1; x <= width; ++x)
            for (int y = 1; y <= height; ++y)
                places_.push_back(isWall && isWall(x, y) ? std::make_unique<TestWall>(x, y)
                                                         : std::make_unique<TPlace>(x, y));
    }
    ~TestGrid() {
        places_.clear();
        destroyEnvironment();
        The_Display = savedDisplay_;
        globalTime = savedTime_;
    }
    TestGrid(const TestGrid&) = delete;
    TestGrid& operator=(const TestGrid&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    TPlace& at(int x, int y) { return *places_[(x - 1) * height_ + (y - 1)]; }

    void computeNeighbours() {
        TPlace::PlaceLookup lookup = [this](int x, int y) { return &at(x, y); };
        for (auto& place : places_)
            place->computeNeighbours(lookup);
    }
    // Every neighbourhood, then every table; answers whether all were in reach.
    bool computeDistances() {
        computeNeighbours();
        bool withinReach = true;
        for (auto& place : places_)
            withinReach &= place->computeTPlacePropagatingNeighbours();
        return withinReach;
    }

private:
    int width_, height_;
    std::vector<std::unique_ptr<TPlace>> places_;
    TDisplay savedDisplay_;
    long savedTime_;
};

// Open rows joined at alternate ends by one gap in each wall row between
// them: a single corridor of about 450 steps in a 30 x 30 nest.
inline bool serpentineWall(int x, int y) {
    if (y % 2 == 1)
        return false;
    const int gap = y % 4 == 2 ? 30 : 1;
    return x != gap;
}

// Walls round the 3 x 3 chamber of (6..8, 6..8), closed on every side.
inline bool chamberWall(int x, int y) {
    const bool onRing = x >= 5 && x <= 9 && y >= 5 && y <= 9;
    const bool inside = x >= 6 && x <= 8 && y >= 6 && y <= 8;
    return onRing && !inside;
}

// Distinct emitters for the registry, which only compares them.
inline Agent* emitter(int n) {
    static std::array<std::max_align_t, 8> tokens;
    return reinterpret_cast<Agent*>(&tokens.at(n));
}

// Puts a stimulus of that name and intensity into the field at the place.
inline void emit(TPlace& place, const TKey& name, float intensity, Agent* by) {
    Stimulus stimulus(name, intensity);
    stimulus.setPropagator(by);
    place.propagateStimulus(stimulus);
}

} // namespace volmi::fieldtest
