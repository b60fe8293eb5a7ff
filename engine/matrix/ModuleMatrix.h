#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/common/EngineLimits.h"
#include "engine/matrix/ModulationCodes.h"

namespace orvik {

class BufferPool;

// Routes the 32 modulation sources to the 229 destinations. Modules ask it for
// the modulated value of one of their global parameters, per block or per sample
// and per voice; the engine publishes the sources' per-voice buffers every block
// and rebuilds the routing after matrix parameter changes.
//
// All queries and the rebuild run on the processing thread. Slot fields may be
// written from the host's parameter thread: single 32-bit stores, read only by the
// next rebuild.
class ModuleMatrix {
public:
    static constexpr int kSlotCount = 32;
    static constexpr int kUserSlotCount = 15;
    static constexpr int kFirstFixedSlot = 15;      // slots 15-18 envelopes 1-4, 19-22 LFOs 1-4
    static constexpr int kMaxEntriesPerDestination = 31;
    static constexpr int kMaxViaPerEntry = 32;

    struct Slot {
        int32_t source1 = -1; // code - 1, -1 = off
        int32_t source2 = -1;
        int32_t destination[4] = {0, 0, 0, 0}; // code 0-229
        float amount[4] = {0, 0, 0, 0};        // 0-1, 0.5 = none
        float velocity[4] = {0, 0, 0, 0};      // -1..1, 0 = no velocity scaling
    };

    ModuleMatrix();
    ModuleMatrix(const ModuleMatrix&) = delete;
    ModuleMatrix& operator=(const ModuleMatrix&) = delete;

    // Rebuilds all routing from the 32 slots.
    void rebuild();

    // Fixed slots 15-22: field 0 destination 1, 1 amount 1, 2 velocity 1 (2v - 1),
    // 3-5 the same for the second target. Another slot is ignored.
    void setFixedSlotField(int slot, int field, float v);
    // User slots 0-14 from their ten parameters: field 0/1 sources, 2/4/6/8 amounts,
    // 3/5/7/9 targets.
    void setUserSlotField(int slot, int field, float v);
    const Slot& slot(int i) const { return slots_[static_cast<size_t>(i)]; }

    // Takes the two work buffers of every destination from the pool (prepare).
    // False when the pool ran out.
    bool prepare(BufferPool& pool, int maxBlockSize);

    // Source publishing (engine, every block): code 1-32, a table of 17 per-voice
    // buffers (null = not published).
    void setSource(int code, const float* const* table);
    void clearSources();
    const float* const* source(int code) const;
    void setVelocityTables(const float* const* velocity, const float* const* inverseVelocity);

    // 0 not routed, 1 routed to a per-voice destination, 2 also needed by the mono voice.
    int usage(int code) const { return code >= 1 && code <= kModSourceCount ? usage_[code - 1] : 0; }
    // True when the destination of global parameter g has routing.
    bool isRouted(int g) const;
    // Destination index (code - 1) and amount-curve type of global parameter g.
    int destinationOf(int g) const { return g >= 0 && g < kParameterCount ? paramDestination_[g] : 0; }

    // Queries for global parameter g, voice v 0-16, block length n. Each returns the
    // base when g is outside 0-724, the destination has no routing or a routed
    // source is not published.
    float modulatedValue(int g, float base, int n, int v) const;    // clamped 0..1, source mean of first and last
    float modulatedValueMax(int g, float base, int n, int v) const; // source the larger of first and last
    // Per sample: the destination's sum buffer clamped to 0..1, or base when unrouted.
    const float* modulateBuffer(int g, const float* base, int n, int v);
    const float* modulateBufferUnclamped(int g, const float* base, int n, int v);

    // Amount curves: types 0-2 read a 32-point curve, 3 is a, 4 is 2a, 5 is 4a (a in -1..1).
    static float curveValue(int type, float amount);

private:
    struct Via {
        float amount = 0.0f; // -1..1
        float velocity = 0.0f;
        int32_t source1 = -1;
        int32_t source2 = -1;
    };
    struct Entry {
        int32_t source = -1;
        float amount = 0.0f; // -1..1
        float velocity = 0.0f;
        int32_t viaCount = 0;
        Via via[kMaxViaPerEntry];
    };
    struct Destination {
        int32_t used = 0;
        int32_t count = 0;
        int16_t entries[kMaxEntriesPerDestination] = {};
        int32_t lastLength = 0;
        float* entryBuffer = nullptr;
        float* sumBuffer = nullptr;
    };
    // At most 32 slots x 4 targets x 2 sources routings exist at once.
    static constexpr int kEntryPoolSize = kSlotCount * 4 * 2;

    void setParamMap();
    void addEntry(int destination, int source, float amount, float velocity);
    void resolveVias();
    float blockValue(int g, float base, int n, int v, bool useMax) const;
    const float* bufferValue(int g, const float* base, int n, int v, bool clamp);
    float velocityFactor(float w, int v, int i) const;
    // Buffer of voice v of source index (code - 1), null when not published.
    const float* sourceBuffer(int source, int v) const;

    std::array<Slot, kSlotCount> slots_;
    std::array<Destination, kModDestinationCount> destinations_;
    std::array<Entry, kEntryPoolSize> entries_;
    int entryCount_ = 0;
    int capacity_ = 0; // samples the work buffers hold
    std::array<int32_t, kModSourceCount> usage_{};
    std::array<const float* const*, kModSourceCount> sources_{};
    const float* const* velocity_ = nullptr;
    const float* const* inverseVelocity_ = nullptr;
    std::array<int16_t, kParameterCount> paramDestination_{};
    std::array<int8_t, kParameterCount> paramCurve_{};
};

} // namespace orvik
