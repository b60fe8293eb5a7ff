#pragma once

#include "core/Mutex.h"
#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "core/MidiLearnTable.h"
#include "editor/EffectBase.h"
#include "editor/UndoItems.h"
#include "presets/Bank.h"
#include "presets/Chunk.h"

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <tuple>

namespace orvik {

class EditorBase;
class PluginBase;

// EffectBase over one core and one editor: the editor-wide lock, the undo and redo
// histories, the text undo stack and the per-theme control offsets. Created by the host
// adapter with the editor and owned by it, so all of it lives exactly as long as the
// editor object. GUI thread only, except the lock.
template <class Core, class Editor>
class EffectBaseImpl : public EffectBase {
public:
    // Each history keeps at most this many entries; the oldest go first.
    static constexpr std::size_t kMaxUndoItems = 1024;

    EffectBaseImpl(Core* core, Editor* editor);
    ~EffectBaseImpl() override;

    Mutex* getLock() override { return &lock_; }
    Chunk* getChunk() override { return core_->getChunk(); }
    Bank* getBank() override { return core_->getBank(); }
    Config* getConfig() override { return core_->getConfig(); }
    IEventBus* getEventBus() override { return core_->getEventBus(); }
    MetadataStorage* getMetadataStorage() override { return core_->getMetadataStorage(); }
    PresetManagerModel* getPresetManagerModel() override { return core_->getPresetManagerModel(); }
    MidiLearnTable* getMidiLearnTable() override { return core_->getMidiLearnTable(); }
    MicrotuningState* getMicrotuning() override { return core_->getMicrotuning(); }
    bool isBlockSizeTooLarge() override { return core_->isBlockSizeTooLarge(); }

    bool recordParameterUndo(int32_t index) override;
    void undo() override { runNewest(undoList_, &UndoItemBase::undo); }
    void redo() override { runNewest(redoList_, &UndoItemBase::redo); }
    void pushUndo(UndoItemBase* item) override { pushFront(undoList_, item); }
    void pushRedo(UndoItemBase* item) override { pushFront(redoList_, item); }
    bool canUndo() override { return !undoList_.empty(); }
    bool canRedo() override { return !redoList_.empty(); }
    void clearUndoHistory() override;
    TextUndoStack& getTextUndoStack() override { return textUndoStack_; }

    vstgui::CBitmap* getBitmap(int32_t baseId) override { return editor_ ? editor_->getBitmap(baseId) : nullptr; }
    void setZoom(float zoom) override {
        if (editor_)
            editor_->setZoom(zoom);
    }
    float getZoom() override { return editor_ ? editor_->getZoom() : 1.0f; }
    void setParameterFromGui(int32_t index, float value) override;
    void showParameter(int32_t index) override {
        if (editor_)
            editor_->showParameter(index);
    }
    Section* getSection(int32_t slot) override { return editor_ ? editor_->getSection(slot) : nullptr; }
    void postToCore(const FromUIMessage& message) override {
        if (editor_)
            editor_->postToCore(message);
    }
    void postToEditor(const ToUIMessage& message) override {
        if (editor_)
            editor_->postToEditor(message);
    }
    DisplayBlock* getDisplayBlock() override { return core_->getDisplayBlock(); }
    bool isEditorOpen() override { return editor_ && editor_->isOpen(); }
    bool updateHostDisplay() override { return core_->updateHostDisplay(); }
    void requestEditorRefresh() override { core_->requestEditorRefresh(); }
    int32_t getTheme() override { return getChunk()->themeId(); }
    vstgui::CPoint getControlOffset(int32_t baseId, int32_t scale, int32_t x, int32_t y, int32_t theme) override;
    void getParameterKey(int32_t index, char* buffer, int32_t length) override {
        core_->getParameterKey(index, buffer, length);
    }
    void getParameterDisplay(int32_t index, float value, char* buffer, int32_t length,
                             const ItemRemap* remap = nullptr) override {
        core_->getParameterDisplay(index, value, buffer, length, remap);
    }
    // 0 outside the parameter space.
    float getParameter(int32_t index) override {
        return index >= 0 && index < Bank::kValueCount ? core_->getParameter(index) : 0.0f;
    }
    void applyMicrotuning() override { core_->applyMicrotuning(); }
    void clearMicrotuning() override { core_->clearMicrotuning(); }
    void setTuningRefNote(int32_t note) override { core_->setTuningRefNote(note); }
    void setTuningA4Freq(int32_t selection) override { core_->setTuningA4Freq(selection); }
    void notePlayed() override {
        if (editor_)
            editor_->notePlayed();
    }

    // Inserts or replaces the offset of (base id, GUI scale, theme).
    virtual void setControlOffset(int32_t baseId, int32_t scale, int32_t dx, int32_t dy, int32_t theme);

    Core* getCore() const { return core_; }
    Editor* getEditor() const { return editor_; }
    std::size_t undoCount() const { return undoList_.size(); }
    std::size_t redoCount() const { return redoList_.size(); }

private:
    using History = std::deque<std::unique_ptr<UndoItemBase>>;
    // Keyed by (base id, GUI scale, theme), compared in that order.
    using OffsetKey = std::tuple<int32_t, int32_t, int32_t>;

    static void pushFront(History& list, UndoItemBase* item);
    // Takes the newest entry out of the list first, so it may push onto either list.
    static void runNewest(History& list, void (UndoItemBase::*action)());

    Core* core_;
    Editor* editor_;
    Mutex lock_;
    History undoList_;
    History redoList_;
    TextUndoStack textUndoStack_;
    std::map<OffsetKey, vstgui::CPoint> controlOffsets_;
};

template <class Core, class Editor>
EffectBaseImpl<Core, Editor>::EffectBaseImpl(Core* core, Editor* editor) : core_(core), editor_(editor) {
    // The small lamp pictures of the light gray and navy gray themes sit off their place.
    for (int32_t baseId : {601, 602})
        for (int32_t theme : {3, 4})
            for (int32_t scale = 1; scale <= 3; ++scale)
                setControlOffset(baseId, scale, -4 * (scale + 1), -4 * (scale + 1), theme);
}

template <class Core, class Editor>
EffectBaseImpl<Core, Editor>::~EffectBaseImpl() {
    // Waits for a holder of the editor-wide lock (idle work) before anything goes.
    lock_.lock();
    lock_.unlock();
    controlOffsets_.clear();
    undoList_.clear();
    redoList_.clear();
    textUndoStack_.clear();
}

template <class Core, class Editor>
bool EffectBaseImpl<Core, Editor>::recordParameterUndo(int32_t index) {
    // Gestures on controls that show no parameter have nothing to restore.
    if (index < 0 || index >= Bank::kValueCount)
        return false;
    pushUndo(new ParameterUndoItem(index, getParameter(index), this));
    return true;
}

template <class Core, class Editor>
void EffectBaseImpl<Core, Editor>::clearUndoHistory() {
    undoList_.clear();
    redoList_.clear();
}

template <class Core, class Editor>
void EffectBaseImpl<Core, Editor>::pushFront(History& list, UndoItemBase* item) {
    if (!item)
        return;
    list.emplace_front(item);
    while (list.size() > kMaxUndoItems)
        list.pop_back();
}

template <class Core, class Editor>
void EffectBaseImpl<Core, Editor>::runNewest(History& list, void (UndoItemBase::*action)()) {
    if (list.empty())
        return;
    std::unique_ptr<UndoItemBase> item = std::move(list.front());
    list.pop_front();
    ((*item).*action)();
}

template <class Core, class Editor>
void EffectBaseImpl<Core, Editor>::setParameterFromGui(int32_t index, float value) {
    // Indices outside the parameter space have no descriptor to write.
    if (index < 0 || index >= Bank::kValueCount)
        return;
    getBank()->parameterDescriptor(index)->setNormalized(value);
    postToCore(FromUIMessage{FromUIMessage::SetParameter, index, static_cast<double>(value)});
    OnPresetParameterChangedEvent event(index, value);
    getEventBus()->post(&event);
    MidiLearnTable* learn = getMidiLearnTable();
    if (learn && learn->isLearning())
        learn->setLearnTarget(index, false);
}

template <class Core, class Editor>
vstgui::CPoint EffectBaseImpl<Core, Editor>::getControlOffset(int32_t baseId, int32_t scale, int32_t x, int32_t y,
                                                              int32_t theme) {
    vstgui::CPoint point(x, y);
    auto it = controlOffsets_.find(OffsetKey(baseId, scale, theme));
    if (it != controlOffsets_.end()) {
        point.x += it->second.x;
        point.y += it->second.y;
    }
    return point;
}

template <class Core, class Editor>
void EffectBaseImpl<Core, Editor>::setControlOffset(int32_t baseId, int32_t scale, int32_t dx, int32_t dy,
                                                    int32_t theme) {
    controlOffsets_[OffsetKey(baseId, scale, theme)] = vstgui::CPoint(dx, dy);
}

// The one binding both host adapters use: the core and the editor base.
extern template class EffectBaseImpl<PluginBase, EditorBase>;

} // namespace orvik
