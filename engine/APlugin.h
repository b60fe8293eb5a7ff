#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/NoteList.h"
#include "engine/ModuleFactory.h"
#include "engine/ParamBinding.h"
#include "engine/common/BufferPool.h"
#include "engine/common/EngineContext.h"
#include "engine/common/ModuleIds.h"
#include "engine/common/ModuleInterfaces.h"
#include "engine/common/PitchTables.h"

namespace orvik {

class ModuleMatrix;
class ModuleExtControl;
class ModulePerfomance;

// The synthesis engine of one plug-in instance: owns the 27 modules, the
// modulation matrix, the parameter bindings, the buffer pool and the shared
// context, the held and sustained notes, the silence tail, the effect-chain order
// and the output meters.
//
// Threads: everything runs on the host's processing thread, except construction
// and prepare (activating thread, outside any block) and setParameter, which may
// also come from the host's parameter thread; the values it writes are single
// 32-bit stores read by the audio code at the next use.
class APlugin {
public:
    APlugin();
    // With other module create functions (tests).
    explicit APlugin(const ModuleCreators& creators);
    virtual ~APlugin();
    APlugin(const APlugin&) = delete;
    APlugin& operator=(const APlugin&) = delete;

    // The largest block to render (the core rounds it up to a multiple of 16);
    // values above 8192 are treated as 8192.
    void setBlockSize(int maxSamples);
    // A rate that is not positive and finite is ignored.
    void setSampleRate(float rate);
    // Clocks follow the last positive, finite tempo; other values are ignored.
    void setTempo(float bpm);
    void setEventPosition(float quarterNotes);
    void setParameter(int index, float value);
    void noteOn(int sampleOffset, int note, int velocity);
    void noteOff(int sampleOffset, int note);
    void midiController(int code, float value, int sampleOffset, float bipolar);
    void resetSound();
    void clearArpBuffer();
    void resetVoiceEventQueues();
    // Renders n samples into outputs[0] (left) and outputs[1] (right); writes
    // exactly n samples of each. An unprepared engine writes silence.
    void processBlock(float** outputs, int n);

    // Display capture.
    int arpStepPosition() const;
    int isModSourceRouted(int i) const;
    int stepper1Position() const;
    int stepper2Position() const;
    float outputLevelLeft() const { return meterLeft_; }
    float outputLevelRight() const { return meterRight_; }

    ModuleMatrix& matrix() { return *matrix_; }
    // The note handling, for the core's microtuning (null while not built).
    NoteModule* midi() const { return midi_; }
    Module* module(int id) const;
    const ParamBinding& binding(int index) const { return bindings_[static_cast<size_t>(index)]; }
    const EngineContext& context() const { return context_; }
    const BufferPool& pool() const { return pool_; }
    const PitchTables& pitchTables() const { return pitch_; }
    bool isPrepared() const { return preparedBlockSize_ > 0; }
    int preparedBlockSize() const { return preparedBlockSize_; }
    float velocityAmount() const { return velocityAmount_; }
    int pendingVoiceMode() const { return pendingVoiceMode_; }
    int matrixRebuildCountdown() const { return matrixRebuildCountdown_; }
    int resetVoicesPending() const { return resetVoicesPending_; }
    int allSoundOffCountdown() const { return allSoundOffCountdown_; }
    int tailCounter() const { return tailCounter_; }
    bool phaserFirst() const { return phaserFirst_; }
    bool reverbEarly() const { return reverbEarly_; }
    const NoteList& heldNotes() const { return heldNotes_; }
    const NoteList& sustainedNotes() const { return sustainedNotes_; }

    // Bytes of the buffer pool for a block size and rate.
    static uint32_t poolBytes(int blockSize, float sampleRate);
    // The aftertouch response curve (0-1 in, 0-1 out).
    static float aftertouchCurve(float value);

private:
    void createModules(const ModuleCreators& creators);
    void bindParameters();
    void prepare();
    void publishSources();
    void publishNoteSources();
    void publishControllerSources();
    void renderBlock(float* left, float* right, int n);
    void clearVoices(int offset);
    void releaseNote(int offset, int note);
    // The gap since the previous note start, at a note starting sampleOffset into the block.
    void noteTiming(int sampleOffset);
    void applyGlide(int n);
    void sumVoices(float* left, float* right, int n);
    void runEffects(float* left, float* right, int n);
    void updateMeter(float& meter, const float* buffer, int n) const;
    void dispatch(int index, float value);
    bool voiceActive(int v) const;
    // Runs a source module at a usage level (not at all at 0) and publishes its output.
    void runSource(ModulePoly* module, int code, int level, int n);
    // The voices summed this block: in a poly mode voices 0-15 whose amplitude
    // envelope is active, in a mono mode the mono voice when active.
    template <class F>
    void forEachSoundingVoice(F&& f) const {
        if (isPolyMode(pool_.voiceMode)) {
            for (int v = 0; v < kPolyVoiceCount; ++v)
                if (voiceActive(v))
                    f(v);
        } else if (voiceActive(kMonoVoice)) {
            f(kMonoVoice);
        }
    }
    bool arpOn() const;
    int usage(int code) const;

    int maxBlockSize_ = -1;
    float sampleRate_ = -1.0f;
    PitchTables pitch_{PitchTables::Unbuilt{}}; // built for the rate by setSampleRate
    EngineContext context_;
    BufferPool pool_;
    std::unique_ptr<ModuleMatrix> matrix_;
    std::array<ParamBinding, kParameterCount> bindings_;
    std::array<std::unique_ptr<Module>, kModuleCount> modules_;

    // Typed views of modules_ (null while a module is not built).
    NoteModule* midi_ = nullptr;
    std::array<EnvelopeModule*, 4> envelopes_{};
    std::array<ModulePoly*, 4> lfos_{};
    std::array<ModulePoly*, 4> oscillators_{};
    MixerModule* mixer_ = nullptr;
    FilterModule* filter_ = nullptr;
    std::array<EffectModule*, 7> effects_{}; // by id - kModFxShaper
    ModulePerfomance* perfomance_ = nullptr;
    ModuleExtControl* extControl_ = nullptr;
    std::array<StepperModule*, 2> steppers_{};
    ArpModule* arp_ = nullptr;

    int tailCounter_ = 0;
    bool outputSilent_ = false;
    bool phaserFirst_ = false;  // written by setParameter (any thread), read by the block
    bool reverbEarly_ = false;  // likewise
    float velocityAmount_ = 0.0f; // likewise
    float meterLeft_ = 0.0f;    // written by the block, read by the display capture
    float meterRight_ = 0.0f;
    int sustainHeld_ = 0;
    NoteList sustainedNotes_;
    NoteList heldNotes_;
    int pendingVoiceMode_ = 0;       // written by setParameter (any thread), read by the block: a single store
    int matrixRebuildCountdown_ = 0; // armed by setParameter (any thread), counted down by the block
    int resetVoicesPending_ = 0;
    int allSoundOffCountdown_ = 0;
    int preparedBlockSize_ = 0;
    int preparedSampleRate_ = 0;

    NoteOutputs noteOutputs_; // the note handling's tables as last published

    // Scratch taken from the pool at prepare.
    float* zeroBuffer_ = nullptr;   // stands in for a module output that does not exist
    float* glideBuffer_ = nullptr;  // base of the glide's per-sample modulation
    // kMaxBlockSize zeros: the restart input of the step sequencers without an arpeggiator.
    std::unique_ptr<int32_t[]> noRestarts_;
    std::array<float*, 2 * kVoiceCount> zeroPairs_{};
    std::array<float*, kVoiceCount> zeroTable_{};
};

} // namespace orvik
