/*
 * Declares a pass-through for the whole EffectBase interface, so a subclass writes only the
 * operations it changes. A new pure virtual in EffectBase needs a forwarder here, or this class
 * becomes abstract and its users stop compiling.
 */
#pragma once

#include "editor/EffectBase.h"

namespace orvik {

// Forwards every operation to another EffectBase (not owned). Sections derive from it,
// so a panel calls the editor's operations on itself and may override single ones.
class EffectBaseDelegate : public EffectBase {
public:
    // target is stored unchecked and used by every forwarder, so it must be non-null by the first
    // call and must outlive this object.
    explicit EffectBaseDelegate(EffectBase* target) : target_(target) {}
    ~EffectBaseDelegate() override;

    Mutex* getLock() override;
    Chunk* getChunk() override;
    Bank* getBank() override;
    Config* getConfig() override;
    IEventBus* getEventBus() override;
    MetadataStorage* getMetadataStorage() override;
    PresetManagerModel* getPresetManagerModel() override;
    MidiLearnTable* getMidiLearnTable() override;
    MicrotuningState* getMicrotuning() override;
    bool isBlockSizeTooLarge() override;
    bool recordParameterUndo(int32_t index) override;
    void undo() override;
    void redo() override;
    void pushUndo(UndoItemBase* item) override;
    void pushRedo(UndoItemBase* item) override;
    bool canUndo() override;
    bool canRedo() override;
    void clearUndoHistory() override;
    TextUndoStack& getTextUndoStack() override;
    // EffectBase has a body for this one and for sendNote, so the compiler would not notice a
    // missing forwarder; the calls would just end here.
    bool isThemeAvailable(int theme) override;
    vstgui::CBitmap* getBitmap(int32_t baseId) override;
    void setZoom(float zoom) override;
    float getZoom() override;
    void setParameterFromGui(int32_t index, float value) override;
    void showParameter(int32_t index) override;
    Section* getSection(int32_t slot) override;
    void postToCore(const FromUIMessage& message) override;
    void postToEditor(const ToUIMessage& message) override;
    DisplayBlock* getDisplayBlock() override;
    bool isEditorOpen() override;
    bool updateHostDisplay() override;
    void requestEditorRefresh() override;
    int32_t getTheme() override;
    vstgui::CPoint getControlOffset(int32_t baseId, int32_t scale, int32_t x, int32_t y, int32_t theme) override;
    void getParameterKey(int32_t index, char* buffer, int32_t length) override;
    // Default arguments follow the static type of the call, so the null default is repeated to let
    // calls through a section leave remap out as calls through EffectBase do.
    void getParameterDisplay(int32_t index, float value, char* buffer, int32_t length,
                             const ItemRemap* remap = nullptr) override;
    float getParameter(int32_t index) override;
    void applyMicrotuning() override;
    void clearMicrotuning() override;
    void setTuningRefNote(int32_t note) override;
    void setTuningA4Freq(int32_t selection) override;
    void notePlayed() override;
    void sendNote(int32_t note, int32_t velocity) override;

    // New in this class and not part of EffectBase, so it can only be called through a delegate
    // type.
    virtual EffectBase* getTarget();

private:
    // Set in the constructor; no method here changes it.
    EffectBase* target_;
};

} // namespace orvik
