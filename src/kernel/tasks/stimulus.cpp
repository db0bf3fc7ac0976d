/*
 * Numbers stimulus names and makes the frozen stimuli that outlive a reading of their emitter. The
 * number of a name is its position in one table shared by the whole program, so equal names give
 * equal ids. Copies and records take the fields of their source but not its compute procedure;
 * copy() fixes the intensity read at that moment, while the record methods are given theirs.
 */
#include "kernel/tasks/stimulus.h"

#include <unordered_map>
#include <vector>

namespace volmi {

namespace {

// Names are looked up by their key's own hash: agents following a gradient
// look up their primitive's names every cycle.
struct KeyHash {
    std::size_t operator()(const TKey& key) const { return key.hash(); }
};

struct NameTable {
    std::unordered_map<TKey, NameId, KeyHash> ids;
    std::vector<TKey> names;
};

NameTable& nameTable() {
    static NameTable table;
    return table;
}

} // namespace

NameId nameIdOf(const TKey& name) {
    NameTable& table = nameTable();
    // The table's size before the insertion is the next free number, so the third distinct name
    // gets 2. Appending to names only when the entry is new keeps names[id] the name with that id.
    auto [entry, isNew] =
        table.ids.try_emplace(name, static_cast<NameId>(table.names.size()));
    if (isNew)
        table.names.push_back(name);
    return entry->second;
}

// The id must come from nameIdOf: nothing checks the index, and noName would fall outside the
// table.
const TKey& nameOfId(NameId id) {
    return nameTable().names[static_cast<std::size_t>(id)];
}

std::unique_ptr<Stimulus> DefaultStimulus;

void initDefaultStimulus() {
    if (!DefaultStimulus)
        DefaultStimulus = std::make_unique<Stimulus>(TKey("default"), 1.0f);
}

void Stimulus::setComputeProcedure(computeStimProc aProc) {
    computeProcedure = aProc;
    computeFlag = true;
}

// The compute fields are left out of the list, so they keep their defaults, false and null.
Stimulus::Stimulus(const Stimulus& from, float anIntensity)
    : id(from.id), strength(anIntensity), propagationDecrement(from.propagationDecrement),
      propagator(from.propagator), origin(from.origin), name(from.name) {}

std::unique_ptr<Stimulus> Stimulus::copy() {
    return std::unique_ptr<Stimulus>(new Stimulus(*this, intensity()));
}

std::unique_ptr<Stimulus> Stimulus::recordAt(TPlace* place, float anIntensity) const {
    std::unique_ptr<Stimulus> record(new Stimulus(*this, anIntensity));
    record->origin = place;
    return record;
}

void Stimulus::becomeRecordOf(const Stimulus& from, TPlace* place, float anIntensity) {
    name = from.name;
    id = from.id;
    strength = anIntensity;
    propagationDecrement = from.propagationDecrement;
    origin = place;
    propagator = from.propagator;
    computeProcedure = nullptr;
    computeFlag = false;
}

void Stimulus::decrementIntensity() {
    strength = intensity() - propagationDecrement;
}

} // namespace volmi
