#pragma once
// The stimulus registry: a copy of every stimulus that an agent has put into
// the field, filed by stimulus name, place and emitter; and the surface of the
// field, the strongest record of each place and name, frozen once per cycle so
// that every agent sensing in that cycle perceives the same field.
#include "field/perceived_field.h"
#include "field/place.h"
#include "foundations/collections.h"
#include "foundations/tkey.h"
#include "kernel/global_time.h"
#include "kernel/tasks/stimulus.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

namespace volmi {

class Agent;

// Order of a place list: true when a is stronger than b.
bool compareStimuli(const Stimulus* a, const Stimulus* b);

// What a perceived record copies from the record first stored at a place.
struct SurfaceRecord {
    int propagationDecrement;
    TPlace* origin;
    Agent* propagator;
};

// The frozen values of the first record stored at a place.
struct SurfaceSource {
    float intensity;
    PlaceCell cell;
    // Grows with the place's position in registry order: a place's rank is
    // the number of places filed before it in the life of the registry.
    std::uint64_t rank;
    SurfaceRecord record;
};

// A place whose first record of a name may have changed since the name's
// surface was last brought up to date, with its source now, if it has one.
struct SurfaceChange {
    PlaceCell cell;
    std::optional<SurfaceSource> source;
};

// The surface of one stimulus name: one source per place, strongest first,
// held in parallel arrays so that a scan reads only the intensities and the
// places (6 bytes a source); and the same sources by place, so that sensing
// can look for the ones nearest to it without reading every source.
struct SurfaceList {
    TKey name;
    NameId id = -1;
    std::vector<float> intensities;
    std::vector<PlaceCell> cells;
    // Among equal perceived values the source first in registry order counts.
    std::vector<std::uint64_t> ranks;
    std::vector<SurfaceRecord> records;
    float strongest = 0;           // the greatest intensity; 0 when none is above
    CellSet occupied;              // the cells that hold a source
    CellTable<std::uint16_t> at{}; // 1 + the position of the source at each cell; 0 if none

    // A number that no other content of any list has had: it changes when
    // the sources change, so that what was perceived from them stays valid
    // while it does not.
    std::uint64_t generation = 0;
    // The places whose source came or changed, by generation, oldest first,
    // over the latest generations: what was perceived from one of them is
    // brought up to date from the sources that changed since. A source that
    // went is only missing.
    struct Change {
        std::uint64_t generation;
        PlaceCell cell;
    };
    std::vector<Change> changes;
    // The log holds every change after this generation.
    std::uint64_t changesLoggedAfter = 0;
    // The changes after that generation, when the log holds them all and
    // they are no more than `most`.
    std::optional<std::span<const Change>> changesAfter(std::uint64_t aGeneration,
                                                        std::size_t most) const;
    // The generation since which the sources give every place the values
    // they give now (the same cells, each intensity rounding alike at every
    // distance): the values perceived from them stay valid while it does not
    // change, as a source's intensity grows by fractions.
    std::uint64_t valueGeneration = 0;

    std::size_t size() const { return intensities.size(); }
    // The sum over the sources of the places whose values each may raise in
    // a field, kept as the sources change.
    std::size_t placesCovered() const { return placesCovered_; }
    // Takes the sources of these places, unless they are the ones it holds,
    // and keeps the others as they are, in their order: the sources that
    // came or changed are sorted in among them. Keeps the storage.
    void update(std::span<const SurfaceChange> places);
    // Source i as perceived elsewhere, with that intensity: written into a
    // record, which becomes a frozen copy, or as a new record.
    void perceivedAs(std::size_t i, float anIntensity, Stimulus& into) const;
    std::unique_ptr<Stimulus> perceivedAs(std::size_t i, float anIntensity) const;
    // The values at every place for a place that reads them, made when that
    // costs less than the places weighing the sources themselves; null when
    // it does not. A field is made at the first read of new values when the
    // reads of the previous values would have paid for it (at what a read
    // then cost the places that weighed the sources); otherwise once the
    // places have spent on weighing them since the values changed what
    // making it costs. So a name read at a few places between changes never
    // pays for a field, and one read everywhere pays for it at once.
    const PerceivedField* fieldWorthReading() const {
        if (spending_.valueGeneration == valueGeneration) {
            ++spending_.reads;
            if (field_.holds(valueGeneration))
                return &field_;
        }
        return fieldWorthMaking();
    }
    // Counts the sources that a place weighed itself, having no field to read.
    void weighedByAPlace(std::size_t sources) const { spending_.weighed += sources; }

private:
    // Whether source i is the one given, as the places perceive it.
    bool holdsTheSame(std::size_t i, const SurfaceSource& source) const;
    // Takes out the sources of the cells leaving, the first of them at that
    // position, and merges the arriving ones (arriving_, sorted) in, leaving
    // the sources from `end` on where they are: as many arrive as leave
    // before them.
    void replace(const CellSet& leaving, std::size_t firstLeaving, std::size_t end);
    // When as many sources arrive as leave, the first source that keeps its
    // position: past the last one leaving, after every arriving one.
    std::size_t unmovedFrom(std::size_t lastLeaving) const;
    void put(std::size_t i, const SurfaceSource& source);
    std::size_t placesCovered_ = 0;
    // The sources that come or change in an update.
    std::vector<SurfaceSource> arriving_;
    // Logs the arriving sources, forgetting the oldest changes when the log
    // grows past what a place would read rather than weigh every source.
    void logChanges();

    // The reads since the values last changed, those that the places
    // answered themselves and the sources they weighed for them, against the
    // cost of the field of these values in sources weighed.
    struct Spending {
        std::uint64_t valueGeneration = 0;
        std::size_t reads = 0;
        std::size_t placeReads = 0;
        std::size_t weighed = 0;
        std::size_t fieldCost = 0;
    };
    mutable Spending spending_;
    mutable double weighedPerRead_ = 1; // as last measured
    // The field when it is worth making for this read, which reads new
    // values or values without their field.
    const PerceivedField* fieldWorthMaking() const;
    // Starts counting the reads of new values; answers whether the reads of
    // the previous ones would have paid for their field.
    bool fieldPaidBefore() const;
    // After the counts, which every read takes next to the value
    // generations: the field's own begins with its generation.
    mutable PerceivedField field_;
};

// A record of the registry as a run's restart state keeps it.
struct RecordCopy {
    NameId id;
    int x, y; // the place it is filed at
    float strength;
    int propagationDecrement;
    Agent* propagator;
};

class TEnvironment {
public:
    TEnvironment();
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

    // Files at p a frozen record of stim with that intensity, or updates the
    // intensity of the record its propagator already has there.
    void fileStimulus(const Stimulus& stim, float intensity, TPlace& p);
    // The same for stimuli of one name from different propagators, at once:
    // the records are as filing them one after the other leaves them.
    void fileStimuli(std::span<const std::pair<const Stimulus*, float>> filings, TPlace& p);
    // Removes the record of stim's name and propagator at p, if any.
    void destroyStimulusfromPlace(const Stimulus& stim, const TPlace& p);
    // The same for stimuli of one name, at once.
    void destroyStimuliFromPlace(std::span<Stimulus* const> stimuli, const TPlace& p);
    // Removes every record stored at p, of every name.
    void destroyStimuliFromPlace(const TPlace& p);
    // Removes the records of these stimuli of one name at p and files them
    // there again with their intensities then, as withdrawing and filing
    // would, except that the name keeps its position among the names even
    // when p was its only place.
    void refileStimuli(std::span<Stimulus* const> stimuli, TPlace& p);
    // Puts the name last among the names with records, as withdrawing the
    // records of its only place and filing them again would.
    void putNameLast(NameId id);
    // The number of places that hold records of the name.
    std::size_t placesNamed(NameId id) {
        const NameRecords* named = recordsOf(id);
        return named ? named->places.size() : 0;
    }
    // Whether the surface of the current cycle is computed already.
    bool surfaceComputed() const { return lastComputeTime == globalTime; }

    // The surface of the current cycle, computed at most once per value of
    // globalTime; owned by the registry and valid until the next cycle.
    std::span<const SurfaceList* const> allSurfaceStimuli() {
        if (lastComputeTime != globalTime)
            computeSurface();
        return surface_;
    }
    // The surface list of that name for the current cycle, or null.
    const SurfaceList* allSurfaceStimuliNamed(NameId id) {
        allSurfaceStimuli();
        return surfaceNamed(id);
    }
    // The same once allSurfaceStimuli has been asked for in this cycle.
    const SurfaceList* surfaceNamed(NameId id) const {
        const auto at = static_cast<std::size_t>(id);
        return at < surfaceByName_.size() ? surfaceByName_[at] : nullptr;
    }
    const SurfaceList* allSurfaceStimuliNamed(const TKey& name) {
        return allSurfaceStimuliNamed(nameIdOf(name));
    }
    // The registry's own records of that name, place by place (not owned).
    TNewCollection<Stimulus> allStimuliNamed(const TKey& aKey);
    // The largest rounded intensity on the surface of that name; 0 if none.
    float maxValueOf(const TKey& name);
    // The registry's own list of that name at p, strongest first, or null.
    TNewSortedCollection<Stimulus>* stimuliNamedFrom(NameId id, const TPlace& p);

    // Every record in registry order: the names in the order they were
    // first filed, each name's places in the order they were, each place's
    // records in its list's order (which a change in place may leave out of
    // strength order).
    std::vector<RecordCopy> recordCopies() const;
    // Replaces every record by these, in their order, at the places that
    // `placeAt` gives for their coordinates.
    void replaceRecords(const std::vector<RecordCopy>& copies,
                        const std::function<TPlace*(int x, int y)>& placeAt);

    long lastComputeTime;

private:
    // The records of one name at one place; owns them.
    struct PlaceRecords {
        PlaceRecords();
        ~PlaceRecords();
        void freeRecords();
        // The record of that propagator here (the first one for none), or null.
        Stimulus* recordOf(const Agent* propagator) const;
        // A new record goes before the first one weaker than it, as the
        // list's Insert would put it.
        void insert(Stimulus* record);
        // After the last record, whatever its strength (a saved order).
        void append(Stimulus* record);
        void setStrength(Stimulus* record, float intensity);
        // Takes the record out of the list; the caller keeps it.
        void remove(Stimulus* record);
        // Takes out the records that `leaves` answers true for, handing each
        // to `gone`.
        template <class Leaves, class Gone> void removeThat(Leaves leaves, Gone gone);
        // Takes records given in strength order into an empty list.
        void fill(const std::vector<Stimulus*>& sorted);
        int x = 0, y = 0;
        std::uint64_t rank = 0; // as its surface source has it
        TNewSortedCollection<Stimulus> records;
        // The records by propagator, so that filing finds an agent's own
        // record without reading the others.
        std::unordered_map<const Agent*, Stimulus*> byPropagator;
        // Whether the records stand strongest first (a strength changed in
        // place may leave them otherwise): a new one then finds its position
        // by halving, where it would otherwise look at each in turn.
        bool ordered = true;
    };
    // The places of one name in order of filing, and an index by coordinates.
    // A name without places has no record and is not in the registry's order.
    struct NameRecords {
        NameId id;
        // The places whose first record may have changed, or that came or
        // went, since the name's surface list was brought up to date.
        std::vector<PlaceCell> changed;
        CellSet changedAt;
        std::vector<std::unique_ptr<PlaceRecords>> places;
        std::array<std::array<PlaceRecords*, 31>, 31> at{};
    };

    // The tables of that name, made when it is new to the registry.
    NameRecords& recordsFor(NameId id);
    // The records of that name, or null when it has none.
    NameRecords* recordsOf(NameId id);
    PlaceRecords& addPlace(NameRecords& named, int x, int y);
    // Notes that the first record of the name at (x, y) may have changed.
    static void markChanged(NameRecords& named, int x, int y);
    void removePlace(NameRecords& named, PlaceRecords* list);
    // Removes the place's list if it has no record left, and the name from
    // the registry's order if it has no place left.
    void forgetIfEmpty(NameRecords& named, PlaceRecords* list);
    // A record of stim at p, made from a withdrawn one when there is one.
    Stimulus* newRecord(const Stimulus& stim, TPlace& p, float intensity);
    void computeSurface();

    // By name, kept with their storage when their last record goes: agents
    // withdraw and file again at every step they take.
    std::vector<NameRecords> stimuli_;
    // The names that have records, in order of first filing.
    std::vector<int> order_;
    // Emptied place lists, kept for reuse for the same reason.
    std::vector<std::unique_ptr<PlaceRecords>> spare_;
    // Withdrawn records, kept for reuse: a food pile is withdrawn and filed
    // again at every bite.
    std::vector<std::unique_ptr<Stimulus>> spareRecords_;
    // By name: the surface list of each name, kept from cycle to cycle so that
    // a list whose sources stay the same keeps its generation.
    std::vector<std::unique_ptr<SurfaceList>> surfaces_;
    // The lists of the current cycle, in registry order.
    std::vector<const SurfaceList*> surface_;
    // The places given a rank so far.
    std::uint64_t placesRanked_ = 0;
    // One name's changed places while the surface is built.
    std::vector<SurfaceChange> changes_;
    // By name: the name's list in the surface, or null.
    std::vector<const SurfaceList*> surfaceByName_;
};

// The registry; created by the first place built, freed after every place.
extern std::unique_ptr<TEnvironment> The_Environment;

// Creates the registry when there is none.
void createEnvironment();
void destroyEnvironment();

} // namespace volmi
