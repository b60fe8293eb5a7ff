/*
 * Keeps one plug-in instance's parameter values, engine, presets and tuning in step across the
 * host, editor and processing threads. init builds the parameters and presets before anything
 * reads them; setActive(true) then creates or reuses the engine and loads it from the values
 * array. From then on, parameter and tuning changes made off the processing thread wait in the
 * fromUI queue or in atomics until drainUIMessages applies them, while toUI carries news back to
 * an attached editor. State loads are numbered, so edits queued before them can be dropped. Work
 * unfit for the processing thread waits for runDeferredWork.
 */
#include "core/PluginBase.h"

#include "core/RelaxedAccess.h"
#include "core/events/PresetEvents.h"
#include "core/params/ParameterRegistry.h"
#include "core/params/ParameterSmoothing.h"
#include "engine/APlugin.h"
#include "engine/matrix/ModuleMatrix.h"
#include "platform/kit/CkGlobal.h"
#include "workspace/PresetManagerModel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

namespace orvik {

namespace {

// How far a controller's travel reaches into a list parameter: the item lists are
// stored as item / 999, so a controller at 127 reaches item 1000 * factor - 1.
float controllerListFactor(int index) {
    // With factor 0.004, a controller at 64 gives 64/127 * 0.004 = 0.00202, about 2.02 after
    // multiplying by 999, so item 2; at 127 it gives 3.996, so item 3. Without the factor the
    // first few controller steps would run through the whole short list. Indexes not named here
    // keep the controller's full range.
    switch (index) {
    case 25: case 44: case 63: case 82: // oscillator types
        return 0.004f;
    case 32: case 51: case 70: case 89: // oscillator waves
        return 0.049f;
    case 36: case 37: case 55: case 56: case 74: case 75: case 93: case 94: // unison count, octave
        return 0.009f;
    case 101: case 102: case 105: case 106: // filter types and modes
        return 0.005f;
    case 178: case 194: case 210: case 226: case 269: case 270: case 282: case 523: case 627: // synced times
        return 0.021f;
    case 241: // shaper mode
        return 0.011f;
    case 250: // phaser stages
        return 0.009f;
    case 279: // reverb mode
        return 0.002f;
    default:
        return 1.0f;
    }
}

// Event type that init subscribes to and process compares against; both must use the same number.
constexpr int kOnPresetLoadedId = 21;
// Base index for controller slots 14-17 when they have no assignment: slot 14 goes to 714, slot 17
// to 717.
constexpr int kMacro1Index = 714;

} // namespace

// --- engine hooks --------------------------------------------------------------
// Every call into the engine goes through these.

namespace {

// Turns an allocation failure into a null pointer, so setActive can report a failed activation to
// the host instead of letting the exception cross into it. Other exceptions still pass through.
APlugin* createEngine() {
    try {
        return new APlugin();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void destroyEngine(APlugin* engine) { delete engine; }
void engineSetBlockSize(APlugin* engine, int n) { engine->setBlockSize(n); }
void engineSetSampleRate(APlugin* engine, float rate) { engine->setSampleRate(rate); }
void engineSetTempo(APlugin* engine, float bpm) { engine->setTempo(bpm); }
// The engine smooths its own parameters; the smooth flag has nothing more to choose.
void engineSetParameter(APlugin* engine, int index, float value, bool /*smooth*/) {
    engine->setParameter(index, value);
}
void engineRebuildMatrix(APlugin* engine) { engine->matrix().rebuild(); }
void engineClearArpBuffer(APlugin* engine) { engine->clearArpBuffer(); }
void engineResetVoiceEventQueues(APlugin* engine) { engine->resetVoiceEventQueues(); }
void engineResetSound(APlugin* engine) { engine->resetSound(); }
void engineNoteOn(APlugin* engine, int offset, int note, int velocity) { engine->noteOn(offset, note, velocity); }
void engineNoteOff(APlugin* engine, int offset, int note) { engine->noteOff(offset, note); }

void engineProcessBlock(APlugin* engine, float* left, float* right, int n) {
    float* outputs[2] = {left, right};
    engine->processBlock(outputs, n);
}

// The engine goes on reading the table after this call, so the caller must keep it alive until
// another tuning has been applied; publishTuning and collectRetiredTuning see to that. Without a
// note module the call does nothing.
void engineSetTuning(APlugin* engine, const float* table, int steps) {
    if (NoteModule* midi = engine->midi())
        midi->setTuningTable(table, steps);
}

void engineClearTuning(APlugin* engine) {
    if (NoteModule* midi = engine->midi())
        midi->clearTuning();
}

void engineSetTuningRefNote(APlugin* engine, int note) {
    if (NoteModule* midi = engine->midi())
        midi->setTuningRefNote(note);
}

void engineSetTuningA4(APlugin* engine, int selection) {
    if (NoteModule* midi = engine->midi())
        midi->setTuningA4(selection);
}

void engineCaptureDisplay(APlugin* engine, DisplayBlock& display, bool silent) { display.capture(*engine, silent); }

} // namespace

// --- construction, initialisation, destruction ----------------------------------

PluginBase::PluginBase() = default;

// Events are cut off first, so process cannot be called on an object being torn down. The engine
// and the browser model are raw pointers deleted in the body, before the members are destroyed:
// the model was given the addresses of the bus, bank, config, storage and chunk and must not
// outlive them.
PluginBase::~PluginBase() {
    eventBus.unsubscribeAll(this);
    // The kit's background work ends before anything it could call back into goes.
    kit::CkGlobal().FinalizeThreadPool();
    deleteEngine();
    delete presetManagerModel;
    presetManagerModel = nullptr;
}

// At most one of the two pointers is set, since setActive moves the engine from one to the other;
// looping over both covers a core destroyed while running as well as while stopped.
void PluginBase::deleteEngine() {
    for (APlugin** e : {&engine, &stoppedEngine}) {
        if (*e != nullptr) {
            destroyEngine(*e);
            *e = nullptr;
        }
    }
    // No engine can read a replaced tuning table any more.
    pendingTuning = nullptr;
    // With engine now null, this empties the retired list without waiting for further drains.
    collectRetiredTuning();
}

// The order matters: the parameter records must exist before presets are built on them, the
// presets before the settings supply or receive default values, and the bank and storage before
// the chunk and browser model are given their addresses.
void PluginBase::init() {
    kit::CkGlobal().put_DefaultUtf8(true);
    // The display block reads the same array, not a copy, so the editor sees each stored value
    // without a message.
    display.values = values;
    // Placeholders until the host announces its own block size and rate; an activation before that
    // uses them.
    blockSize = 128;
    sampleRate = 44100.0f;
    initParameters();
    midiLearnTable.load();
    bank.initPresets();
    config.load(true);

    // Settings without a default preset name take the bank's default values and the name of preset
    // 0. Otherwise the stored name and values are written into the current preset, and
    // recallCurrent brings them into the parameter records.
    if (config.defaultPresetName.empty()) {
        config.setDefaultPresetValues(bank.getDefaultValues());
        config.defaultPresetName = bank.presetName(0);
    } else {
        Preset* current = bank.currentPreset();
        current->setName(config.defaultPresetName);
        float defaults[kParameterCount];
        config.getDefaultPresetValues(defaults);
        current->setAllValues(defaults);
        bank.recallCurrent();
    }
    // The records now hold the start-up sound. No engine exists yet, so a plain copy is enough and
    // setActive passes the values on later.
    for (int i = 0; i < kParameterCount; ++i)
        storeRelaxed(values[i], bank.parameterDescriptor(i)->currentValue());

    metadataStorage.setWorkspace(&bank, config.workspaceDir, getFactoryPresetsFolder());
    chunk.setMetadataStorage(&metadataStorage);
    chunk.setBank(&bank);
    chunk.setConfig(&config);
    chunk.setMicrotuning(&microtuning);
    chunk.setMetadataStorage(&metadataStorage);
    chunk.setControllerValues(nullptr, 0);
    presetManagerModel = new PresetManagerModel(&eventBus, &bank, &config, &metadataStorage, &chunk);
    // Lets the model tell whether it is being called on the processing thread, where a preset
    // switch has to be put off; runDeferredWork then carries it out through runPendingSwitch.
    presetManagerModel->setProcessingThreadCheck([this] { return onProcessingThread(); });
    chunk.setPresetManagerModel(presetManagerModel);
    eventBus.subscribe(kOnPresetLoadedId, this);
}

void PluginBase::initParameters() { buildParameterRegistry(bank); }

// --- activation -----------------------------------------------------------------

bool PluginBase::setActive(bool on) {
    if (!on) {
        if (engine != nullptr) {
            // Kept for a reactivation; it must point at no tuning table of the core,
            // which may be freed while it is stopped.
            engineClearTuning(engine);
            // Setting engine to null is what makes the collectRetiredTuning call below free every
            // retired table at once.
            stoppedEngine = std::exchange(engine, nullptr);
        }
        // A table not yet picked up may be among those freed on the next line, so the pointer goes
        // first. Nothing is lost: activation sends the tuning again from microtuning.
        pendingTuning = nullptr;
        collectRetiredTuning();
        return true;
    }
    // Forces size and rate onto a new engine, because engineBlockSize and engineSampleRate still
    // describe the previous one and could match by chance.
    bool fresh = false;
    if (engine == nullptr) {
        // Messages left from before the stop must reach the values array first, as the engine is
        // loaded from it below; applied later they would overwrite newer values.
        settleQueueWithoutEngine();
        // Reuse needs both figures unchanged: an engine stopped at 128 samples and 44100 Hz is
        // replaced when the host comes back with 256 samples, even at the same rate.
        if (stoppedEngine != nullptr && (engineBlockSize != blockSize || engineSampleRate != sampleRate)) {
            destroyEngine(stoppedEngine);
            stoppedEngine = nullptr;
        }
        if (stoppedEngine != nullptr) {
            engine = std::exchange(stoppedEngine, nullptr);
            engineResetSound(engine); // voices and effect tails start from silence
        } else {
            engine = createEngine();
            fresh = true;
        }
    }
    if (engine == nullptr)
        return false; // no memory for an engine: the host sees the activation fail
    // When the host activates an engine that is already running, only a changed size or rate is
    // passed on; the values, routing and tuning below are sent again in either case.
    if (fresh || engineBlockSize != blockSize)
        engineSetBlockSize(engine, blockSize);
    if (fresh || engineSampleRate != sampleRate)
        engineSetSampleRate(engine, sampleRate);
    engineBlockSize = blockSize;
    engineSampleRate = sampleRate;
    engineSetTempo(engine, tempo);
    for (int i = 0; i < kParameterCount; ++i)
        engineSetParameter(engine, i, loadRelaxed(values[i]), false);
    // Rebuilt once after all values are in, as the routing depends on them.
    engineRebuildMatrix(engine);
    engineClearArpBuffer(engine);
    engineSetTuningRefNote(engine, microtuning.refNote);
    engineSetTuningA4(engine, microtuning.a4Freq);
    if (microtuning.stepCount() > 0)
        engineSetTuning(engine, microtuning.getTable(), microtuning.stepCount());
    else
        engineClearTuning(engine);
    // The engine has just received the complete tuning directly, so hand-overs still waiting are
    // superseded and must not be applied again at the next drain.
    pendingTuning = nullptr;
    tuningNotesPending = false;
    pendingRefNote = microtuning.refNote;
    pendingA4 = microtuning.a4Freq;
    engineResetVoiceEventQueues(engine);

    // The buffer only grows. Both channels share one allocation: for a block of 128 it holds 256
    // floats, left from 0 and right from 128. If the allocation fails, warmUpSize becomes 0, so
    // the next activation tries again.
    if (warmUpSize < blockSize) {
        warmUp.reset(new (std::nothrow) float[2 * static_cast<std::size_t>(blockSize)]);
        warmUpSize = warmUp ? blockSize : 0;
        if (!warmUp)
            return false;
    }
    // Runs one block whose output is thrown away, so first-block work happens here and not in the
    // host's first audio call.
    engineProcessBlock(engine, warmUp.get(), warmUp.get() + blockSize, blockSize);
    return true;
}

// Uses the same handler as the drain, but with engine null only the values array changes. The
// rebuild flag is ignored because setActive rebuilds the routing itself.
void PluginBase::settleQueueWithoutEngine() {
    FromUI message;
    bool rebuild = false;
    while (fromUI.tryTake(message))
        applyUIMessage(message, rebuild);
    // The current values now hold every load; the new engine is loaded from them.
    loadsApplied.store(loadsPublished.load());
}

// --- parameters -----------------------------------------------------------------

void PluginBase::setParameter(int index, float value, bool notifyEditor, bool smooth) {
    if (index < 0 || index >= kParameterCount)
        return;
    if (std::isnan(value))
        value = 0.0f;
    // setNormalized returns the value the record really kept. That result, not the caller's
    // number, goes to the array, the engine and the editor, so all three agree.
    const float n = bank.parameterDescriptor(index)->setNormalized(value);
    storeRelaxed(values[index], n);
    // On the processing thread the engine is told directly; any other thread queues the change,
    // since the engine may be in the middle of a block. Without an engine the stored value is
    // enough, because setActive loads it.
    if (engine != nullptr) {
        if (onProcessingThread())
            engineSetParameter(engine, index, n, smooth);
        else
            fromUI.post(FromUI{FromUI::SetParameter, index, n});
    }
    if (notifyEditor && editorAttached)
        toUI.post(ToUI{ToUI::ParameterChanged, index, n});
}

// The index is used as it comes; callers keep it within 0-724.
float PluginBase::getParameter(int index) { return loadRelaxed(values[index]); }

float* PluginBase::getParameterValues() { return values; }

void PluginBase::getParameterName(int index, char* out) {
    parameterNameText(bank.parameterDescriptor(0), index, out);
}

void PluginBase::getParameterDisplay(int index, float value, char* out, int length, const ItemRemap* remap) {
    parameterDisplayText(bank.parameterDescriptor(0), index, value, out, length, remap);
}

void PluginBase::getParameterKey(int index, char* out, int length) {
    parameterKeyText(bank.parameterDescriptor(0), index, out, length);
}

std::string PluginBase::parameterValueText(int index, float value) {
    if (index < 0 || index >= kParameterCount)
        return {};
    ParameterInfo copy(*bank.parameterDescriptor(index));
    copy.setNormalized(value);
    return copy.getDisplayText(true, nullptr);
}

bool PluginBase::isParameterAutomatable(int i) {
    // Indexes outside 0-705, negative ones included, count as automatable; this covers the macros
    // from 714 on.
    if (i < 0 || i > 705)
        return true;
    // Within 0-705 the gaps are the exceptions: 0-3, 442-521, 523-526, 546-625, 627-630, 652 and
    // 654-705 are not automatable.
    return (i >= 4 && i <= 441) || i == 522 || (i >= 527 && i <= 545) || i == 626 || (i >= 631 && i <= 651) ||
           i == 653;
}

// --- block size, rate, tempo ------------------------------------------------------

void PluginBase::setBlockSize(int samples) {
    if (samples <= 0)
        return;
    // Subtracting 1 first keeps exact multiples unchanged: 16 stays 16, 17 becomes 32, and 100
    // becomes (99 & ~15) + 16 = 112.
    const int n = ((samples - 1) & ~15) + 16;
    blockSizeTooLarge = n > kMaxBlockSize;
    // Sticky: once set it stays set here through later calls with the same size, until its reader
    // clears it.
    blockSizeChanged = blockSizeChanged || n != blockSize;
    blockSize = n;
    // engineBlockSize is updated together with the engine, so the next setActive does not mistake
    // the size for a change. A size above the limit leaves a running engine at its old one.
    if (!blockSizeTooLarge && engine != nullptr) {
        engineSetBlockSize(engine, n);
        engineBlockSize = n;
    }
}

void PluginBase::setSampleRate(float rate) {
    // Written as a negation so that NaN, for which each comparison is false, is refused along with
    // zero and negative rates.
    if (!(rate > 0.0f))
        return;
    // Stored before the restart below, which reads it: setActive(true) must find it different from
    // engineSampleRate to replace the engine.
    sampleRate = rate;
    parameterSmoothing::setSampleRate(rate);
    if (engine != nullptr && engineSampleRate != rate) {
        // What a running engine holds (filter histories, smoothers, envelope and
        // oscillator state) was worked out per sample at the old rate and is wrong
        // at the new one: a filter with poles near z = 1 turns its last steps into a
        // ramp that runs to the rail. The engine starts afresh at the new rate with
        // the current values, as a host's reactivation would have it.
        PluginBase::setActive(false);
        // A change from 44100 to 48000 stops the engine prepared for 44100, finds the rates
        // unequal here and creates a new one. The class name in both calls bypasses an override in
        // a derived adapter.
        PluginBase::setActive(true);
    }
}

float PluginBase::getSampleRate() { return sampleRate; }
void PluginBase::setTempo(float bpm) { tempo = bpm; }
float PluginBase::getTempo() { return tempo; }
bool PluginBase::isBlockSizeTooLarge() { return blockSizeTooLarge; }

// --- getters --------------------------------------------------------------------

MidiLearnTable* PluginBase::getMidiLearnTable() { return &midiLearnTable; }
Bank* PluginBase::getBank() { return &bank; }
Chunk* PluginBase::getChunk() { return &chunk; }
MicrotuningState* PluginBase::getMicrotuning() { return &microtuning; }
IEventBus* PluginBase::getEventBus() { return &eventBus; }

Config* PluginBase::getConfig() {
    config.load(false);
    return &config;
}

APlugin* PluginBase::getEngine() { return engine; }
MetadataStorage* PluginBase::getMetadataStorage() { return &metadataStorage; }
PresetManagerModel* PluginBase::getPresetManagerModel() { return presetManagerModel; }
bool PluginBase::updateHostDisplay() { return true; }
bool PluginBase::isEditorAttached() { return editorAttached; }

// --- microtuning ------------------------------------------------------------------

namespace {
// Published in place of a table: the engine switches to equal temperament.
const TuningTable kEqualTemperament({});
} // namespace

// The table is published before drainCount is read, and only then are the replaced tables retired
// with that count. Reading the count earlier could let a table be freed while a block still uses
// it. Without an engine nothing is published, and the retired tables are freed straight away.
void PluginBase::publishTuning(const TuningTable* table) {
    if (engine != nullptr)
        pendingTuning.store(table, std::memory_order_release);
    // Read after the publication: two drains later no block can use a replaced table.
    const uint64_t drains = drainCount.load(std::memory_order_acquire);
    for (auto& replaced : microtuning.takeRetiredTables())
        retiredTuning.push_back(RetiredTuning{std::move(replaced), drains});
    collectRetiredTuning();
}

void PluginBase::collectRetiredTuning() {
    if (engine == nullptr) {
        retiredTuning.clear();
        return;
    }
    const uint64_t drains = drainCount.load(std::memory_order_acquire);
    // If a table is retired at count 10, the drain that ends as 11 may already have passed its
    // exchange and missed the new table. The drain that ends as 12 started later and takes it, so
    // at 12 the old table is out of use.
    std::erase_if(retiredTuning, [drains](const RetiredTuning& r) { return drains >= r.drainsAtRetirement + 2; });
}

void PluginBase::applyMicrotuning() { publishTuning(microtuning.getTuningTable()); }

// Publishes a marker object because a null pendingTuning already means that nothing has changed.
// The marker is a constant of this file and never enters the retired list.
void PluginBase::clearMicrotuning() {
    microtuning.selectedFile.clear();
    publishTuning(&kEqualTemperament);
}

// microtuning keeps the note for later activations, while the atomic copy is what the processing
// thread reads. Raising the flag last ensures that whoever sees it also finds the new note.
void PluginBase::setTuningRefNote(int note) {
    microtuning.refNote = note;
    pendingRefNote = note;
    if (engine != nullptr)
        tuningNotesPending = true;
}

void PluginBase::setTuningA4Freq(int selection) {
    microtuning.a4Freq = selection;
    pendingA4 = selection;
    if (engine != nullptr)
        tuningNotesPending = true;
}

void PluginBase::applyRestoredTuning() {
    if (microtuning.stepCount() > 0)
        applyMicrotuning();
    else
        clearMicrotuning();
    setTuningRefNote(microtuning.refNote);
    setTuningA4Freq(microtuning.a4Freq);
}

// --- queues -----------------------------------------------------------------------

bool PluginBase::requestEditorRefresh() { return toUI.post(ToUI{ToUI::RefreshAllParameters, 0, 20.0f}); }

void PluginBase::markProcessingThread() {
    processingThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

// Relaxed order is enough because the id protects no other data: a thread that marked itself reads
// its own mark back, unless another thread has marked since.
bool PluginBase::onProcessingThread() const {
    return processingThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

// The result says whether the message kind is known, not whether it had an effect: an edit dropped
// because of a pending load still returns true.
bool PluginBase::applyUIMessage(const FromUI& m, bool& rebuildRouting) {
    // Reset for each message, so a caller handling several must combine the results itself, as
    // drainUIMessages does.
    rebuildRouting = false;
    switch (m.kind) {
    case FromUI::SetParameter:
        // An edit queued before a state load still to be applied would undo the load.
        if (loadPending())
            return true;
        if (m.index >= 0 && m.index < kParameterCount) {
            float v = static_cast<float>(m.value);
            if (std::isnan(v))
                v = 0.0f;
            const float n = bank.parameterDescriptor(m.index)->setNormalized(v);
            storeRelaxed(values[m.index], n);
            if (engine != nullptr)
                engineSetParameter(engine, m.index, n, false);
        }
        rebuildRouting = true;
        return true;
    // The index is the note and the value its velocity; zero or less means note off. Offset 0 puts
    // the event at the start of the block.
    case FromUI::NoteEvent:
        if (engine != nullptr) {
            if (m.value > 0.0)
                engineNoteOn(engine, 0, m.index, static_cast<int>(m.value));
            else
                engineNoteOff(engine, 0, m.index);
        }
        return true;
    case FromUI::ResetVoices:
        if (engine != nullptr)
            engineResetSound(engine);
        return true;
    case FromUI::ReloadPreset:
        applyReload();
        // A load's own reload carries its number: the edits after it apply again.
        if (m.index != 0)
            loadsApplied.store(static_cast<uint32_t>(m.index));
        return true;
    case FromUI::EditorAttached:
        editorAttached = m.value > 0.0;
        return true;
    default:
        return false;
    }
}

// The steps build on each other: messages first, then a load whose message was lost, then one
// routing rebuild for all edits together, and the tuning last. The drain is counted only after the
// tuning exchange, because collectRetiredTuning relies on a counted drain having made it.
int PluginBase::drainUIMessages() {
    markProcessingThread();
    int reloads = 0;
    bool rebuild = false;
    FromUI message;
    // While a host thread loads a state the rest of the queue waits for the next block.
    while (loadsInProgress.load() == 0 && fromUI.tryTake(message)) {
        bool setParameter = false;
        if (applyUIMessage(message, setParameter) && message.kind == FromUI::ReloadPreset)
            ++reloads;
        rebuild = rebuild || setParameter;
    }
    // A load whose reload message found the queue full is applied once the queue is empty.
    if (engine != nullptr && loadsInProgress.load() == 0 && fromUI.sizeApprox() == 0) {
        // The number is read before the reload. If another load finishes while applyReload runs,
        // say 6 after 5 was read, only 5 is recorded and the next drain applies the newer one.
        const uint32_t published = loadsPublished.load();
        if (published != loadsApplied.load()) {
            applyReload();
            loadsApplied.store(published);
            ++reloads;
        }
    }
    if (rebuild && engine != nullptr)
        engineRebuildMatrix(engine);
    if (engine != nullptr) {
        // The flag is taken before the values are read, so a change arriving in between raises it
        // again and is picked up by the next drain at the latest.
        if (tuningNotesPending.exchange(false)) {
            engineSetTuningRefNote(engine, pendingRefNote);
            engineSetTuningA4(engine, pendingA4);
        }
        // The exchange hands out each publication once. If two tunings are published between
        // drains, only the later one reaches the engine.
        if (const TuningTable* table = pendingTuning.exchange(nullptr, std::memory_order_acq_rel)) {
            if (table == &kEqualTemperament)
                engineClearTuning(engine);
            else
                engineSetTuning(engine, table->data(), table->steps());
        }
    }
    // A block boundary: tables replaced before the previous drain are out of use.
    drainCount.fetch_add(1, std::memory_order_acq_rel);
    return reloads;
}

// The processing thread applies the reload at once. Other threads, or any thread while no engine
// exists, publish it as a numbered load; without an engine no message is posted, since activation
// reads the values itself.
void PluginBase::reloadCurrentPreset(bool notifyEditor) {
    if (engine != nullptr && onProcessingThread()) {
        applyReload();
    } else {
        // The counter nests, so this is correct even when the caller already holds a StateLoad
        // around its own writes.
        StateLoad load(*this);
        publishLoad(engine != nullptr);
    }
    if (notifyEditor && editorAttached)
        toUI.post(ToUI{ToUI::RefreshAllParameters, 0, 0.0f});
}

// Callers hold a StateLoad around this. The values are stored before the number is raised, so
// whoever sees the new number finds the values complete. If the queue is full and the message is
// lost, drainUIMessages still notices that the two numbers differ.
void PluginBase::publishLoad(bool post) {
    for (int i = 0; i < kParameterCount; ++i)
        storeRelaxed(values[i], bank.parameterDescriptor(i)->currentValue());
    const uint32_t number = loadsPublished.fetch_add(1) + 1;
    if (post)
        fromUI.post(FromUI{FromUI::ReloadPreset, static_cast<int32_t>(number), 0.0});
}

bool PluginBase::loadPending() const {
    // Tested for inequality rather than order, so the counter may wrap around.
    return loadsInProgress.load() > 0 || loadsPublished.load() != loadsApplied.load();
}

void PluginBase::applyReload() {
    if (engine == nullptr) {
        for (int i = 0; i < kParameterCount; ++i)
            storeRelaxed(values[i], bank.parameterDescriptor(i)->currentValue());
        return;
    }
    for (int i = 0; i < kParameterCount; ++i) {
        const float v = bank.parameterDescriptor(i)->currentValue();
        storeRelaxed(values[i], v);
        engineSetParameter(engine, i, v, false);
    }
    // With the wheel at 0.5 the engine gets 0.495 before the voice reset and 0.5 after it, while
    // the values array holds 0.5 throughout. A wheel at 0 needs no glide.
    const float wheel = bank.parameterDescriptor(kModWheelIndex)->currentValue();
    if (wheel > 0.0f)
        engineSetParameter(engine, kModWheelIndex, wheel * 0.99f, false);
    engineResetSound(engine);
    engineRebuildMatrix(engine);
    // The wheel glides the last percent to its value after the voice reset.
    if (wheel > 0.0f)
        engineSetParameter(engine, kModWheelIndex, wheel, true);
}

void PluginBase::captureEngineDisplayState(bool silent) {
    if (engine != nullptr)
        engineCaptureDisplay(engine, display, silent);
}

// --- events and controllers -----------------------------------------------------------

int PluginBase::process(IEvent* event) {
    if (event == nullptr)
        return -1;
    const int type = event->getType();
    if (type == kOnPresetLoadedId && !editorAttached) {
        // The type number alone does not prove the class, so the cast is checked before the preset
        // is read.
        const auto* loaded = dynamic_cast<OnPresetLoadedEvent*>(event);
        if (loaded != nullptr && loaded->preset() != nullptr) {
            // Held from before the records change until the load is published. A queued edit
            // therefore sees either a load in progress or an unapplied number, with no gap in
            // which it could overwrite the new sound.
            StateLoad load(*this);
            bank.selectPreset(0);
            bank.loadIntoCurrent(*loaded->preset(), false);
            publishLoad(true);
        }
    }
    return type;
}

void PluginBase::onMidiController(int slot, int value) {
    if (slot < 0 || slot >= MidiLearnTable::kSlotCount)
        return;
    value = std::clamp(value, 0, 127);
    const float v = static_cast<float>(value) * (1.0f / 127.0f);
    const bool audioThread = onProcessingThread();

    // Learning does not end the call: the routing below runs with the new assignment, so the
    // movement that was learned already acts on its target.
    if (midiLearnTable.takeLearning()) {
        toUI.post(ToUI{ToUI::MidiLearnChanged, 0, 0.0f});
        int32_t pending = midiLearnTable.takeLearnTarget();
        // A continuous controller learned onto a preset step button selects by value.
        if ((pending == MidiLearnTable::kPreviousPreset || pending == MidiLearnTable::kNextPreset) && v > 0.0f &&
            v < 1.0f)
            pending = MidiLearnTable::kSelectPreset;
        // Any other negative target removes a parameter assignment from the slot but leaves a
        // preset command there untouched.
        if (pending >= 0 || pending == MidiLearnTable::kSelectPreset || pending == MidiLearnTable::kPreviousPreset ||
            pending == MidiLearnTable::kNextPreset)
            midiLearnTable.setAssignment(slot, pending);
        else if (midiLearnTable.getAssignment(slot) >= 0)
            midiLearnTable.setAssignment(slot, MidiLearnTable::kNone);
        midiLearnTable.setLearnCountdown(MidiLearnTable::kLearnCountdown);
        if (audioThread)
            learnSavePending = true;
        else
            midiLearnTable.save();
    }

    int32_t target = midiLearnTable.getAssignment(slot);
    float e = v;
    // An unassigned slot in this range drives a macro over its full range; an assignment of its
    // own takes precedence, and the list factor then applies.
    if (slot >= 14 && slot <= 17 && target == MidiLearnTable::kNone)
        target = kMacro1Index + (slot - 14);
    else if (target >= 0)
        e = v * controllerListFactor(target);

    const bool attached = editorAttached;
    if (target >= 0) {
        if (target >= kParameterCount)
            return; // a host adapter's own identifier: that adapter routes it
        // Goes through the queue even on the processing thread, so it keeps its place among other
        // waiting edits and is subject to the same rule about pending loads.
        fromUI.post(FromUI{FromUI::SetParameter, target, e});
        if (attached) {
            toUI.post(ToUI{ToUI::ParameterChanged, target, e});
            toUI.post(ToUI{ToUI::ControllerMoved, target, e});
        }
        return;
    }
    // Value 0 is the button's release and must not step a second time. For selection by value, 0
    // is a valid preset number and passes.
    const bool step = (target == MidiLearnTable::kNextPreset || target == MidiLearnTable::kPreviousPreset) && v > 0.0f;
    if (!step && target != MidiLearnTable::kSelectPreset)
        return;
    if (attached) {
        // One field carries both cases: negative codes mean next or previous, numbers from 0 on
        // name the preset.
        toUI.post(ToUI{ToUI::MidiPresetSwitch, step ? target : value, 0.0f});
        return;
    }
    // Target and value are packed into one atomic so they cannot be read apart. The target is
    // negative here, so its negation fills the upper half with a nonzero number and 0 can mean
    // that nothing waits. A later switch replaces one not yet taken.
    if (audioThread) {
        // Loading a preset reads files and the database: never on the audio thread.
        pendingPresetSwitch.store(static_cast<uint64_t>(-target) << 32 | static_cast<uint32_t>(value),
                                  std::memory_order_release);
        return;
    }
    switchPresetByController(target, value);
}

void PluginBase::requestPresetSwitch(int32_t mode, int32_t index, bool fromController, bool historyFlag) {
    if (editorAttached) {
        int32_t code = 0;
        switch (mode) {
        case SwitchPresetEvent::SelectIndex:
            // Negative numbers would read as next and previous on the other side.
            if (index < 0)
                return;
            code = index;
            break;
        case SwitchPresetEvent::Next:
            code = MidiLearnTable::kNextPreset;
            break;
        case SwitchPresetEvent::Previous:
            code = MidiLearnTable::kPreviousPreset;
            break;
        default:
            return;
        }
        // A controller is the default and needs no bit; the flag marks the other case. The bits
        // travel in the message's float field.
        const int32_t flags = (fromController ? 0 : ToUI::kSwitchNotFromController) |
                              (historyFlag ? ToUI::kSwitchHistoryFlag : 0);
        toUI.post(ToUI{ToUI::MidiPresetSwitch, code, static_cast<float>(flags)});
        return;
    }
    SwitchPresetEvent event(mode, index, fromController, historyFlag, false);
    eventBus.post(&event);
}

// The counterpart without an editor: the target is turned into an event for the bus. A step has no
// preset number, so -1 stands in its place.
void PluginBase::switchPresetByController(int32_t target, int value) {
    if (target == MidiLearnTable::kSelectPreset) {
        SwitchPresetEvent event(SwitchPresetEvent::SelectIndex, value, true, false, false);
        eventBus.post(&event);
    } else {
        SwitchPresetEvent event(target == MidiLearnTable::kNextPreset ? SwitchPresetEvent::Next
                                                                       : SwitchPresetEvent::Previous,
                                -1, true, false, false);
        eventBus.post(&event);
    }
}

void PluginBase::runDeferredWork() {
    // The flag is cleared before saving, so an assignment learned during the save sets it again
    // and is written on the next call.
    if (learnSavePending.exchange(false))
        midiLearnTable.save();
    // Unpacks what onMidiController stored: the upper half is the negated target, the lower half
    // the controller value.
    const uint64_t sw = pendingPresetSwitch.exchange(0, std::memory_order_acq_rel);
    if (sw != 0)
        switchPresetByController(-static_cast<int32_t>(sw >> 32), static_cast<int>(sw & 0xFFFFFFFFu));
    if (presetManagerModel != nullptr)
        presetManagerModel->runPendingSwitch();
    // Frees tables whose two drains have passed since they were replaced; otherwise they would
    // wait for the next tuning change.
    collectRetiredTuning();
}

} // namespace orvik
