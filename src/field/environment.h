#pragma once
// The stimulus registry: a copy of every stimulus that an agent has put into
// the field, filed by stimulus name, place and emitter; and the surface of the
// field, the strongest record of each place and name, frozen once per cycle so
// that every agent sensing in that cycle perceives the same field.
#include "foundations/collections.h"
#include "foundations/tkey.h"
#include "kernel/stimulus.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace volmi {

class Agent;
class TPlace;

// Order of a place list: true when a is stronger than b.
bool compareStimuli(const Stimulus* a, const Stimulus* b);

// One place of the surface: the frozen values of the first record stored there.
struct SurfaceSource {
    float intensity;
    std::uint8_t x; // the place where the record is stored
    std::uint8_t y;
    int propagationDecrement;
    TPlace* origin;
    Agent* propagator;

    // A new record as perceived elsewhere: this source with another intensity.
    std::unique_ptr<Stimulus> perceivedAs(const TKey& name, float anIntensity) const;
};

// The surface of one stimulus name: one source per place, in registry order.
struct SurfaceList {
    TKey name;
    std::vector<SurfaceSource> sources;
};

class TEnvironment {
public:
    TEnvironment();
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

    // Files a copy of stim at stim.origin, or updates the intensity of the
    // record its propagator already has there.
    void addStimulus(Stimulus& stim);
    // Removes the record of stim's name and propagator at p, if any.
    void destroyStimulusfromPlace(const Stimulus& stim, const TPlace& p);
    // Removes every record stored at p, of every name.
    void destroyStimuliFromPlace(const TPlace& p);

    // The surface of the current cycle, computed at most once per value of
    // globalTime; owned by the registry and valid until the next cycle.
    std::span<const SurfaceList> allSurfaceStimuli();
    // The surface list of that name for the current cycle, or null.
    const SurfaceList* allSurfaceStimuliNamed(const TKey& name);
    // The registry's own records of that name, place by place (not owned).
    TNewCollection<Stimulus> allStimuliNamed(const TKey& aKey);
    // The largest rounded intensity on the surface of that name; 0 if none.
    float maxValueOf(const TKey& name);
    // The registry's own list of that name at p, strongest first, or null.
    TNewSortedCollection<Stimulus>* stimuliNamedFrom(const TKey& name, const TPlace& p);

    long lastComputeTime;

private:
    // The records of one name at one place; owns them.
    struct PlaceRecords {
        PlaceRecords();
        ~PlaceRecords();
        void freeRecords();
        int x = 0, y = 0;
        TNewSortedCollection<Stimulus> records;
    };
    // The places of one name in order of filing, and an index by coordinates.
    // A name without places has no record and is not in the registry's order.
    struct NameRecords {
        TKey name;
        std::vector<std::unique_ptr<PlaceRecords>> places;
        std::array<std::array<PlaceRecords*, 31>, 31> at{};
    };

    // Stimulus names are interned: ids are small, stable, and index the tables.
    // A simulation uses the few names of its species, so none is ever dropped.
    int idOf(const TKey& name) const;
    int internedId(const TKey& name);
    NameRecords* recordsOf(const TKey& name);
    PlaceRecords& addPlace(NameRecords& named, int x, int y);
    void removePlace(NameRecords& named, PlaceRecords* list);
    void computeSurface();

    std::unordered_map<std::string, int> ids_;
    // By id, kept with their storage when their last record goes: agents
    // withdraw and file again at every step they take.
    std::vector<NameRecords> stimuli_;
    // The ids of the names that have records, in order of first filing.
    std::vector<int> order_;
    // Emptied place lists, kept for reuse for the same reason.
    std::vector<std::unique_ptr<PlaceRecords>> spare_;
    // The surface: the first surfaceCount_ lists are the current ones; the
    // others keep their storage for later cycles.
    std::vector<SurfaceList> surface_;
    std::size_t surfaceCount_ = 0;
    // By id: the position of the name in the surface, or -1.
    std::vector<int> surfaceSlot_;
};

// The registry; created by the first place built, freed after every place.
extern std::unique_ptr<TEnvironment> The_Environment;

// Creates the registry when there is none.
void createEnvironment();
void destroyEnvironment();

} // namespace volmi
