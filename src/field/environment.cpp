#include "field/environment.h"

#include "field/place.h"
#include "foundations/text_utils.h"
#include "kernel/global_time.h"

#include <algorithm>

namespace volmi {

std::unique_ptr<TEnvironment> The_Environment;

void createEnvironment() {
    if (!The_Environment)
        The_Environment = std::make_unique<TEnvironment>();
}

void destroyEnvironment() {
    The_Environment.reset();
}

// Records in the registry are frozen copies, so their strength is their
// intensity and reading it runs no compute procedure.
bool compareStimuli(const Stimulus* a, const Stimulus* b) {
    return a->strength > b->strength;
}

std::unique_ptr<Stimulus> SurfaceSource::perceivedAs(const TKey& name, float anIntensity) const {
    auto perceived = std::make_unique<Stimulus>(name, anIntensity);
    perceived->propagationDecrement = propagationDecrement;
    perceived->origin = origin;
    perceived->propagator = propagator;
    return perceived;
}

TEnvironment::PlaceRecords::PlaceRecords() : records(10, compareStimuli) {}

TEnvironment::PlaceRecords::~PlaceRecords() {
    freeRecords();
}

void TEnvironment::PlaceRecords::freeRecords() {
    for (Stimulus* record : records)
        delete record;
    records.DeleteAll();
}

// Any value other than the current time makes the first request compute the
// surface.
TEnvironment::TEnvironment() : lastComputeTime(globalTime == 0 ? 100 : 0) {}

int TEnvironment::idOf(const TKey& name) const {
    auto found = ids_.find(name.str());
    return found == ids_.end() ? -1 : found->second;
}

int TEnvironment::internedId(const TKey& name) {
    auto [entry, isNew] = ids_.try_emplace(name.str(), static_cast<int>(stimuli_.size()));
    if (isNew) {
        stimuli_.emplace_back().name = name;
        surfaceSlot_.push_back(-1);
    }
    return entry->second;
}

TEnvironment::NameRecords* TEnvironment::recordsOf(const TKey& name) {
    int id = idOf(name);
    return id < 0 || stimuli_[id].places.empty() ? nullptr : &stimuli_[id];
}

TEnvironment::PlaceRecords& TEnvironment::addPlace(NameRecords& named, int x, int y) {
    if (spare_.empty())
        spare_.push_back(std::make_unique<PlaceRecords>());
    named.places.push_back(std::move(spare_.back()));
    spare_.pop_back();
    PlaceRecords& list = *named.places.back();
    list.x = x;
    list.y = y;
    named.at[x][y] = &list;
    return list;
}

void TEnvironment::removePlace(NameRecords& named, PlaceRecords* list) {
    list->freeRecords();
    named.at[list->x][list->y] = nullptr;
    auto kept = std::find_if(named.places.begin(), named.places.end(),
                             [&](const auto& place) { return place.get() == list; });
    spare_.push_back(std::move(*kept));
    named.places.erase(kept);
}

void TEnvironment::addStimulus(Stimulus& stim) {
    if (!stim.origin)
        return;
    int id = internedId(stim.name);
    NameRecords& named = stimuli_[id];
    if (named.places.empty())
        order_.push_back(id);
    const int x = stim.origin->x(), y = stim.origin->y();
    PlaceRecords& list = named.at[x][y] ? *named.at[x][y] : addPlace(named, x, y);
    Agent* propagator = stim.propagator;
    Stimulus* own =
        list.records.FirstThat([&](Stimulus* r) { return r->propagator == propagator; });
    if (own)
        own->setIntensity(stim.intensity());
    else
        list.records.Insert(stim.copy().release());
}

void TEnvironment::destroyStimulusfromPlace(const Stimulus& stim, const TPlace& p) {
    NameRecords* named = recordsOf(stim.name);
    PlaceRecords* list = named ? named->at[p.x()][p.y()] : nullptr;
    if (!list)
        return;
    Agent* propagator = stim.propagator;
    Stimulus* own =
        list->records.FirstThat([&](Stimulus* r) { return r->propagator == propagator; });
    if (!own)
        return;
    list->records.Delete(own);
    delete own;
    if (!list->records.empty())
        return;
    removePlace(*named, list);
    if (named->places.empty())
        std::erase(order_, idOf(stim.name));
}

void TEnvironment::destroyStimuliFromPlace(const TPlace& p) {
    for (int id : order_)
        if (PlaceRecords* list = stimuli_[id].at[p.x()][p.y()])
            removePlace(stimuli_[id], list);
    // The names left without places leave the order after the pass.
    std::erase_if(order_, [&](int id) { return stimuli_[id].places.empty(); });
}

std::span<const SurfaceList> TEnvironment::allSurfaceStimuli() {
    if (lastComputeTime != globalTime)
        computeSurface();
    return {surface_.data(), surfaceCount_};
}

// Rebuilds the surface in the storage of the previous one, so that a cycle
// allocates nothing once the field has reached its size.
void TEnvironment::computeSurface() {
    std::fill(surfaceSlot_.begin(), surfaceSlot_.end(), -1);
    surfaceCount_ = 0;
    for (int id : order_) {
        if (surfaceCount_ == surface_.size())
            surface_.emplace_back();
        SurfaceList& list = surface_[surfaceCount_];
        const NameRecords& named = stimuli_[id];
        list.name = named.name;
        list.sources.clear();
        for (const auto& place : named.places) {
            Stimulus& first = *place->records.At(0);
            list.sources.push_back({first.intensity(), static_cast<std::uint8_t>(place->x),
                                    static_cast<std::uint8_t>(place->y), first.propagationDecrement,
                                    first.origin, first.propagator});
        }
        surfaceSlot_[id] = static_cast<int>(surfaceCount_++);
    }
    lastComputeTime = globalTime;
}

const SurfaceList* TEnvironment::allSurfaceStimuliNamed(const TKey& name) {
    std::span<const SurfaceList> surface = allSurfaceStimuli();
    int id = idOf(name);
    int slot = id < 0 ? -1 : surfaceSlot_[id];
    return slot < 0 ? nullptr : &surface[slot];
}

TNewCollection<Stimulus> TEnvironment::allStimuliNamed(const TKey& aKey) {
    TNewCollection<Stimulus> all;
    if (const NameRecords* named = recordsOf(aKey))
        for (const auto& place : named->places)
            all.AddAll(place->records);
    return all;
}

float TEnvironment::maxValueOf(const TKey& name) {
    const SurfaceList* list = allSurfaceStimuliNamed(name);
    if (!list)
        return 0;
    float max = 0;
    for (const SurfaceSource& source : list->sources)
        if (source.intensity > max)
            max = static_cast<float>(roundHalfEven(source.intensity));
    return max;
}

TNewSortedCollection<Stimulus>* TEnvironment::stimuliNamedFrom(const TKey& name, const TPlace& p) {
    NameRecords* named = recordsOf(name);
    PlaceRecords* list = named ? named->at[p.x()][p.y()] : nullptr;
    return list ? &list->records : nullptr;
}

} // namespace volmi
