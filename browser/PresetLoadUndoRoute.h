#pragma once

#include "editor/UndoItems.h"

namespace orvik {

class EffectBase;

// The preset-load undo entries' way back to the browser. The histories live as long as
// the editor's EffectBase, longer than the browser panel (a change of theme or scale
// makes a new one), so the entries find the panel of the moment by its section slot; an
// entry whose browser is gone restores nothing and disappears. GUI thread.
class PresetLoadUndoRoute : public PresetLoadUndoTarget {
public:
    // effect is the editor's own EffectBase, which owns the histories.
    explicit PresetLoadUndoRoute(EffectBase* effect) : effect(effect) {}

    EffectBase* undoOwner() override { return effect; }
    void currentBrowseState(uint64_t& browseContext, int32_t& listIndex, TableItem& entry) override;
    bool loadBrowsedEntry(const TableItem& entry, int32_t listIndex, uint64_t browseContext) override;

    // The preset list's cell packed into the entries' context, and back.
    static uint64_t packCell(int32_t row, int32_t column);
    static void unpackCell(uint64_t context, int32_t& row, int32_t& column);

private:
    EffectBase* const effect;
};

} // namespace orvik
