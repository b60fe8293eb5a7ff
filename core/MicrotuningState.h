#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvik {

// One pitch of a scale above its tonic: cents (type 0) or a ratio (type 1).
struct MicrotuningStep {
    int32_t type = 0;
    int32_t numerator = 0;
    int32_t denominator = 0;
    double cents = 0.0;
};

// The semitone offset of every degree of a scale: entry 0 = 0, entry k = step k, so
// entry steps() is the period. Never changed after construction: the engine's tuning
// unit reads it in place on the processing thread while a newer table may be built.
class TuningTable {
public:
    explicit TuningTable(const std::vector<MicrotuningStep>& steps);
    TuningTable(const TuningTable&) = delete;
    TuningTable& operator=(const TuningTable&) = delete;

    int steps() const { return steps_; }
    const float* data() const { return offsets_.get(); }

private:
    int steps_ = 0;
    std::unique_ptr<float[]> offsets_;
};

// The instance's microtuning: the scale's steps, the selected file, the reference
// note, the A4 choice (0-7 for 432 ... 446 Hz, 4 = 440 Hz) and the semitone offset
// of every degree, which the engine's tuning unit reads in place.
//
// Written on the GUI thread (tuning panel) and by a host state restore; the
// processing thread reads a table only after the core handed it over. A replaced
// table is therefore kept (retired) until the core takes it and frees it once no
// engine can still hold it.
class MicrotuningState {
public:
    // The most steps a scale may have.
    static constexpr std::size_t kMaxSteps = 65536;

    MicrotuningState();
    virtual ~MicrotuningState();
    MicrotuningState(const MicrotuningState&) = delete;
    MicrotuningState& operator=(const MicrotuningState&) = delete;

    // A step with a finite pitch: cents that are a number, a ratio of two positive
    // integers.
    static bool isValidStep(const MicrotuningStep& step);

    // Copies the steps and builds a new table (entry 0 = 0, entry k = step k in
    // semitones); a step without a finite value gets 0.
    void setSteps(const std::vector<MicrotuningStep>& steps);
    // The state as indented JSON: "microtuning", "selected_file", "ref_note", "a4_freq".
    std::string toJson() const;
    // Reads what toJson writes; a text that does not parse reads as an empty object.
    // A missing or null "ref_note" / "a4_freq" gives 69 / 4. A scale of more than
    // 65536 steps or with a step of no finite pitch is refused whole: the steps and
    // the selected file stay as they were. Always true.
    bool fromJson(const std::string& text);

    const std::vector<MicrotuningStep>& getSteps() const { return steps; }
    int stepCount() const { return static_cast<int>(steps.size()); }
    const float* getTable() const { return table->data(); }
    const TuningTable* getTuningTable() const { return table.get(); }
    // Hands over the tables replaced by setSteps (the caller frees them when no
    // engine can read them any more).
    std::vector<std::unique_ptr<const TuningTable>> takeRetiredTables();
    // Frees tables replaced by setSteps; call only when no engine can read them.
    void releaseRetiredTables() { retired.clear(); }

    std::vector<MicrotuningStep> steps;
    std::string selectedFile;
    int32_t refNote = 69;
    int32_t a4Freq = 4;

private:
    std::unique_ptr<const TuningTable> table;
    std::vector<std::unique_ptr<const TuningTable>> retired;
};

} // namespace orvik
