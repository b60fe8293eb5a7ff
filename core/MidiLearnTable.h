#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

namespace orvik {

// Which MIDI controller drives which parameter. Slots 0-127 are controller numbers,
// 128 channel aftertouch, 129 pitch bend (130 and 131 exist but are unused). A
// target is a parameter index 0-724, or one of the preset-stepping targets below,
// or -1 for none; the VST 3 adapter also stores two identifiers of its own above 724.
// The table is shared by every instance through "midi_learn.tbl" (132 little-endian
// int32, nothing else): the last writer wins, a running instance does not re-read it.
//
// The editor arms learning and sets the target on the GUI thread while the thread
// that delivers controllers captures and reads them: every member that both touch
// is atomic, so each read sees a whole value.
class MidiLearnTable {
public:
    static constexpr int kSlotCount = 132;
    static constexpr int kFileSize = kSlotCount * 4;
    static constexpr int32_t kNone = -1;
    static constexpr int32_t kNextPreset = -11;
    static constexpr int32_t kPreviousPreset = -12;
    static constexpr int32_t kSelectPreset = -13;
    static constexpr int32_t kLastParameter = 724;
    // Blocks a learned controller keeps the learn display busy for (see learnCountdown).
    static constexpr int32_t kLearnCountdown = 8;

    MidiLearnTable();
    virtual ~MidiLearnTable();
    MidiLearnTable(const MidiLearnTable&) = delete;
    MidiLearnTable& operator=(const MidiLearnTable&) = delete;

    void startLearn() { learning = true; }
    void cancelLearn() {
        learning = false;
        pendingTarget = kNone;
    }
    bool isLearning() const { return learning; }
    // The capture's side of learning: disarms and reports whether learning was armed,
    // so that two controllers arriving together capture only once.
    bool takeLearning() { return learning.exchange(false); }
    // The pending target, leaving none pending.
    int32_t takeLearnTarget() { return pendingTarget.exchange(kNone); }
    // Sets the target the next captured controller gets, unless the table is locked
    // and force is false.
    void setLearnTarget(int32_t target, bool force = false);
    int32_t getLearnTarget() const { return pendingTarget; }
    // Slots outside 0-131 read as -1 and are not written.
    int32_t getAssignment(int slot) const;
    void setAssignment(int slot, int32_t target);
    // Every assignment -1, then each default whose slot is 0-131.
    void resetToDefaults();
    // Keeps a copy of the map and writes its entries for slots 0-131 into the table;
    // other assignments stay.
    void setDefaultAssignments(const std::map<int32_t, int32_t>& defaults);
    const std::map<int32_t, int32_t>& getDefaultAssignments() const { return defaultAssignments; }
    // Learning off, nothing pending, the defaults, then save.
    void resetAll();
    // Writes the 528-byte file, replacing it whole (temporary file, then rename); a
    // failure is not reported (the table stays in memory). Never on the audio thread.
    void save() const;
    // Reads the file: when it can be read, the defaults come back first and the file's
    // whole entries (at most 132, a trailing partial entry ignored) are copied over
    // them from slot 0, an entry that is no valid target becoming -1; learning stops.
    // False when the file cannot be read (the table is unchanged).
    bool load();
    // -1, a parameter index 0-724, a preset-stepping target, or a target of the
    // host adapter's default map.
    bool isValidTarget(int32_t target) const;

    void setLocked(bool on) { locked = on; }
    bool isLocked() const { return locked; }
    int32_t getLearnCountdown() const { return learnCountdown; }
    void setLearnCountdown(int32_t blocks) { learnCountdown = blocks; }
    // Counts the learn display down once per processed block while it runs.
    void tickLearnCountdown() {
        int32_t v = learnCountdown.load(std::memory_order_relaxed);
        while (v > 0 && !learnCountdown.compare_exchange_weak(v, v - 1, std::memory_order_relaxed)) {
        }
    }

    const std::string& getPath() const { return path; }

private:
    std::atomic<bool> learning{false};                // GUI arms, capture thread disarms
    std::atomic<int32_t> assignments[kSlotCount];     // GUI and capture thread
    std::atomic<int32_t> pendingTarget{kNone};        // GUI sets, capture thread takes
    std::string path;
    std::map<int32_t, int32_t> defaultAssignments;    // host adapter, at initialisation
    std::atomic<bool> locked{false};                  // GUI thread
    std::atomic<int32_t> learnCountdown{0};           // GUI/capture set, processing thread counts down
};

} // namespace orvik
