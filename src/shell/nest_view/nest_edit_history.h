#pragma once
// Undo and redo of nest editing: the nest as it was before each edit, kept
// as its codes and place lists, and put back whole.
#include "kernel/places/nest_layout.h"

#include <vector>

namespace volmi {

class NestEditHistory {
public:
    // Keeps the nest as the places now hold it, before an edit; what was
    // undone can no longer be redone.
    void beforeEdit();
    // Puts back the nest before the last edit; false when there is none.
    bool undo();
    // Puts back the nest the last undo took away; false when there is none.
    bool redo();
    bool canUndo() const { return !undone_.empty(); }
    bool canRedo() const { return !redone_.empty(); }
    void clear();

private:
    struct Nest {
        Tenvir codes;
        PlaceList light, food, humid;
    };
    static Nest current();
    // A fresh simulation on the nest, with its light, humidity and
    // feeding-place agents.
    static void install(const Nest& nest);
    static bool moveBetween(std::vector<Nest>& from, std::vector<Nest>& to);

    std::vector<Nest> undone_, redone_;
};

} // namespace volmi
