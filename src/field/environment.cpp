#include "field/environment.h"

#include "field/place.h"
#include "foundations/text_utils.h"
#include "kernel/global_time.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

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

namespace {

// A key that sorts sources strongest first, then in registry order: the
// intensity's bits made to sort as unsigned numbers, above the rank. A value
// that is not a number sorts with the weakest.
std::uint64_t strongestFirstKey(const SurfaceSource& source) {
    const float intensity =
        std::isnan(source.intensity) ? -std::numeric_limits<float>::infinity() : source.intensity;
    const auto bits = std::bit_cast<std::uint32_t>(intensity);
    const std::uint32_t ascending = bits & 0x80000000u ? ~bits : bits | 0x80000000u;
    return std::uint64_t(~ascending) << 16 | source.rank;
}

// Whether round-half-even(a - d) equals round-half-even(b - d) for every
// whole distance d: the same bits, or two intensities that round alike and
// are no halves (a half rounds up or down with the parity of d). Beyond 2^51
// only the same bits count.
bool roundsAlike(float a, float b) {
    if (std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b))
        return true;
    auto exact = [](double x) { return std::fabs(x) < 0x1p51 && x - std::floor(x) != 0.5; };
    return exact(a) && exact(b) && roundHalfEven(a) == roundHalfEven(b);
}

} // namespace

void SurfaceList::refill(const std::vector<SurfaceSource>& sources,
                         std::vector<std::uint64_t>& keys) {
    // What changed since the previous generation stays as it is while the
    // sources stay the same: a place may still be a generation behind.
    CellSet changes;
    if (generation != 0 && !markChanges(sources, changes) && sources.size() == size())
        return;
    const bool sameValues = generation != 0 && givesTheSameValues(sources);
    static std::uint64_t lastGeneration = 0;
    previousGeneration = generation;
    generation = ++lastGeneration;
    if (!sameValues)
        valueGeneration = generation;
    changedCells = changes;
    fill(sources, keys);
    changedSources.clear();
    for (std::size_t i = 0; i < size(); ++i)
        if (changedCells.test(cellIndex(cells[i].x, cells[i].y)))
            changedSources.push_back(static_cast<std::uint16_t>(i));
}

// A source held is unchanged when it comes again with the same values and in
// the same order among the unchanged ones. Intensities compare by their bits:
// the same bits give the same values.
bool SurfaceList::markChanges(const std::vector<SurfaceSource>& sources, CellSet& changes) const {
    int lastRank = -1;
    for (const SurfaceSource& source : sources) {
        const std::uint16_t held = at[source.cell.x][source.cell.y];
        const std::size_t i = held - 1u;
        const bool unchanged =
            held != 0 && ranks[i] > lastRank &&
            std::bit_cast<std::uint32_t>(intensities[i]) ==
                std::bit_cast<std::uint32_t>(source.intensity) &&
            records[i].propagationDecrement == source.record.propagationDecrement &&
            records[i].origin == source.record.origin &&
            records[i].propagator == source.record.propagator;
        if (unchanged)
            lastRank = ranks[i];
        else
            changes.set(cellIndex(source.cell.x, source.cell.y));
    }
    return changes.any();
}

bool SurfaceList::givesTheSameValues(const std::vector<SurfaceSource>& sources) const {
    if (sources.size() != size())
        return false;
    for (const SurfaceSource& source : sources) {
        const std::uint16_t held = at[source.cell.x][source.cell.y];
        if (held == 0 || !roundsAlike(intensities[held - 1u], source.intensity))
            return false;
    }
    return true;
}

void SurfaceList::fill(const std::vector<SurfaceSource>& sources,
                       std::vector<std::uint64_t>& keys) {
    for (PlaceCell cell : cells)
        at[cell.x][cell.y] = 0;
    intensities.clear();
    cells.clear();
    ranks.clear();
    records.clear();
    occupied.reset();
    strongest = 0;
    keys.clear();
    for (const SurfaceSource& source : sources)
        keys.push_back(strongestFirstKey(source));
    std::sort(keys.begin(), keys.end());
    for (std::uint64_t key : keys) {
        const SurfaceSource& source = sources[key & 0xffffu];
        intensities.push_back(source.intensity);
        cells.push_back(source.cell);
        ranks.push_back(source.rank);
        records.push_back(source.record);
        strongest = std::max(strongest, source.intensity);
        occupied.set(cellIndex(source.cell.x, source.cell.y));
        at[source.cell.x][source.cell.y] = static_cast<std::uint16_t>(cells.size());
    }
}

const PerceivedField* SurfaceList::fieldWorthMaking() const {
    const bool newValues = spending_.valueGeneration != valueGeneration;
    const bool paidBefore = newValues && fieldPaidBefore();
    if (newValues)
        ++spending_.reads;
    if (field_.holds(valueGeneration))
        return &field_;
    if (!paidBefore && spending_.weighed < spending_.fieldCost) {
        ++spending_.placeReads;
        return nullptr;
    }
    field_.make(*this);
    return &field_;
}

bool SurfaceList::fieldPaidBefore() const {
    const Spending before = spending_;
    if (before.placeReads > 0)
        weighedPerRead_ = double(before.weighed) / double(before.placeReads);
    spending_ = {valueGeneration, 0, 0, 0, PerceivedField::costOf(*this)};
    return before.valueGeneration != 0 &&
           double(before.reads) * weighedPerRead_ >= double(before.fieldCost);
}

void SurfaceList::perceivedAs(std::size_t i, float anIntensity, Stimulus& into) const {
    into.name = name;
    into.id = id;
    into.strength = anIntensity;
    into.propagationDecrement = records[i].propagationDecrement;
    into.origin = records[i].origin;
    into.propagator = records[i].propagator;
    into.computeProcedure = nullptr;
    into.computeFlag = false;
}

std::unique_ptr<Stimulus> SurfaceList::perceivedAs(std::size_t i, float anIntensity) const {
    auto perceived = std::make_unique<Stimulus>(name, anIntensity);
    perceivedAs(i, anIntensity, *perceived);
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
    byPropagator.clear();
    ordered = true;
}

Stimulus* TEnvironment::PlaceRecords::recordOf(const Agent* propagator) const {
    if (!propagator)
        return records.FirstThat([](Stimulus* r) { return r->propagator == nullptr; });
    const auto found = byPropagator.find(propagator);
    return found == byPropagator.end() ? nullptr : found->second;
}

void TEnvironment::PlaceRecords::insert(Stimulus* record) {
    if (std::isnan(record->strength))
        ordered = false;
    if (!ordered) {
        records.Insert(record);
    } else {
        const auto at = std::upper_bound(records.begin(), records.end(), record, compareStimuli);
        records.AtInsert(static_cast<int>(at - records.begin()), record);
    }
    if (record->propagator)
        byPropagator.emplace(record->propagator, record);
}

void TEnvironment::PlaceRecords::append(Stimulus* record) {
    const int count = records.Count();
    if (std::isnan(record->strength) ||
        (count > 0 && compareStimuli(record, records.At(count - 1))))
        ordered = false;
    records.AtInsert(count, record);
    if (record->propagator)
        byPropagator.emplace(record->propagator, record);
}

void TEnvironment::PlaceRecords::setStrength(Stimulus* record, float intensity) {
    record->setIntensity(intensity);
    if (!ordered)
        return;
    const auto at = std::find(records.begin(), records.end(), record);
    ordered = !std::isnan(intensity) &&
              (at == records.begin() || !compareStimuli(record, *(at - 1))) &&
              (at + 1 == records.end() || !compareStimuli(*(at + 1), record));
}

void TEnvironment::PlaceRecords::remove(Stimulus* record) {
    records.Delete(record);
    if (record->propagator)
        byPropagator.erase(record->propagator);
}

template <class Leaves, class Gone>
void TEnvironment::PlaceRecords::removeThat(Leaves leaves, Gone gone) {
    records.DeleteThat([&](Stimulus* record) {
        if (!leaves(record))
            return false;
        if (record->propagator)
            byPropagator.erase(record->propagator);
        gone(record);
        return true;
    });
}

void TEnvironment::PlaceRecords::fill(const std::vector<Stimulus*>& sorted) {
    records.InsertAll(sorted);
    for (Stimulus* record : sorted) {
        if (std::isnan(record->strength))
            ordered = false;
        if (record->propagator)
            byPropagator.emplace(record->propagator, record);
    }
}

// Any value other than the current time makes the first request compute the
// surface.
TEnvironment::TEnvironment() : lastComputeTime(globalTime == 0 ? 100 : 0) {}

TEnvironment::NameRecords& TEnvironment::recordsFor(NameId id) {
    while (stimuli_.size() <= static_cast<std::size_t>(id)) {
        const NameId next = static_cast<NameId>(stimuli_.size());
        stimuli_.emplace_back().id = next;
        surfaces_.push_back(std::make_unique<SurfaceList>());
        surfaces_.back()->name = nameOfId(next);
        surfaces_.back()->id = next;
        surfaceByName_.push_back(nullptr);
    }
    return stimuli_[id];
}

TEnvironment::NameRecords* TEnvironment::recordsOf(NameId id) {
    const bool known = static_cast<std::size_t>(id) < stimuli_.size();
    return known && !stimuli_[id].places.empty() ? &stimuli_[id] : nullptr;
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
    named.changed = true;
    return list;
}

void TEnvironment::removePlace(NameRecords& named, PlaceRecords* list) {
    list->freeRecords();
    named.at[list->x][list->y] = nullptr;
    auto kept = std::find_if(named.places.begin(), named.places.end(),
                             [&](const auto& place) { return place.get() == list; });
    spare_.push_back(std::move(*kept));
    named.places.erase(kept);
    named.changed = true;
}

void TEnvironment::fileStimulus(const Stimulus& stim, float intensity, TPlace& p) {
    NameRecords& named = recordsFor(stim.id);
    if (named.places.empty())
        order_.push_back(stim.id);
    const int x = p.x(), y = p.y();
    PlaceRecords& list = named.at[x][y] ? *named.at[x][y] : addPlace(named, x, y);
    Stimulus* own = list.recordOf(stim.propagator);
    Stimulus* first = list.records.empty() ? nullptr : list.records.At(0);
    if (own) {
        if (own == first &&
            std::bit_cast<std::uint32_t>(own->strength) != std::bit_cast<std::uint32_t>(intensity))
            named.changed = true;
        list.setStrength(own, intensity);
    } else {
        list.insert(newRecord(stim, p, intensity));
        if (list.records.At(0) != first)
            named.changed = true;
    }
}

void TEnvironment::destroyStimulusfromPlace(const Stimulus& stim, const TPlace& p) {
    NameRecords* named = recordsOf(stim.id);
    PlaceRecords* list = named ? named->at[p.x()][p.y()] : nullptr;
    if (!list)
        return;
    Stimulus* own = list->recordOf(stim.propagator);
    if (!own)
        return;
    if (own == list->records.At(0))
        named->changed = true;
    list->remove(own);
    spareRecords_.emplace_back(own);
    forgetIfEmpty(*named, list);
}

Stimulus* TEnvironment::newRecord(const Stimulus& stim, TPlace& p, float intensity) {
    if (spareRecords_.empty())
        return stim.recordAt(&p, intensity).release();
    Stimulus* record = spareRecords_.back().release();
    spareRecords_.pop_back();
    record->becomeRecordOf(stim, &p, intensity);
    return record;
}

void TEnvironment::forgetIfEmpty(NameRecords& named, PlaceRecords* list) {
    if (!list->records.empty())
        return;
    removePlace(named, list);
    if (named.places.empty())
        std::erase(order_, named.id);
}

namespace {

// The propagators of some stimuli, found in constant time: open addressing
// in a table of at least twice their number.
class PropagatorSet {
public:
    explicit PropagatorSet(std::span<Stimulus* const> stimuli)
        : slots_(std::bit_ceil(2 * stimuli.size() + 2), nullptr) {
        for (const Stimulus* stimulus : stimuli)
            if (const Agent* propagator = stimulus->propagator)
                *slot(propagator) = propagator;
            else
                withNone_ = true;
    }
    bool contains(const Agent* propagator) const {
        return propagator ? *slot(propagator) == propagator : withNone_;
    }

private:
    // The slot of the propagator, or the empty one where it would go.
    const Agent* const* slot(const Agent* propagator) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = (reinterpret_cast<std::uintptr_t>(propagator) >> 4) * 0x9e3779b97f4a7c15u;
        for (i &= mask; slots_[i] && slots_[i] != propagator; i = (i + 1) & mask) {
        }
        return &slots_[i];
    }
    const Agent** slot(const Agent* propagator) {
        return const_cast<const Agent**>(std::as_const(*this).slot(propagator));
    }

    std::vector<const Agent*> slots_;
    bool withNone_ = false;
};

} // namespace

// A propagator has one record of a name at a place.
void TEnvironment::destroyStimuliFromPlace(std::span<Stimulus* const> stimuli, const TPlace& p) {
    NameRecords* named = stimuli.empty() ? nullptr : recordsOf(stimuli.front()->id);
    PlaceRecords* list = named ? named->at[p.x()][p.y()] : nullptr;
    if (!list)
        return;
    const PropagatorSet propagators(stimuli);
    if (propagators.contains(list->records.At(0)->propagator))
        named->changed = true;
    list->removeThat([&](const Stimulus* record) { return propagators.contains(record->propagator); },
                     [&](Stimulus* record) { spareRecords_.emplace_back(record); });
    forgetIfEmpty(*named, list);
}

// Filed one after the other into a place without records of the name, the
// records would take the order of a stable sort, strongest first.
void TEnvironment::fileStimuli(std::span<const std::pair<const Stimulus*, float>> filings,
                               TPlace& p) {
    if (filings.empty())
        return;
    const NameId id = filings.front().first->id;
    NameRecords& named = recordsFor(id);
    if (named.at[p.x()][p.y()]) {
        for (const auto& [stimulus, intensity] : filings)
            fileStimulus(*stimulus, intensity, p);
        return;
    }
    if (named.places.empty())
        order_.push_back(id);
    // In the order of compareStimuli already, so that the list takes them as
    // they come.
    std::vector<std::pair<const Stimulus*, float>> sorted(filings.begin(), filings.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<Stimulus*> records;
    for (const auto& [stimulus, intensity] : sorted)
        records.push_back(newRecord(*stimulus, p, intensity));
    addPlace(named, p.x(), p.y()).fill(records);
}

std::vector<RecordCopy> TEnvironment::recordCopies() const {
    std::vector<RecordCopy> copies;
    for (int id : order_)
        for (const auto& list : stimuli_[id].places)
            for (const Stimulus* record : list->records)
                copies.push_back({static_cast<NameId>(id), list->x, list->y, record->strength,
                                  record->propagationDecrement, record->propagator});
    return copies;
}

void TEnvironment::replaceRecords(const std::vector<RecordCopy>& copies,
                                  const std::function<TPlace*(int x, int y)>& placeAt) {
    for (int id : order_)
        while (!stimuli_[id].places.empty())
            removePlace(stimuli_[id], stimuli_[id].places.back().get());
    order_.clear();
    for (const RecordCopy& copy : copies) {
        TPlace* place = placeAt(copy.x, copy.y);
        if (!place)
            continue;
        NameRecords& named = recordsFor(copy.id);
        if (named.places.empty())
            order_.push_back(copy.id);
        PlaceRecords& list =
            named.at[copy.x][copy.y] ? *named.at[copy.x][copy.y] : addPlace(named, copy.x, copy.y);
        Stimulus source(nameOfId(copy.id), copy.strength);
        source.propagationDecrement = copy.propagationDecrement;
        source.propagator = copy.propagator;
        // Appended, not sorted in: the list takes the saved order as it is.
        list.append(newRecord(source, *place, copy.strength));
    }
    lastComputeTime = -1; // the next request computes the surface
}

void TEnvironment::destroyStimuliFromPlace(const TPlace& p) {
    for (int id : order_)
        if (PlaceRecords* list = stimuli_[id].at[p.x()][p.y()])
            removePlace(stimuli_[id], list);
    // The names left without places leave the order after the pass.
    std::erase_if(order_, [&](int id) { return stimuli_[id].places.empty(); });
}

void TEnvironment::refileStimuli(std::span<Stimulus* const> stimuli, TPlace& p) {
    if (stimuli.empty())
        return;
    const NameId id = stimuli.front()->id;
    const auto position = std::find(order_.begin(), order_.end(), id) - order_.begin();
    const bool listed = position < std::ssize(order_);
    destroyStimuliFromPlace(stimuli, p);
    fileStimuli(p.filingsOf(stimuli), p);
    // Withdrawing may have taken the name out of the order and filing put it
    // last; the other names kept their positions.
    const auto now = std::find(order_.begin(), order_.end(), id);
    if (listed && now != order_.end() && now - order_.begin() != position) {
        order_.erase(now);
        order_.insert(order_.begin() + position, id);
    }
}

void TEnvironment::putNameLast(NameId id) {
    const auto at = std::find(order_.begin(), order_.end(), id);
    if (at == order_.end())
        return;
    order_.erase(at);
    order_.push_back(id);
}

// Rebuilds the surface in the storage of the previous one, so that a cycle
// allocates nothing once the field has reached its size.
void TEnvironment::computeSurface() {
    std::fill(surfaceByName_.begin(), surfaceByName_.end(), nullptr);
    surface_.clear();
    for (int id : order_) {
        SurfaceList& list = *surfaces_[id];
        surfaceByName_[id] = &list;
        surface_.push_back(&list);
        // Unchanged sources would leave the list as it is.
        if (!stimuli_[id].changed)
            continue;
        stimuli_[id].changed = false;
        sources_.clear();
        for (const auto& place : stimuli_[id].places) {
            Stimulus& first = *place->records.At(0);
            sources_.push_back(
                {first.intensity(),
                 {static_cast<std::uint8_t>(place->x), static_cast<std::uint8_t>(place->y)},
                 static_cast<std::uint16_t>(sources_.size()),
                 {first.propagationDecrement, first.origin, first.propagator}});
        }
        list.refill(sources_, keys_);
    }
    lastComputeTime = globalTime;
}

TNewCollection<Stimulus> TEnvironment::allStimuliNamed(const TKey& aKey) {
    TNewCollection<Stimulus> all;
    if (const NameRecords* named = recordsOf(nameIdOf(aKey)))
        for (const auto& place : named->places)
            all.AddAll(place->records);
    return all;
}

// The sources are strongest first, but the answer is the rounded greatest
// intensity in any order.
float TEnvironment::maxValueOf(const TKey& name) {
    const SurfaceList* list = allSurfaceStimuliNamed(name);
    if (!list)
        return 0;
    float max = 0;
    for (float intensity : list->intensities)
        if (intensity > max)
            max = static_cast<float>(roundHalfEven(intensity));
    return max;
}

TNewSortedCollection<Stimulus>* TEnvironment::stimuliNamedFrom(NameId id, const TPlace& p) {
    NameRecords* named = recordsOf(id);
    PlaceRecords* list = named ? named->at[p.x()][p.y()] : nullptr;
    return list ? &list->records : nullptr;
}

} // namespace volmi
