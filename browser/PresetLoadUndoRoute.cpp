/*
 * Turns what an undo entry has kept into calls on the browser panel that exists now. Each call
 * finds that panel afresh through the effect's section slot, so no pointer outlives a replaced
 * panel, and the list's cell travels as one 64-bit context.
 */
#include "browser/PresetLoadUndoRoute.h"

#include "browser/CRightDataBrowserDelegate.h"
#include "browser/PresetManager.h"
#include "editor/EffectBase.h"
#include "editor/SectionTable.h"
#include "workspace/PresetManagerModel.h"

namespace orvik {

namespace {

// Null for a missing effect, an empty slot or a section of another class, so callers test one
// pointer.
PresetManager* browserOf(EffectBase* effect) {
    return effect ? dynamic_cast<PresetManager*>(effect->getSection(kBrowserSlot)) : nullptr;
}

} // namespace

uint64_t PresetLoadUndoRoute::packCell(int32_t row, int32_t column) {
    // The unsigned casts stop sign extension, which would let a column of -1 overwrite the row.
    // Row 2, column -1 packs to 0x00000002FFFFFFFF.
    return (static_cast<uint64_t>(static_cast<uint32_t>(row)) << 32) | static_cast<uint32_t>(column);
}

void PresetLoadUndoRoute::unpackCell(uint64_t context, int32_t& row, int32_t& column) {
    row = static_cast<int32_t>(static_cast<uint32_t>(context >> 32));
    column = static_cast<int32_t>(static_cast<uint32_t>(context & 0xFFFFFFFFu));
}

void PresetLoadUndoRoute::currentBrowseState(uint64_t& browseContext, int32_t& listIndex, TableItem& entry) {
    PresetManager* panel = browserOf(effect);
    PresetManagerModel* model = panel ? panel->getModel() : nullptr;
    // The three outputs keep the caller's values here, so they must be set beforehand.
    if (!model)
        return;
    const CRightDataBrowserDelegate::Cell cell = panel->getPresetListDelegate()
                                                     ? panel->getPresetListDelegate()->loadedCell()
                                                     : CRightDataBrowserDelegate::Cell{};
    browseContext = packCell(cell.row, cell.column);
    listIndex = model->loadedIndex;
    entry = model->loadedPreset;
}

bool PresetLoadUndoRoute::loadBrowsedEntry(const TableItem& entry, int32_t listIndex, uint64_t browseContext) {
    PresetManager* panel = browserOf(effect);
    CRightDataBrowserDelegate* list = panel ? panel->getPresetListDelegate() : nullptr;
    // The browser is gone: nothing to restore into.
    if (!list)
        return false;
    CRightDataBrowserDelegate::Cell cell;
    unpackCell(browseContext, cell.row, cell.column);
    return list->loadItem(entry, listIndex, cell, false, false);
}

} // namespace orvik
