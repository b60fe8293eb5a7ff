/*
 * Runs the editor while it is open: it answers bus events and, on each idle tick, carries out the
 * messages queued for the editor. Work that should not run inside an event or a message handler is
 * posted to the queue and picked up by onIdle. Scale, theme and panel messages store their setting
 * and raise rebuildRequested, and the rebuild follows once the queue is empty. onIdle holds the
 * editor lock throughout, so the handlers and rebuildNow run under it. Parameter values and play
 * positions come from memory the processing thread writes, so they are read with relaxed atomic
 * loads.
 */
#include "editor/EditorBase.h"

#include "core/Config.h"
#include "core/PluginBase.h"
#include "core/RelaxedAccess.h"
#include "core/events/DialogEvents.h"
#include "core/events/EditorEvents.h"
#include "core/events/IEvent.h"
#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "editor/CheckForUpdateAnimationTarget.h"
#include "editor/EffectBase.h"
#include "editor/ICommonBar.h"
#include "editor/KnobDragMouseObserver.h"
#include "editor/Section.h"
#include "editor/SectionTable.h"
#include "platform/gui/CFrame.h"
#include "presets/Bank.h"
#include "presets/Chunk.h"
#include "presets/Preset.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"

#include <chrono>
#include <thread>
#include <utility>

namespace orvik {

namespace {

constexpr int32_t kVolumeParameter = 9;
constexpr int32_t kNextPreset = -11;
constexpr int32_t kPreviousPreset = -12;

} // namespace

// Returns the event's type, also for types it does not handle, and 0 for a null event.
int EditorBase::process(IEvent* event) {
    if (!event)
        return 0;
    switch (event->getType()) {
    case OnFrameActivateEvent::kId:
        // An open dialog keeps the keys: typing into it goes on after a switch of windows.
        if (vstgui::CFrame* frame = getFrame(); frame && !frame->getModalView())
            frame->setFocusView(getCommonBar());
        break;
    case CheckForUpdateEvent::kId:
        // The check runs as the message dialog's animation.
        if (core)
            showUpdateCheck(core->getEventBus());
        break;
    case CloseAsyncMessageDialogEvent::kId:
        // Queued rather than done here, so the dialog closes in an idle tick and not inside the
        // sender's call.
        postToEditor(ToUIMessage{ToUIMessage::CloseMessageDialog, 0, 0.0f});
        break;
    case OnPresetLoadedEvent::kId: {
        auto* loaded = static_cast<OnPresetLoadedEvent*>(event);
        if (loaded->preset())
            applyLoadedPreset(*loaded->preset());
        // Taken over even when the event carries no preset. False lets the next note add the
        // preset to the history, true keeps it out.
        historyFlag = loaded->historyFlag();
        break;
    }
    case OnSetPresetInitValuesEvent::kId: {
        Bank* bank = core ? core->getBank() : nullptr;
        if (Preset* working = bank ? bank->preset(-1) : nullptr) {
            // The working copy is overwritten by the copy: hand it a value of its own.
            const Preset copy = *working;
            applyLoadedPreset(copy);
        }
        PresetManagerModel* model = core ? core->getPresetManagerModel() : nullptr;
        if (model && static_cast<OnSetPresetInitValuesEvent*>(event)->flag())
            model->presetModified = true;
        break;
    }
    default:
        break;
    }
    return event->getType();
}

// The bank is filled before the reload message is posted, so the core finds the new preset there
// when it takes the message. The argument must not be the bank's working copy, since loading
// overwrites that.
void EditorBase::applyLoadedPreset(const Preset& preset) {
    Bank* bank = core ? core->getBank() : nullptr;
    if (bank) {
        bank->selectPreset(0);
        bank->loadIntoCurrent(preset, false);
    }
    postToCore(FromUIMessage{FromUIMessage::ReloadPreset, 0, 0.0});
    // The common bar shows the new name and refreshes every control on its next idle run;
    // without one the controls follow one tick later, from the core's values.
    if (auto* bar = dynamic_cast<ICommonBar*>(getCommonBar()))
        bar->setPendingPresetAction(0);
    else if (core)
        core->requestEditorRefresh();
}

void EditorBase::refreshAllParameters() {
    const float* values = core ? core->getParameterValues() : nullptr;
    if (!values)
        return;
    for (int32_t index = 0; index < kParameterCount; ++index)
        if (Section* section = sectionByParameter[static_cast<std::size_t>(index)])
            section->setParameterValue(index, loadRelaxed(values[index]));
    // The table holds one section per parameter, but the browser shows the volume as well, so it
    // gets the value separately.
    if (Section* browser = sections[kBrowserSlot])
        browser->setParameterValue(kVolumeParameter, loadRelaxed(values[kVolumeParameter]));
}

// Skips presets that were themselves opened from the history and those with database id -1. The
// entry is stored before the refresh event goes out, so the history tab finds it when it reloads.
void EditorBase::storeHistory() {
    PresetManagerModel* model = core ? core->getPresetManagerModel() : nullptr;
    Bank* bank = core ? core->getBank() : nullptr;
    if (!sections[kBrowserSlot] || !model || !bank || model->fromHistory)
        return;
    const Preset* current = bank->currentPreset();
    MetadataStorage* storage = core->getMetadataStorage();
    if (!current || !storage || current->getDatabaseId() == -1)
        return;
    storage->addHistory(current->getDatabaseId());
    RefreshHistoryTabEvent refresh(true);
    core->getEventBus()->post(&refresh);
}

// Runs on the editor's thread with the editor lock held. It must not rebuild the views itself,
// since more messages may follow; it only raises the flag.
void EditorBase::handleMessage(const ToUIMessage& message) {
    Chunk* chunk = getChunk();
    Config* config = getConfig();
    switch (message.kind) {
    case ToUIMessage::ParameterChanged:
        if (Section* section = getSectionForParameter(message.index))
            section->setParameterValue(message.index, message.value);
        if (message.index == kVolumeParameter && sections[kBrowserSlot])
            sections[kBrowserSlot]->setParameterValue(message.index, message.value);
        break;
    case ToUIMessage::RefreshAllParameters:
        refreshAllParameters();
        break;
    case ToUIMessage::NoteOn:
        notePlayed();
        break;
    case ToUIMessage::ControllerMoved:
        showParameter(message.index);
        break;
    case ToUIMessage::MidiLearnChanged:
        if (auto* bar = dynamic_cast<ICommonBar*>(getCommonBar()))
            bar->onMidiLearnChanged();
        break;
    case ToUIMessage::SetGuiScale:
        // The field drives the coming rebuild, while the chunk and the config keep the scale for
        // the host state and the settings. The theme and panel messages follow the same pattern.
        guiScale = static_cast<int32_t>(message.value);
        if (chunk)
            chunk->setGuiScale(static_cast<uint8_t>(guiScale));
        if (config)
            config->guiScaleIndex = guiScale;
        rebuildRequested = true;
        break;
    case ToUIMessage::SetTheme:
        theme = static_cast<int32_t>(message.value);
        if (chunk)
            chunk->setThemeId(theme);
        if (config)
            config->themeId = theme;
        rebuildRequested = true;
        break;
    case ToUIMessage::SetPerformancePanelVisible:
        performancePanel = message.value > 0.0f;
        if (chunk)
            chunk->setPerfPanelShown(performancePanel ? 1 : 0);
        if (config)
            config->showPerfPanel = performancePanel ? 1 : 0;
        rebuildRequested = true;
        break;
    case ToUIMessage::MidiPresetSwitch: {
        // An index of 0 or more picks that preset, -11 the next and -12 the previous one. For
        // other negative numbers the mode stays -1 and no event is posted.
        int32_t mode = -1;
        int32_t index = -1;
        if (message.index >= 0) {
            mode = SwitchPresetEvent::SelectIndex;
            index = message.index;
        } else if (message.index == kNextPreset) {
            mode = SwitchPresetEvent::Next;
        } else if (message.index == kPreviousPreset) {
            mode = SwitchPresetEvent::Previous;
        }
        // Here, on the editor's thread, the browser carries the switch out.
        const auto flags = static_cast<int32_t>(message.value);
        if (mode >= 0 && core) {
            SwitchPresetEvent event(mode, index, (flags & ToUIMessage::kSwitchNotFromController) == 0,
                                    (flags & ToUIMessage::kSwitchHistoryFlag) != 0,
                                    effect && effect->isEditorOpen());
            core->getEventBus()->post(&event);
        }
        break;
    }
    case ToUIMessage::CloseMessageDialog:
        if (core) {
            CloseMessageDialogEvent event;
            core->getEventBus()->post(&event);
        }
        break;
    case ToUIMessage::StoreHistory:
        storeHistory();
        break;
    case ToUIMessage::RefreshView:
        // A value above 0 also wakes the idle of the section in slot index: work queued
        // for it on another thread runs from the next tick on.
        if (message.value > 0.0f)
            if (Section* section = getSection(message.index))
                section->setWantsIdle(true);
        if (vstgui::CFrame* frame = getFrame())
            frame->invalid();
        break;
    default:
        break;
    }
}

// Tears the views down and builds them again under the frame's lock, with the editor lock already
// held by onIdle. The frame must not be null.
void EditorBase::rebuildNow(vstgui::CFrame* frame) {
    frame->lock.lock();
    // Writes out the scale, theme and panel settings that handleMessage has just put into the
    // config.
    if (Config* config = getConfig())
        config->save();
    // Emptied before removeAll releases the sections, so no lookup can meet a pointer to a view
    // that is going away.
    sections.fill(nullptr);
    sectionByParameter.fill(nullptr);
    if (knobDragObserver) {
        // The observer goes before the views it works with. As the pointer is then null,
        // buildViews has nothing to unregister.
        static_cast<KnobDragMouseObserver*>(knobDragObserver.get())->detach();
        knobDragObserver.reset();
    }
    frame->removeAll(true);
    frame->setBackground(nullptr);
    // The fields already hold the new settings. Changing to scale 2 without the panel gives 912 x
    // 1.5 = 1368 by 803, and the host's window is resized to match before the new views are made.
    const vstgui::CRect size = getEditorSize();
    frame->setSize(size.getWidth(), size.getHeight());
    frame->setViewSize(size, true);
    resizeHostView(frame, size);
    rebuildViews(frame);
    // Lets a paint that waited for the frame lock see the finished views.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    frame->lock.unlock();
    frame->invalid();
}

// The queue is emptied first, then the display block is shown, and a rebuild comes after both.
// Several scale, theme or panel messages in one tick thus cost a single rebuild with the last
// values.
void EditorBase::onIdle() {
    MutexLock guard(editorLock);
    vstgui::CFrame* frame = getFrame();
    rebuildRequested = false;
    ToUIMessage message;
    // Handlers may post to this same queue while it is drained. A NoteOn can post StoreHistory,
    // which this loop can then take in the same tick.
    while (displayBlock && coreToEditor && coreToEditor->tryTake(message))
        handleMessage(message);
    if (displayBlock)
        showDisplayBlock(*displayBlock);
    // Without a frame the messages have still been handled, but there is nothing to rebuild or to
    // idle.
    if (!frame)
        return;
    if (rebuildRequested)
        rebuildNow(frame);
    rebuildRequested = false;
    frame->idle();
}

// Slots without a section are skipped, so this also works while the panel is hidden or before a
// build. Each step is loaded on its own, so the three positions need not belong to the same
// instant.
void EditorBase::showDisplayBlock(const DisplayBlock& block) {
    constexpr auto relaxed = std::memory_order_relaxed;
    if (Section* panel = sections[kPerformancePanelSlot]) {
        int32_t routed[5];
        block.routing(routed);
        panel->setRoutingValues(routed);
    }
    const std::pair<int32_t, int32_t> positions[] = {{kStepSequencer1Slot, block.stepper1Step.load(relaxed)},
                                                     {kStepSequencer2Slot, block.stepper2Step.load(relaxed)},
                                                     {kArpeggiatorSlot, block.arpStep.load(relaxed)}};
    for (const auto& [slot, step] : positions)
        if (Section* page = sections[static_cast<std::size_t>(slot)])
            page->setPlayPosition(step);
}

// The first note after a preset load posts the history entry and sets the flag, so later notes add
// nothing. Storing waits for the queue to be handled instead of running here.
void EditorBase::notePlayed() {
    if (!historyFlag)
        postToEditor(ToUIMessage{ToUIMessage::StoreHistory, 0, 0.0f});
    historyFlag = true;
}

} // namespace orvik
