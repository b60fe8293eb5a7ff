#pragma once

#include "presets/Preset.h"
#include "workspace/WorkspaceRecords.h"

#include <cstdint>

namespace orvik {

class EffectBase;

// The EffectBase an entry keeps: the editor's implementation behind any chain of
// delegates. Sections are delegates that a rebuild of the views frees, while the
// implementation and its histories live as long as the editor.
EffectBase* lastingEffect(EffectBase* effect);

// One entry of the editor's undo or redo history. Undoing records the opposite entry
// on the redo list first and then restores the stored state; redoing does the same the
// other way round. Entries are owned by the list that holds them. GUI thread only.
class UndoItemBase {
public:
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual ~UndoItemBase() = default;
};

// One parameter's earlier value. Restoring saves the current value in an entry of the
// same kind on the opposite list, then puts the stored value back the kind's way.
class SavedParameterUndoItem : public UndoItemBase {
public:
    void undo() override;
    void redo() override;

    const int32_t index;
    const float value;
    EffectBase* const owner;

protected:
    SavedParameterUndoItem(int32_t index, float value, EffectBase* owner)
        : index(index), value(value), owner(lastingEffect(owner)) {}
    virtual UndoItemBase* withValue(float other) const = 0;
    virtual void apply() = 0;

private:
    void restore(bool toRedo);
};

// A parameter as it was when a control's host-visible edit began. Restoring goes to the
// core and the control only; the host is not told.
class ParameterUndoItem : public SavedParameterUndoItem {
public:
    ParameterUndoItem(int32_t index, float value, EffectBase* owner) : SavedParameterUndoItem(index, value, owner) {}

private:
    UndoItemBase* withValue(float other) const override { return new ParameterUndoItem(index, other, owner); }
    void apply() override;
};

// A parameter as it was before a dropped modulation source changed it. Restoring is a
// full edit: preset, core, event bus, learn target and host.
class DraggedParameterUndoItem : public SavedParameterUndoItem {
public:
    DraggedParameterUndoItem(int32_t index, float value, EffectBase* owner)
        : SavedParameterUndoItem(index, value, owner) {}

private:
    UndoItemBase* withValue(float other) const override { return new DraggedParameterUndoItem(index, other, owner); }
    void apply() override;
};

// An XY pad's position before a drag (y: 1 at the top). The pad is found again through
// its section's slot and its tag, so an entry outlives a rebuild of the views and acts
// on the pad the new build made (or does nothing when there is none).
class XYPadUndoItem : public UndoItemBase {
public:
    XYPadUndoItem(EffectBase* owner, int32_t padTag, float x, float y, int32_t sectionSlot)
        : owner(lastingEffect(owner)), padTag(padTag), x(x), y(y), sectionSlot(sectionSlot) {}
    void undo() override;
    void redo() override;

    EffectBase* const owner;
    const int32_t padTag;
    const float x;
    const float y;
    const int32_t sectionSlot;

private:
    void restore(bool toRedo);
};

// The whole current preset before the init sound replaced it.
class InitPresetUndoItem : public UndoItemBase {
public:
    InitPresetUndoItem(EffectBase* owner, const Preset& preset) : owner(lastingEffect(owner)), preset(preset) {}
    void undo() override;
    void redo() override;

    EffectBase* const owner;
    const Preset preset;

private:
    void restore(bool toRedo);
};

// What a preset-load entry needs of the preset browser: where the browser stands now,
// and a load of a browsed entry as a click makes it, without recording an entry. The
// browser section that offers it sits in the browser's slot of the section table.
class PresetLoadUndoTarget {
public:
    virtual ~PresetLoadUndoTarget() = default;
    // The browser section, through which entries are pushed and events posted.
    virtual EffectBase* undoOwner() = 0;
    virtual void currentBrowseState(uint64_t& browseContext, int32_t& listIndex, TableItem& entry) = 0;
    virtual bool loadBrowsedEntry(const TableItem& entry, int32_t listIndex, uint64_t browseContext) = 0;
};

// The browsed entry that was current before a preset was loaded from the browser. The
// entry keeps the editor's implementation, not the browser section that made it: it
// finds the browser of the current build in its slot when it runs, and is dropped
// without effect while there is none.
class LoadPresetUntoItem : public UndoItemBase {
public:
    LoadPresetUntoItem(uint64_t browseContext, int32_t listIndex, const TableItem& entry,
                       PresetLoadUndoTarget* owner)
        : browseContext(browseContext), listIndex(listIndex), entry(entry),
          owner(lastingEffect(owner ? owner->undoOwner() : nullptr)) {}
    void undo() override;
    void redo() override;

    const uint64_t browseContext;
    const int32_t listIndex;
    const TableItem entry;
    EffectBase* const owner;

private:
    void restore(bool toRedo);
};

} // namespace orvik
