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

// A number that orders intensities strongest first: the intensity's bits
// made to sort as unsigned numbers, reversed. A value that is not a number
// sorts with the weakest.
std::uint32_t strongestFirst(float intensity) {
    if (std::isnan(intensity))
        intensity = -std::numeric_limits<float>::infinity();
    const auto bits = std::bit_cast<std::uint32_t>(intensity);
    const std::uint32_t ascending = bits & 0x80000000u ? ~bits : bits | 0x80000000u;
    return ~ascending;
}

// Whether a source of that intensity and rank comes before one of the other:
// strongest first, then in registry order.
bool comesBefore(float intensity, std::uint64_t rank, float otherIntensity,
                 std::uint64_t otherRank) {
    const std::uint32_t order = strongestFirst(intensity), other = strongestFirst(otherIntensity);
    return order != other ? order < other : rank < otherRank;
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

// The sources given the same values keep their generation. A place that
// comes again as it was is a new place of the registry, with a new rank.
void SurfaceList::update(std::span<const SurfaceChange> places) {
    CellSet leaving;
    std::size_t firstLeaving = size(), lastLeaving = 0, leavingCount = 0;
    bool sameValues = generation != 0;
    arriving_.clear();
    for (const SurfaceChange& change : places) {
        const std::size_t cell = cellIndex(change.cell.x, change.cell.y);
        const std::uint16_t held = at[change.cell.x][change.cell.y];
        if (held != 0 && change.source && holdsTheSame(held - 1u, *change.source))
            continue;
        sameValues = sameValues && held != 0 && change.source &&
                     roundsAlike(intensities[held - 1u], change.source->intensity);
        if (held != 0) {
            leaving.set(cell);
            firstLeaving = std::min<std::size_t>(firstLeaving, held - 1u);
            lastLeaving = std::max<std::size_t>(lastLeaving, held - 1u);
            ++leavingCount;
        }
        if (change.source)
            arriving_.push_back(*change.source);
    }
    if (leaving.none() && arriving_.empty())
        return;
    static std::uint64_t lastGeneration = 0;
    generation = ++lastGeneration;
    if (!sameValues)
        valueGeneration = generation;
    std::sort(arriving_.begin(), arriving_.end(), [](const SurfaceSource& a, const SurfaceSource& b) {
        return comesBefore(a.intensity, a.rank, b.intensity, b.rank);
    });
    const bool asManyArrive = leavingCount == arriving_.size();
    replace(leaving, firstLeaving, asManyArrive ? unmovedFrom(lastLeaving) : size());
    logChanges();
}

// A place reads the changes since it last perceived the name when they are
// no more than the sources; the log keeps at least that many, and at most
// twice as many, so that forgetting costs little per change.
void SurfaceList::logChanges() {
    constexpr std::size_t fewestKept = 16;
    for (const SurfaceSource& source : arriving_)
        changes.push_back({generation, source.cell});
    const std::size_t kept = std::max(size(), fewestKept);
    if (changes.size() <= 2 * kept)
        return;
    const auto forgotten = static_cast<std::ptrdiff_t>(changes.size() - kept);
    changesLoggedAfter = changes[forgotten - 1].generation;
    changes.erase(changes.begin(), changes.begin() + forgotten);
}

std::optional<std::span<const SurfaceList::Change>>
SurfaceList::changesAfter(std::uint64_t aGeneration, std::size_t most) const {
    if (aGeneration < changesLoggedAfter)
        return std::nullopt;
    // Past the last `most` changes, one after that generation makes too many.
    const auto last = changes.end() - static_cast<std::ptrdiff_t>(std::min(most, changes.size()));
    if (last != changes.begin() && (last - 1)->generation > aGeneration)
        return std::nullopt;
    const auto first = std::partition_point(
        last, changes.end(), [&](const Change& change) { return change.generation <= aGeneration; });
    return std::span<const Change>(first, changes.end());
}

bool SurfaceList::holdsTheSame(std::size_t i, const SurfaceSource& source) const {
    return ranks[i] == source.rank &&
           std::bit_cast<std::uint32_t>(intensities[i]) ==
               std::bit_cast<std::uint32_t>(source.intensity) &&
           records[i].propagationDecrement == source.record.propagationDecrement &&
           records[i].origin == source.record.origin &&
           records[i].propagator == source.record.propagator;
}

// The sources that stay keep their order; those before the first leaving
// one stay where they are, and the arriving ones are merged in from the
// end, so that each source moves at most once.
void SurfaceList::replace(const CellSet& leaving, std::size_t firstLeaving, std::size_t end) {
    const std::vector<SurfaceSource>& arriving = arriving_;
    const std::size_t unmoved = size() - end;
    std::size_t kept = firstLeaving;
    for (std::size_t i = firstLeaving; i < end; ++i) {
        const PlaceCell cell = cells[i];
        if (leaving.test(cellIndex(cell.x, cell.y))) {
            placesCovered_ -= PerceivedField::placesCoveredBy(intensities[i]);
            at[cell.x][cell.y] = 0;
            occupied.reset(cellIndex(cell.x, cell.y));
            continue;
        }
        put(kept++, {intensities[i], cell, ranks[i], records[i]});
    }
    const std::size_t total = kept + arriving.size() + unmoved;
    intensities.resize(total);
    cells.resize(total);
    ranks.resize(total);
    records.resize(total);
    for (std::size_t next = total - unmoved, j = arriving.size(); j > 0; --next) {
        const SurfaceSource& source = arriving[j - 1];
        if (kept > 0 && comesBefore(source.intensity, source.rank, intensities[kept - 1],
                                    ranks[kept - 1])) {
            --kept;
            put(next - 1, {intensities[kept], cells[kept], ranks[kept], records[kept]});
        } else {
            put(next - 1, source);
            occupied.set(cellIndex(source.cell.x, source.cell.y));
            placesCovered_ += PerceivedField::placesCoveredBy(source.intensity);
            --j;
        }
    }
    strongest = total == 0 ? 0 : std::max(0.0f, intensities[0]);
}

// The sources past the last leaving one that come after every arriving
// one: the first of them.
std::size_t SurfaceList::unmovedFrom(std::size_t lastLeaving) const {
    if (arriving_.empty())
        return size();
    const SurfaceSource& weakest = arriving_.back();
    std::size_t first = lastLeaving + 1, last = size();
    while (first < last) {
        const std::size_t middle = first + (last - first) / 2;
        if (comesBefore(weakest.intensity, weakest.rank, intensities[middle], ranks[middle]))
            last = middle;
        else
            first = middle + 1;
    }
    return first;
}

void SurfaceList::put(std::size_t i, const SurfaceSource& source) {
    intensities[i] = source.intensity;
    cells[i] = source.cell;
    ranks[i] = source.rank;
    records[i] = source.record;
    at[source.cell.x][source.cell.y] = static_cast<std::uint16_t>(i + 1);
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
    list.rank = placesRanked_++;
    named.at[x][y] = &list;
    markChanged(named, x, y);
    return list;
}

void TEnvironment::markChanged(NameRecords& named, int x, int y) {
    if (named.changedAt.test(cellIndex(x, y)))
        return;
    named.changedAt.set(cellIndex(x, y));
    named.changed.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)});
}

void TEnvironment::removePlace(NameRecords& named, PlaceRecords* list) {
    list->freeRecords();
    named.at[list->x][list->y] = nullptr;
    auto kept = std::find_if(named.places.begin(), named.places.end(),
                             [&](const auto& place) { return place.get() == list; });
    spare_.push_back(std::move(*kept));
    named.places.erase(kept);
    markChanged(named, list->x, list->y);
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
            markChanged(named, x, y);
        list.setStrength(own, intensity);
    } else {
        list.insert(newRecord(stim, p, intensity));
        if (list.records.At(0) != first)
            markChanged(named, x, y);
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
        markChanged(*named, p.x(), p.y());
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
        markChanged(*named, p.x(), p.y());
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

// Brings the surface up to date in the storage of the previous one, from
// the places that changed, so that a cycle allocates nothing once the field
// has reached its size and reads only what changed.
void TEnvironment::computeSurface() {
    std::fill(surfaceByName_.begin(), surfaceByName_.end(), nullptr);
    surface_.clear();
    for (int id : order_) {
        SurfaceList& list = *surfaces_[id];
        surfaceByName_[id] = &list;
        surface_.push_back(&list);
        NameRecords& named = stimuli_[id];
        if (named.changed.empty())
            continue;
        changes_.clear();
        for (PlaceCell cell : named.changed) {
            named.changedAt.reset(cellIndex(cell.x, cell.y));
            SurfaceChange& change = changes_.emplace_back(SurfaceChange{cell, std::nullopt});
            if (const PlaceRecords* place = named.at[cell.x][cell.y]) {
                Stimulus& first = *place->records.At(0);
                change.source = SurfaceSource{
                    first.intensity(),
                    cell,
                    place->rank,
                    {first.propagationDecrement, first.origin, first.propagator}};
            }
        }
        named.changed.clear();
        list.update(changes_);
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
