#pragma once

#include "core/Config.h"
#include "core/MicrotuningState.h"
#include "core/MidiLearnTable.h"
#include "core/events/EventBus.h"
#include "core/events/IEventProcessor.h"
#include "core/params/ParameterInfo.h"
#include "core/queues/DisplayBlock.h"
#include "core/queues/MessageQueue.h"
#include "core/queues/UIMessages.h"
#include "presets/Bank.h"
#include "presets/Chunk.h"
#include "workspace/MetadataStorage.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace orvik {

class APlugin;
class PresetManagerModel;

// The core of one plug-in instance, embedded by both host adapters. It holds the
// preset store, the host state, the microtuning state, the settings, the workspace
// storage, the event bus, the MIDI-learn table, the 725 current values, the two
// queues between editor and processing thread and the display block; it owns the
// engine while processing is switched on and the browser model from init on.
//
// The core does no audio work itself and takes no lock of its own. Engine
// parameter changes reach the engine only on the processing thread: a change made
// on any other thread while an engine exists travels through the editor-to-core
// queue, which the processing thread drains at the start of every block.
class PluginBase : public IEventProcessor {
public:
    using FromUI = FromUIMessage;
    using ToUI = ToUIMessage;

    static constexpr int kParameterCount = 725;
    static constexpr int kMaxBlockSize = 8192;
    static constexpr int kQueueCapacity = 4096;

    PluginBase();
    PluginBase(const PluginBase&) = delete;
    PluginBase& operator=(const PluginBase&) = delete;

    // On the posting thread: a preset loaded while no editor is attached becomes the
    // current sound (the editor handles the event itself while it is attached).
    int process(IEvent* event) override;
    ~PluginBase() override;
    // Once, on the host's main thread, before anything else.
    virtual void init();
    virtual MidiLearnTable* getMidiLearnTable();
    // Creates (or reloads) and warms up the engine, or stops it. A stopped engine is
    // kept with its buffers and taken up again, its voices and tails reset, when the
    // next activation keeps the sample rate and block size (hosts flush with such a
    // pair, even from a process thread); otherwise it is replaced. False when no
    // engine or warm-up buffers could be had.
    virtual bool setActive(bool on);
    // MIDI-learn capture, then routing of the controller to its parameter or to
    // preset switching. Slots 0-131, value 0-127. On the processing thread the file
    // write and a preset switch are left for runDeferredWork.
    virtual void onMidiController(int slot, int value);
    // Carries out what the processing thread left undone: the MIDI-learn file write,
    // a preset switch by controller or by the host (the browser model's), and freeing
    // replaced tuning tables. Call it from
    // a non-audio thread (the host's idle or the editor's idle tick).
    virtual void runDeferredWork();
    virtual void applyMicrotuning();
    virtual void clearMicrotuning();
    virtual void setTuningRefNote(int note);
    virtual void setTuningA4Freq(int selection);
    // After a host state restore: hands the restored microtuning (or equal
    // temperament when it has no steps), reference note and A4 choice to the engine.
    virtual void applyRestoredTuning();
    virtual Bank* getBank();
    virtual Chunk* getChunk();
    virtual MicrotuningState* getMicrotuning();
    virtual IEventBus* getEventBus();
    // Reloads the settings file first when another instance changed it.
    virtual Config* getConfig();
    virtual APlugin* getEngine();
    virtual MetadataStorage* getMetadataStorage();
    virtual PresetManagerModel* getPresetManagerModel();
    virtual void initParameters();
    // Stores the record's clamped value (NaN counts as 0) among the current values
    // and, with an engine, hands it on; notifies an attached editor when asked.
    // Indexes outside 0-724 are ignored.
    virtual void setParameter(int index, float value, bool notifyEditor, bool smooth);
    virtual float getParameter(int index);
    virtual void getParameterName(int index, char* out);
    virtual void getParameterDisplay(int index, float value, char* out, int length,
                                     const ItemRemap* remap = nullptr);
    virtual void getParameterKey(int index, char* out, int length);
    // The text a host shows for a value of parameter index (0-724), from a copy of
    // its record, so the shared record stays untouched; empty for other indexes.
    virtual std::string parameterValueText(int index, float value);
    // Sizes <= 0 are ignored; others round up to a multiple of 16. Above 8192 the
    // too-large flag is set and the engine is not told.
    virtual void setBlockSize(int samples);
    // Ignored unless rate > 0.
    virtual void setSampleRate(float rate);
    virtual float getSampleRate();
    virtual void setTempo(float bpm);
    virtual float getTempo();
    virtual bool isParameterAutomatable(int index);
    virtual bool isBlockSizeTooLarge();
    // Posts "refresh all" to the editor, attached or not; false when the queue is full.
    virtual bool requestEditorRefresh();
    // Loads the bank's current values into the current values and the engine. Called
    // off the processing thread (after a host state restore) it sets the current
    // values at once and queues the engine's reload for the processing thread, which
    // drops every edit queued before it.
    virtual void reloadCurrentPreset(bool notifyEditor);

    // Brackets a host thread's state load, from before it writes the loaded values
    // into the bank's descriptors until after reloadCurrentPreset: meanwhile the
    // processing thread applies no queued edit that could overwrite them.
    class StateLoad {
    public:
        explicit StateLoad(PluginBase& core) : core_(core) { core_.loadsInProgress.fetch_add(1); }
        ~StateLoad() { core_.loadsInProgress.fetch_sub(1); }
        StateLoad(const StateLoad&) = delete;
        StateLoad& operator=(const StateLoad&) = delete;

    private:
        PluginBase& core_;
    };
    // Lets a host adapter ask the host to redraw its view of the plug-in.
    virtual bool updateHostDisplay();
    virtual bool isEditorAttached();
    // The 725 current values, shared with the threads that write them: read each
    // element with loadRelaxed.
    virtual float* getParameterValues();

    // --- processing thread ---

    // A host adapter's processing call marks its thread before anything else, so
    // work that must not run there (preset loads, file writes) is deferred even
    // when the host moves processing between threads.
    void markProcessingThread();

    // Applies one editor-to-core message; false for an unknown kind. rebuildRouting
    // is set when the message set a parameter (the caller rebuilds the modulation
    // routing once after the drain).
    bool applyUIMessage(const FromUI& message, bool& rebuildRouting);
    // The adapter's drain at the start of every block while an engine exists: takes
    // every waiting message, applies it, rebuilds the routing when needed and hands
    // over a pending microtuning table. Returns the number of preset reloads applied
    // (the adapter then asks the host to re-read all values and silences the block).
    int drainUIMessages();
    // Copies the engine's step positions, routing flags and levels for the editor.
    void captureEngineDisplayState(bool silent);

    // --- queues and display, any thread ---

    bool postToUI(const ToUI& message) { return toUI.post(message); }
    // A preset switch asked for by the host or a controller (mode and index as
    // SwitchPresetEvent has them). While an editor is attached it travels through the
    // core-to-editor queue and the browser carries it out on the editor's thread at the
    // next idle tick; without one the browser model carries it out (deferred when this
    // is the processing thread).
    void requestPresetSwitch(int32_t mode, int32_t index, bool fromController, bool historyFlag);
    bool postFromUI(const FromUI& message) { return fromUI.post(message); }
    ToUIQueue& getToUIQueue() { return toUI; }
    FromUIQueue& getFromUIQueue() { return fromUI; }
    DisplayBlock* getDisplayBlock() { return &display; }
    int getBlockSize() const { return blockSize; }

    // The host adapters' own state beside the core (VST 2 build).
    bool notesOffOnStop = false;
    bool blockSizeChanged = false;
    float renderBuffers[2][kMaxBlockSize] = {};

protected:
    bool onProcessingThread() const;

private:
    void deleteEngine();
    // Current values from the descriptors, and a new load published for the
    // processing thread (with its reload message when `post`).
    void publishLoad(bool post);
    // A load published off the processing thread is not yet in the engine.
    bool loadPending() const;
    // Applies what was queued while no engine ran, before a new one is loaded.
    void settleQueueWithoutEngine();
    // The bank's current values into the current values and the engine (with its
    // voices reset); the processing thread's side of a reload.
    void applyReload();
    // Publishes a tuning for the engine's next block and retires replaced tables.
    void publishTuning(const TuningTable* table);
    // Frees retired tuning tables the engine can no longer read (all without engine).
    void collectRetiredTuning();
    void switchPresetByController(int32_t target, int value);

    // Host main thread writes; the processing thread reads at block start.
    bool blockSizeTooLarge = false;
    int32_t blockSize = 0;
    float sampleRate = 0.0f;
    float tempo = 0.0f;
    APlugin* engine = nullptr;
    // The engine kept through a deactivation, with the rate and block size it was
    // prepared for, and the warm-up buffers (host's activation thread only).
    APlugin* stoppedEngine = nullptr;
    float engineSampleRate = 0.0f;
    int32_t engineBlockSize = 0;
    std::unique_ptr<float[]> warmUp;
    int32_t warmUpSize = 0;
    Bank bank;
    Chunk chunk;
    MicrotuningState microtuning;
    Config config;
    MetadataStorage metadataStorage;
    PresetManagerModel* presetManagerModel = nullptr;
    EventBus eventBus;
    MidiLearnTable midiLearnTable;
    // Written on the processing thread (editor-attached message), read anywhere.
    std::atomic<bool> editorAttached{false};
    // Written by setParameter (processing and parameter-edit threads), by applied editor
    // messages and reloads (processing thread) and by state loads (host threads); read
    // by the editor, the host adapters and the engine's activation without a lock. Every
    // access inside the core is loadRelaxed/storeRelaxed, and so must be any through
    // getParameterValues or the display block: a reader may see an older value, never
    // a torn one.
    float values[kParameterCount] = {};
    DisplayBlock display;
    ToUIQueue toUI{kQueueCapacity};
    FromUIQueue fromUI{kQueueCapacity};
    // The thread that last drained the editor-to-core queue: the processing thread.
    std::atomic<std::thread::id> processingThread{};
    // A new tuning for the engine: the GUI thread publishes an immutable table (or the
    // equal-temperament marker) with one store, the processing thread takes it with
    // one exchange at its next drain.
    std::atomic<const TuningTable*> pendingTuning{nullptr};
    // Reference note and A4 choice waiting for the processing thread (GUI thread sets
    // the values, then the flag; the processing thread takes the flag).
    std::atomic<bool> tuningNotesPending{false};
    std::atomic<int> pendingRefNote{69};
    std::atomic<int> pendingA4{4};
    // Drains the processing thread has completed (it counts, others read): a replaced
    // tuning table is freed once two drains passed after its successor was published.
    std::atomic<uint64_t> drainCount{0};
    struct RetiredTuning {
        std::unique_ptr<const TuningTable> table;
        uint64_t drainsAtRetirement = 0;
    };
    // Replaced tables still possibly read by the engine (GUI thread only).
    std::vector<RetiredTuning> retiredTuning;
    // Work the processing thread may not do itself, left for runDeferredWork: it sets
    // them, a non-audio thread takes them with an exchange.
    std::atomic<bool> learnSavePending{false};
    // State loads against queued edits. Host threads count a load in progress and
    // number each finished one; its reload message carries the number, and the
    // processing thread records it when applied. Edits dequeued while a load is in
    // progress or not yet applied were queued before it and are dropped.
    std::atomic<int> loadsInProgress{0};
    std::atomic<uint32_t> loadsPublished{0};
    std::atomic<uint32_t> loadsApplied{0};
    std::atomic<uint64_t> pendingPresetSwitch{0}; // -target << 32 | controller value; 0 none
};

} // namespace orvik
