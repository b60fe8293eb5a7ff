#pragma once

#include "core/params/ParameterInfo.h"
#include "core/queues/UIMessages.h"
#include "editor/TextUndoStack.h"
#include "platform/gui/CPoint.h"

#include <cstdint>

namespace vstgui {
class CBitmap;
}

namespace orvik {

class Bank;
class Chunk;
class Config;
class IEventBus;
class MetadataStorage;
class MicrotuningState;
class MidiLearnTable;
class Mutex;
class PresetManagerModel;
class Section;
class UndoItemBase;
struct DisplayBlock;

// The one way the editor's sections, controls and dialogs reach the plug-in core and
// the editor itself. EffectBaseImpl implements it over one core and one editor;
// EffectBaseDelegate forwards it, so every Section can be used where an EffectBase is
// expected. GUI thread only.
class EffectBase {
public:
    virtual ~EffectBase();

    // The editor-wide lock: held by idle work that must not meet a teardown.
    virtual Mutex* getLock() = 0;
    virtual Chunk* getChunk() = 0;
    virtual Bank* getBank() = 0;
    // Reloads the settings file first when another instance changed it.
    virtual Config* getConfig() = 0;
    virtual IEventBus* getEventBus() = 0;
    virtual MetadataStorage* getMetadataStorage() = 0;
    virtual PresetManagerModel* getPresetManagerModel() = 0;
    virtual MidiLearnTable* getMidiLearnTable() = 0;
    virtual MicrotuningState* getMicrotuning() = 0;
    virtual bool isBlockSizeTooLarge() = 0;

    // Undo and redo: items are handed over with pushUndo/pushRedo and owned by the list.
    virtual bool recordParameterUndo(int32_t index) = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void pushUndo(UndoItemBase* item) = 0;
    virtual void pushRedo(UndoItemBase* item) = 0;
    virtual bool canUndo() = 0;
    virtual bool canRedo() = 0;
    virtual void clearUndoHistory() = 0;
    // Earlier contents of text fields, kept for the editor's life.
    virtual TextUndoStack& getTextUndoStack() = 0;

    // Every theme's skins are compiled in.
    virtual bool isThemeAvailable(int theme);
    // The preloaded skin bitmap of a base id, or null; no reference is added.
    virtual vstgui::CBitmap* getBitmap(int32_t baseId) = 0;
    virtual void setZoom(float zoom) = 0;
    virtual float getZoom() = 0;

    // A control changed a parameter: preset, core, event bus, MIDI-learn target and host.
    virtual void setParameterFromGui(int32_t index, float value) = 0;
    virtual void showParameter(int32_t index) = 0;
    virtual Section* getSection(int32_t slot) = 0;
    // The lock-free queues; a message that does not fit is dropped.
    virtual void postToCore(const FromUIMessage& message) = 0;
    virtual void postToEditor(const ToUIMessage& message) = 0;
    virtual DisplayBlock* getDisplayBlock() = 0;
    virtual bool isEditorOpen() = 0;
    virtual bool updateHostDisplay() = 0;
    virtual void requestEditorRefresh() = 0;
    virtual int32_t getTheme() = 0;
    // (x, y) moved by the offset some skins need in some themes and scales.
    virtual vstgui::CPoint getControlOffset(int32_t baseId, int32_t scale, int32_t x, int32_t y,
                                            int32_t theme) = 0;
    virtual void getParameterKey(int32_t index, char* buffer, int32_t length) = 0;
    // remap turns a list value into the menu item that shows it (menus with ":N" values).
    virtual void getParameterDisplay(int32_t index, float value, char* buffer, int32_t length,
                                     const ItemRemap* remap = nullptr) = 0;
    // The core's current normalised value.
    virtual float getParameter(int32_t index) = 0;
    virtual void applyMicrotuning() = 0;
    virtual void clearMicrotuning() = 0;
    virtual void setTuningRefNote(int32_t note) = 0;
    virtual void setTuningA4Freq(int32_t selection) = 0;
    virtual void notePlayed() = 0;
    // Velocity above 0 plays the note, 0 releases it.
    virtual void sendNote(int32_t note, int32_t velocity);
};

} // namespace orvik
