#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "core/Mutex.h"
#include "engine/common/SampleClock.h"
#include "engine/common/VoiceTables.h"

namespace orvik {

// The allocator of every audio buffer of one engine: one heap block obtained when
// the engine is prepared, handed out first-fit, never freed piecewise; a new block
// size or sample rate replaces all buffers at once (reset). It also carries the
// engine-wide values that modules read.
//
// Layout of an allocation (kept exact): the returned address is preceded by a
// 16-byte header; the 64-bit total taken (gap + bytes) sits 16 bytes before it and
// one byte holding gap - 16 sits 8 bytes before it. A free node lives inside the
// free space it describes.
//
// The block comes from the system zeroed and takes memory only as its pages are
// written. Block-length buffers are zeroed when handed out, so the audio thread
// finds them in memory; a long buffer (a delay line) handed out from memory never
// written before is left as it is, already zero, and its pages are taken up as
// its effect first writes them.
class BufferPool : public Mutex {
public:
    struct FreeNode {
        uint64_t size;
        FreeNode* next;
    };
    struct Entry {
        uint64_t size = 0;
        std::string name;
        bool inUse = false;
    };

    BufferPool() = default;
    ~BufferPool() override;
    BufferPool(const BufferPool&) = delete;
    BufferPool& operator=(const BufferPool&) = delete;

    // Replaces the block by a new one of `bytes`; false when the heap refuses, which
    // leaves the old block (and the buffers in it) as it was.
    bool allocateBlock(uint64_t bytes);
    // First fit; does not lock. Null when no free node can hold the request.
    void* allocate(uint64_t bytes, uint64_t alignment);
    // Buffers from this many bytes up are left to take memory as they are first written.
    static constexpr uint64_t kLazyBytes = 16384;

    // count floats plus 4 of slack (16 bytes), 16-aligned, zeroed, recorded under name.
    // Null when the pool has no room (a sizing fault; callers must then not render).
    float* allocateNamed(uint32_t count, const char* name);
    void reset();
    void clear();

    bool prepared() const { return block != nullptr; }
    const std::map<uintptr_t, Entry>& registry() const { return registry_; }

    // Allocator (prepare thread).
    uint8_t* block = nullptr;
    uint64_t blockBytes = 0;
    uint64_t peakBytes = 0;
    uint64_t bytesInUse = 0;
    FreeNode* freeList = nullptr;
    uint32_t allocationFailures = 0; // named requests refused since the last reset
    uint64_t writtenBytes = 0;       // the block's bytes from here on were never written (read as zero)

    // Engine-wide values; written by the engine or the MIDI module on the
    // processing thread, read by modules in the same thread.
    int32_t firstBlock = 1;            // 1 until the first fully processed block ends
    float lastPositiveTempo = 120.0f;  // last host tempo > 0 (the silence tail's bar length)
    VoiceSampleRecord* const* voiceSampleRecords = nullptr;
    const int32_t* const* voiceBlockEvents = nullptr; // per voice, this block: 0 = no record carries an event; null: unknown
    float* const* keyTable = nullptr;
    int32_t* const* eventFlagTable = nullptr;
    AmpEnvelopeTables amp;             // envelope 1's tables, outputs and startedFromSilence included
    float noteGap = 0.0f;              // seconds between the last two note starts
    float lastNoteTime = 0.0f;         // the engine's clock in seconds at the last note start
    SampleClock clock;                 // the engine's time; advanced after each rendered block
    int32_t voiceMode = 0;             // 0-5 as last set on the MIDI module; > 3 is poly
    int32_t polyphony = 1;             // 1-16
    int32_t clickRemoval = 0;          // parameter 722; envelope 1 reads it
    float preparedSampleRate = -1.0f;  // copies prepare checks
    int32_t preparedBlockSize = 0;

private:
    void releaseBlock();

    // Named allocation and the registry are guarded by the pool's own lock (Mutex).
    std::map<uintptr_t, Entry> registry_;
};

// Holds the pool's lock for a scope (component buffer allocation takes it around
// each allocation).
class BufferPoolLock {
public:
    explicit BufferPoolLock(BufferPool& pool) : pool_(pool) { pool_.lock(); }
    ~BufferPoolLock() { pool_.unlock(); }
    BufferPoolLock(const BufferPoolLock&) = delete;
    BufferPoolLock& operator=(const BufferPoolLock&) = delete;

private:
    BufferPool& pool_;
};

} // namespace orvik
