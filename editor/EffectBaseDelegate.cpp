/*
 * Passes each EffectBase call, arguments and result unchanged, to target_, which may itself be a
 * delegate, so a call walks down the chain until an object does the work. The calls use target_
 * directly and not getTarget, so overriding getTarget does not redirect them. Once a call has
 * moved on, the target's own inner calls stay with the target: EffectBaseImpl::recordParameterUndo
 * calls its own pushUndo, and a pushUndo override in a class derived from this one does not see
 * that entry.
 */
#include "editor/EffectBaseDelegate.h"

namespace orvik {

// Leaves target_ alone, since the delegate only borrows it.
EffectBaseDelegate::~EffectBaseDelegate() = default;

Mutex* EffectBaseDelegate::getLock() { return target_->getLock(); }
Chunk* EffectBaseDelegate::getChunk() { return target_->getChunk(); }
Bank* EffectBaseDelegate::getBank() { return target_->getBank(); }
Config* EffectBaseDelegate::getConfig() { return target_->getConfig(); }
IEventBus* EffectBaseDelegate::getEventBus() { return target_->getEventBus(); }
MetadataStorage* EffectBaseDelegate::getMetadataStorage() { return target_->getMetadataStorage(); }
PresetManagerModel* EffectBaseDelegate::getPresetManagerModel() { return target_->getPresetManagerModel(); }
MidiLearnTable* EffectBaseDelegate::getMidiLearnTable() { return target_->getMidiLearnTable(); }
MicrotuningState* EffectBaseDelegate::getMicrotuning() { return target_->getMicrotuning(); }
bool EffectBaseDelegate::isBlockSizeTooLarge() { return target_->isBlockSizeTooLarge(); }
bool EffectBaseDelegate::recordParameterUndo(int32_t index) { return target_->recordParameterUndo(index); }
void EffectBaseDelegate::undo() { target_->undo(); }
void EffectBaseDelegate::redo() { target_->redo(); }
// Ownership travels with the raw pointer to the target, so neither the caller nor this object may
// delete the item or use it after the list may have dropped it.
void EffectBaseDelegate::pushUndo(UndoItemBase* item) { target_->pushUndo(item); }
void EffectBaseDelegate::pushRedo(UndoItemBase* item) { target_->pushRedo(item); }
bool EffectBaseDelegate::canUndo() { return target_->canUndo(); }
bool EffectBaseDelegate::canRedo() { return target_->canRedo(); }
void EffectBaseDelegate::clearUndoHistory() { target_->clearUndoHistory(); }
// The reference points into the target's object and is valid only as long as that object lives.
TextUndoStack& EffectBaseDelegate::getTextUndoStack() { return target_->getTextUndoStack(); }
// Asks the target instead of inheriting the base's fixed true, so a target with its own answer is
// heard.
bool EffectBaseDelegate::isThemeAvailable(int theme) { return target_->isThemeAvailable(theme); }
vstgui::CBitmap* EffectBaseDelegate::getBitmap(int32_t baseId) { return target_->getBitmap(baseId); }
void EffectBaseDelegate::setZoom(float zoom) { target_->setZoom(zoom); }
float EffectBaseDelegate::getZoom() { return target_->getZoom(); }
void EffectBaseDelegate::setParameterFromGui(int32_t index, float value) { target_->setParameterFromGui(index, value); }
void EffectBaseDelegate::showParameter(int32_t index) { target_->showParameter(index); }
Section* EffectBaseDelegate::getSection(int32_t slot) { return target_->getSection(slot); }
void EffectBaseDelegate::postToCore(const FromUIMessage& message) { target_->postToCore(message); }
void EffectBaseDelegate::postToEditor(const ToUIMessage& message) { target_->postToEditor(message); }
DisplayBlock* EffectBaseDelegate::getDisplayBlock() { return target_->getDisplayBlock(); }
bool EffectBaseDelegate::isEditorOpen() { return target_->isEditorOpen(); }
bool EffectBaseDelegate::updateHostDisplay() { return target_->updateHostDisplay(); }
void EffectBaseDelegate::requestEditorRefresh() { target_->requestEditorRefresh(); }
int32_t EffectBaseDelegate::getTheme() { return target_->getTheme(); }

vstgui::CPoint EffectBaseDelegate::getControlOffset(int32_t baseId, int32_t scale, int32_t x, int32_t y,
                                                    int32_t theme) {
    return target_->getControlOffset(baseId, scale, x, y, theme);
}

void EffectBaseDelegate::getParameterKey(int32_t index, char* buffer, int32_t length) {
    target_->getParameterKey(index, buffer, length);
}

void EffectBaseDelegate::getParameterDisplay(int32_t index, float value, char* buffer, int32_t length,
                                             const ItemRemap* remap) {
    // remap must be handed on explicitly. Left out, the call would still compile with the default
    // null, and menus with remapped items would show the wrong text.
    target_->getParameterDisplay(index, value, buffer, length, remap);
}

float EffectBaseDelegate::getParameter(int32_t index) { return target_->getParameter(index); }
void EffectBaseDelegate::applyMicrotuning() { target_->applyMicrotuning(); }
void EffectBaseDelegate::clearMicrotuning() { target_->clearMicrotuning(); }
void EffectBaseDelegate::setTuningRefNote(int32_t note) { target_->setTuningRefNote(note); }
void EffectBaseDelegate::setTuningA4Freq(int32_t selection) { target_->setTuningA4Freq(selection); }
void EffectBaseDelegate::notePlayed() { target_->notePlayed(); }
// Goes to the target's sendNote and not to the inherited body, which would build the message here
// and skip any override of sendNote further down the chain.
void EffectBaseDelegate::sendNote(int32_t note, int32_t velocity) { target_->sendNote(note, velocity); }
// Gives the next object in the chain, which may be another delegate and not the final
// implementation.
EffectBase* EffectBaseDelegate::getTarget() { return target_; }

} // namespace orvik
