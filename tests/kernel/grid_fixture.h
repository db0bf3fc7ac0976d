#pragma once
// Test helpers for the nest grid and the nest files: a guard that puts the
// nest in memory back as it was, and a simulation built from place codes and
// installed as The_Simulation while it lives.
#include "field/environment.h"
#include "foundations/display.h"
#include "kernel/global_time.h"
#include "kernel/places/nest_layout.h"
#include "kernel/simulation.h"

#include <functional>
#include <memory>

namespace volmi::kerneltest {

// Keeps the display record (with the nest's size), the codes, the place lists
// and the clock, and restores them when it goes.
class SavedNest {
public:
    SavedNest()
        : display_(The_Display), codes_(environ), light_(lightPlaces), food_(foodPlaces),
          humid_(humidPlaces), time_(globalTime) {}
    ~SavedNest() {
        The_Display = display_;
        environ = codes_;
        lightPlaces = light_;
        foodPlaces = food_;
        humidPlaces = humid_;
        globalTime = time_;
    }
    SavedNest(const SavedNest&) = delete;
    SavedNest& operator=(const SavedNest&) = delete;

private:
    TDisplay display_;
    Tenvir codes_;
    PlaceList light_, food_, humid_;
    long time_;
};

// The place code of (x, y).
using CodeRule = std::function<int(int x, int y)>;

// A simulation of a width x height nest whose codes come from `codeAt` (all
// open without it), with a fresh stimulus registry.
class TestSimulation : private SavedNest {
public:
    TestSimulation(int width, int height, const CodeRule& codeAt = {})
        : previous_(The_Simulation), previousScheduler_(The_Scheduler) {
        destroyEnvironment();
        The_Display.envirWidth = width;
        The_Display.envirHeight = height;
        for (int x = 1; x <= width; ++x)
            for (int y = 1; y <= height; ++y)
                environ[x][y] = codeAt ? codeAt(x, y) : openCode;
        simulation_ = std::make_unique<Simulation>(environ);
        The_Simulation = simulation_.get();
    }
    ~TestSimulation() {
        simulation_.reset();
        The_Simulation = previous_;
        The_Scheduler = previousScheduler_;
    }

    Simulation* operator->() const { return simulation_.get(); }
    AgentsPlace& at(int x, int y) const { return *simulation_->placeAt(x, y); }

private:
    std::unique_ptr<Simulation> simulation_;
    Simulation* previous_;
    Scheduler* previousScheduler_;
};

} // namespace volmi::kerneltest
