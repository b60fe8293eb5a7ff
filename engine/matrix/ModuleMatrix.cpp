/*
 * Turns the source, amount and target settings of 32 slots into a list of routings per destination
 * and applies these to parameter values per voice. The setters only change slots; rebuild() then
 * creates the entries, and resolveVias() attaches the routings that modulate another routing's
 * amount. Queries find a parameter's destination and curve in the tables filled by setParamMap()
 * and sum its entries over the published source buffers. Block queries return one number. Buffer
 * queries need prepare() and return the destination's own sum buffer, which the next query for
 * that destination overwrites, whatever the voice.
 */
#include "engine/matrix/ModuleMatrix.h"

#include <algorithm>
#include <cstring>

#include "engine/common/BufferPool.h"
#include "engine/common/ParamDecode.h"
#include "engine/common/Simd4.h"

namespace orvik {

namespace {

// Each row holds 32 points in even steps of 2/31 over -1..1, mirrored around the middle. Rows 1
// and 2 have 0 at both middle points, so amounts between -1/31 and 1/31 give no modulation; row 0
// crosses zero between its middle points.
constexpr float kCurves[3][32] = {
    {-1.0f, -0.7295f, -0.5818f, -0.4781f, -0.3976f, -0.3332f, -0.2802f, -0.2351f, -0.1961f, -0.1619f, -0.1314f,
     -0.1039f, -0.0787f, -0.0551f, -0.0326f, -0.0108f, 0.0108f, 0.0326f, 0.0551f, 0.0787f, 0.1039f, 0.1314f,
     0.1619f, 0.1961f, 0.2351f, 0.2802f, 0.3332f, 0.3976f, 0.4781f, 0.5818f, 0.7295f, 1.0f},
    {-1.0f, -0.8435f, -0.6838f, -0.5229f, -0.3663f, -0.2278f, -0.1258f, -0.0648f, -0.0329f, -0.0168f, -0.0088f,
     -0.0049f, -0.003f, -0.0019f, -0.001f, 0.0f, 0.0f, 0.001f, 0.0019f, 0.003f, 0.0049f, 0.0088f, 0.0168f,
     0.0329f, 0.0648f, 0.1258f, 0.2278f, 0.3663f, 0.5229f, 0.6838f, 0.8435f, 1.0f},
    {-1.0f, -0.8755f, -0.7768f, -0.6907f, -0.6128f, -0.5407f, -0.4732f, -0.4096f, -0.3493f, -0.2919f, -0.2372f,
     -0.1851f, -0.1353f, -0.0879f, -0.0427f, 0.0f, 0.0f, 0.0427f, 0.0879f, 0.1353f, 0.1851f, 0.2372f, 0.2919f,
     0.3493f, 0.4096f, 0.4732f, 0.5407f, 0.6128f, 0.6907f, 0.7768f, 0.8755f, 1.0f},
};

// Destination codes that are only targets of via routings (the amounts of slots
// and of the envelopes' and LFOs' fixed slots).
bool isViaTarget(int d) {
    if (d >= kDestSlotAmountFirst && d <= kDestSlotAmountLast)
        return true;
    // The amounts of the fixed slots come in pairs: at offsets 6 and 7 of each eight-code envelope
    // block (50 + 6 = 56) and at offsets 5 and 6 of each seven-code LFO block (82 + 5 = 87).
    switch (d) {
    case 56: case 57: case 64: case 65: case 72: case 73: case 80: case 81:
    case 87: case 88: case 94: case 95: case 101: case 102: case 108: case 109:
        return true;
    default:
        return false;
    }
}

// Separates the LFO amounts from the other via targets, because resolveVias() gives their sources
// usage level 2 instead of 1.
bool isLfoAmountTarget(int d) {
    return d == 87 || d == 88 || d == 94 || d == 95 || d == 101 || d == 102 || d == 108 || d == 109;
}

// An item above 229 becomes 0 (off), so a stored code cannot point past the destination arrays.
int decodeDestination(float v) {
    const int item = decodeItem1000(v);
    return item <= kModDestinationCount ? item : 0;
}

} // namespace

// The fixed slots get their first source here as code - 1 (Env1 is code 5, stored as 4), and the
// field setter for them has no source field. Their targets start at 0, so the first rebuild
// creates no entries.
ModuleMatrix::ModuleMatrix() {
    for (int k = 0; k < 8; ++k)
        slots_[static_cast<size_t>(kFirstFixedSlot + k)].source1 = 4 + k; // Env1-Env4, LFO1-LFO4
    setParamMap();
    rebuild();
}

void ModuleMatrix::setParamMap() {
    paramDestination_.fill(0);
    paramCurve_.fill(0);
    // Stores the destination as an index (code - 1), ready for destinations_. Without a type the
    // parameter uses curve 0.
    auto map = [this](int g, int code, int type = 0) {
        paramDestination_[static_cast<size_t>(g)] = static_cast<int16_t>(code - 1);
        paramCurve_[static_cast<size_t>(g)] = static_cast<int8_t>(type);
    };
    map(5, kDestGlide);
    map(7, 144);
    map(9, 145);
    for (int k = 0; k < 9; ++k)
        map(12 + k, 146 + k); // equalizer frequencies, Qs and levels
    for (int k = 0; k < 4; ++k)
        map(21 + k, kDestOscAmp1 + k);
    for (int o = 0; o < 4; ++o) {
        // Oscillator parameters repeat every 19 and their destinations every 10. For the second
        // oscillator b = 44 and d = 15, so parameter 48 (ctrlA) maps to code 16, Osc2_CtrlA.
        const int b = 25 + o * 19;
        const int d = kDestOscFirst + o * 10;
        map(b + 2, d + 0, 1);  // note: pitch curve
        map(b + 4, d + 1);     // ctrlA
        map(b + 5, d + 2, 3);  // ctrlB
        map(b + 6, d + 3);     // phase
        map(b + 8, d + 4, 4);  // wave-table mix
        map(b + 9, d + 5);     // unison detune
        map(b + 13, d + 6);    // unison density
        map(b + 10, d + 7);    // unison width
        map(b + 14, d + 8);    // pan
        map(b + 18, d + 9);    // filter input
        // The wave codes 224-227 lie outside the ten-code oscillator blocks, so they step by 1 per
        // oscillator.
        map(b + 7, 224 + o);   // wave
    }
    map(103, kDestCutoff1, 2);
    map(104, 46);
    map(107, 47, 2);
    map(108, 48);
    map(111, 49);
    // Only the first six of an envelope's eight codes are mapped; the last two are via targets and
    // belong to slot amounts, not to a parameter. The second envelope maps parameters 129-134 to
    // codes 58-63.
    for (int e = 0; e < 4; ++e)
        for (int k = 0; k < 6; ++k)
            map(113 + e * 16 + k, kDestEnvFirst + e * 8 + k);
    for (int l = 0; l < 4; ++l) {
        // The LFO parameter order differs from the code order, as with phase (b + 6) before morph
        // (b + 5), so each pair is written out. The two amount codes that end each block are left
        // out as via targets.
        const int b = 177 + l * 16;
        const int d = kDestLfoFirst + l * 7;
        map(b + 0, d + 0); // rate
        map(b + 2, d + 1); // symmetry
        map(b + 6, d + 2); // phase
        map(b + 5, d + 3); // morph
        map(b + 8, d + 4); // amplitude
    }
    // Pairs of global parameter and destination code. The codes run on from 110 to 143 while the
    // parameters skip and change order, so no formula replaces the tables.
    const int shaper[][2] = {{243, 110}, {244, 111}, {245, 112}, {246, 113}, {247, 114}, {248, 115}};
    const int phaser[][2] = {{251, 116}, {252, 117}, {253, 118}, {254, 119}, {255, 120}, {256, 121}};
    const int chorus[][2] = {{258, 122}, {260, 123}, {261, 124}, {262, 125},
                             {263, 126}, {264, 127}, {265, 128}, {266, 129}};
    const int delay[][2] = {{267, 130}, {268, 131}, {274, 132}, {277, 133},
                            {275, 134}, {276, 135}, {273, 136}, {278, 137}};
    const int reverb[][2] = {{281, 138}, {285, 139}, {283, 140}, {286, 141}, {284, 142}, {287, 143}};
    for (const auto& p : shaper) map(p[0], p[1]);
    for (const auto& p : phaser) map(p[0], p[1]);
    for (const auto& p : chorus) map(p[0], p[1]);
    for (const auto& p : delay) map(p[0], p[1]);
    for (const auto& p : reverb) map(p[0], p[1]);
    map(442 + 80, 222); // stp1_rate
    map(546 + 80, 223); // stp2_rate
    map(651, 215);      // arp_length: Gate
    map(653, 216);      // arp_swing
    for (int k = 0; k < 4; ++k)
        map(714 + k, kDestMod1 + k);
    map(723, 228);
    map(724, 229);
}

// Takes effect at the next rebuild(). Only target pairs 0 and 1 are reachable from here.
void ModuleMatrix::setFixedSlotField(int slot, int field, float v) {
    if (slot < 0 || slot >= kSlotCount)
        return;
    Slot& s = slots_[static_cast<size_t>(slot)];
    // std::clamp lets a NaN through, so finiteOrZero has to run first.
    const float value = std::clamp(finiteOrZero(v), 0.0f, 1.0f); // a parameter value 0-1
    switch (field) {
    case 0: s.destination[0] = decodeDestination(value); break;
    case 1: s.amount[0] = value; break;
    // Maps 0-1 to -1..1, so 0.5 means no velocity scaling and 0.75 gives 0.5. The amount stays 0-1
    // in the slot and gets the same mapping in addEntry() or resolveVias().
    case 2: s.velocity[0] = 2.0f * value - 1.0f; break;
    case 3: s.destination[1] = decodeDestination(value); break;
    case 4: s.amount[1] = value; break;
    case 5: s.velocity[1] = 2.0f * value - 1.0f; break;
    default: break;
    }
}

void ModuleMatrix::setUserSlotField(int slot, int field, float v) {
    if (slot < 0 || slot >= kUserSlotCount)
        return;
    Slot& s = slots_[static_cast<size_t>(slot)];
    const float value = std::clamp(finiteOrZero(v), 0.0f, 1.0f); // a parameter value 0-1
    switch (field) {
    case 0:
    case 1: {
        const int item = decodeItem1000(value);
        // Item 17 is stored as 16; item 0 or one above 32 becomes -1, which the rebuild treats as
        // off.
        const int source = (item <= kModSourceCount ? item : 0) - 1;
        (field == 0 ? s.source1 : s.source2) = source;
        break;
    }
    // Amounts and targets alternate, so fields 6 and 7 are both pair 2: (6 - 2) / 2 and (7 - 3) /
    // 2. Velocity has no field here and is left as it was.
    case 2: case 4: case 6: case 8:
        s.amount[(field - 2) / 2] = value;
        break;
    case 3: case 5: case 7: case 9:
        s.destination[(field - 3) / 2] = decodeDestination(value);
        break;
    default:
        break;
    }
}

// The loop goes on after a failed allocation, so no destination keeps a pointer from an earlier
// call. On failure capacity_ becomes 0, and each buffer query then returns its base.
bool ModuleMatrix::prepare(BufferPool& pool, int maxBlockSize) {
    bool ok = true;
    for (Destination& d : destinations_) {
        d.entryBuffer = pool.allocateNamed(static_cast<uint32_t>(maxBlockSize + 4), "mtrx out");
        d.sumBuffer = pool.allocateNamed(static_cast<uint32_t>(maxBlockSize + 4), "mtrx out");
        d.lastLength = 0;
        ok = ok && d.entryBuffer && d.sumBuffer;
    }
    capacity_ = ok ? maxBlockSize : 0;
    return ok;
}

// Only the pointer is kept, so the table and its buffers must outlive the queries that read them.
// Passing null withdraws the source.
void ModuleMatrix::setSource(int code, const float* const* table) {
    if (code >= 1 && code <= kModSourceCount)
        sources_[static_cast<size_t>(code - 1)] = table;
}

void ModuleMatrix::clearSources() { sources_.fill(nullptr); }

const float* const* ModuleMatrix::source(int code) const {
    return code >= 1 && code <= kModSourceCount ? sources_[static_cast<size_t>(code - 1)] : nullptr;
}

void ModuleMatrix::setVelocityTables(const float* const* velocity, const float* const* inverseVelocity) {
    velocity_ = velocity;
    inverseVelocity_ = inverseVelocity;
}

// Tells whether the last rebuild() made an entry, not whether its source is published; a query can
// still return the base when this is true.
bool ModuleMatrix::isRouted(int g) const {
    if (g < 0 || g >= kParameterCount)
        return false;
    return destinations_[static_cast<size_t>(paramDestination_[static_cast<size_t>(g)])].used != 0;
}

// Expects an amount in -1..1. With type 0 and 0.5, d is 23.25, so the result lies a quarter of the
// way from point 23 (0.1961) to point 24 (0.2351), about 0.2059.
float ModuleMatrix::curveValue(int type, float amount) {
    switch (type) {
    case 0: case 1: case 2: {
        const float d = (amount + 1.0f) * 15.5f;
        int k = static_cast<int>(d);
        k = std::clamp(k, 0, 31);
        // At an amount of 1, k is 31 and has no right neighbour; index 0 keeps the read inside the
        // row, and the fraction of 0 cancels it.
        const int next = k <= 30 ? k + 1 : 0;
        const float* t = kCurves[type];
        return t[k] + (t[next] - t[k]) * (d - static_cast<float>(k));
    }
    case 3: return amount;
    case 4: return 2.0f * amount;
    case 5: return 4.0f * amount;
    default: return 0.0f;
    }
}

void ModuleMatrix::addEntry(int destination, int source, float amount, float velocity) {
    if (destination < 0 || destination >= kModDestinationCount)
        return;
    Destination& d = destinations_[static_cast<size_t>(destination)];
    // A routing beyond the limit of its destination or of the pool is dropped without a signal.
    if (d.count >= kMaxEntriesPerDestination || entryCount_ >= kEntryPoolSize)
        return;
    Entry& e = entries_[static_cast<size_t>(entryCount_)];
    e.source = source;
    // Slot amounts are centred on 0.5: 0.5 becomes 0 and 0.75 becomes 0.5.
    e.amount = 2.0f * amount - 1.0f;
    e.velocity = velocity;
    // Pool entries are reused by each rebuild, so the count must be reset or old vias would apply
    // to the new routing.
    e.viaCount = 0;
    d.entries[d.count++] = static_cast<int16_t>(entryCount_++);
    d.used = 1;
}

// Starts from nothing each time, but keeps the work buffers. Direct routings come first because
// vias can only attach to entries that already exist.
void ModuleMatrix::rebuild() {
    for (Destination& d : destinations_) {
        d.used = 0;
        d.count = 0;
    }
    entryCount_ = 0;
    usage_.fill(0);
    for (const Slot& s : slots_) {
        if (s.source1 == -1 && s.source2 == -1)
            continue;
        for (int i = 0; i < 4; ++i) {
            const int d = s.destination[i];
            if (d <= 0 || d > kModDestinationCount || isViaTarget(d))
                continue;
            // Level 2 covers the LFO, effect, volume, equalizer, gate, swing, macro, glide and
            // stepper rate codes; oscillator, filter and envelope targets get level 1.
            const int level = (d >= 82 && d <= 154) || (d >= 215 && d <= 223) ? 2 : 1;
            // Each source gets its own entry with the same amount, so two sources in one slot add
            // up rather than multiply.
            for (int src : {s.source1, s.source2}) {
                if (src < 0 || src >= kModSourceCount)
                    continue;
                addEntry(d - 1, src, s.amount[i], s.velocity[i]);
                // The highest level wins, so a later level 1 routing cannot lower a source that
                // already needs level 2.
                usage_[static_cast<size_t>(src)] = std::max(usage_[static_cast<size_t>(src)], level);
            }
        }
    }
    resolveVias();
}

void ModuleMatrix::resolveVias() {
    for (const Slot& m : slots_) {
        if (m.source1 == -1 && m.source2 == -1)
            continue;
        for (int i = 0; i < 4; ++i) {
            const int d = m.destination[i];
            int f = -1;
            int j = 0;
            if (d >= kDestSlotAmountFirst && d <= kDestSlotAmountLast) {
                // Code 160 gives 5 / 4 = 1 and 5 % 4 = 1: the second amount of slot index 1, named
                // Slot2_Amount2.
                f = (d - kDestSlotAmountFirst) / 4;
                j = (d - kDestSlotAmountFirst) % 4;
            } else {
                // First amount code of each fixed slot, envelopes then LFOs. Code 65 is 64 + 1, so
                // it selects slot 16 and amount index 1.
                static constexpr int kFixedFirst[8] = {56, 64, 72, 80, 87, 94, 101, 108};
                for (int k = 0; k < 8; ++k)
                    if (d == kFixedFirst[k] || d == kFixedFirst[k] + 1) {
                        f = kFirstFixedSlot + k;
                        j = d - kFixedFirst[k];
                    }
            }
            if (f < 0)
                continue;
            const Slot& target = slots_[static_cast<size_t>(f)];
            const int t = target.destination[j];
            if (t >= 1 && t <= kModDestinationCount) {
                Destination& dest = destinations_[static_cast<size_t>(t - 1)];
                // If the target slot aims at an amount code itself, that destination has no
                // entries and nothing is attached, so vias do not chain.
                for (int k = 0; k < dest.count; ++k) {
                    Entry& e = entries_[static_cast<size_t>(dest.entries[k])];
                    // Entries do not record their slot, so they are found by destination and
                    // source.
                    if (e.source != target.source1 && e.source != target.source2)
                        continue;
                    if (e.viaCount >= kMaxViaPerEntry)
                        continue;
                    e.via[e.viaCount++] = Via{2.0f * m.amount[i] - 1.0f, m.velocity[i], m.source1, m.source2};
                }
            }
            const int level = isLfoAmountTarget(d) ? 2 : 1;
            for (int src : {m.source1, m.source2})
                if (src >= 0 && src < kModSourceCount)
                    usage_[static_cast<size_t>(src)] = std::max(usage_[static_cast<size_t>(src)], level);
        }
    }
}

// Returns null for an off source, an unpublished table or a voice without a buffer. The voice is
// not checked here; the callers have already limited it.
const float* ModuleMatrix::sourceBuffer(int source, int v) const {
    if (source < 0 || source >= kModSourceCount)
        return nullptr;
    const float* const* table = sources_[static_cast<size_t>(source)];
    return table ? table[v] : nullptr;
}

// Blends between 1 and the velocity buffer: w = 0.5 with velocity 0.4 gives 0.5 * 0.4 + 0.5 = 0.7.
// A negative w does the same with the inverse buffer and weight -w. Without a buffer the factor is
// 1, leaving the value unscaled.
float ModuleMatrix::velocityFactor(float w, int v, int i) const {
    if (w > 0.0f) {
        const float* vel = velocity_ ? velocity_[v] : nullptr;
        return vel ? w * vel[i] + (1.0f - w) : 1.0f;
    }
    const float* inv = inverseVelocity_ ? inverseVelocity_[v] : nullptr;
    return inv ? (w + 1.0f) - w * inv[i] : 1.0f;
}

// Needs at least two samples because vias and velocity are read at n - 2. It uses no work buffers,
// so it does not depend on prepare().
float ModuleMatrix::blockValue(int g, float base, int n, int v, bool useMax) const {
    if (g < 0 || g >= kParameterCount || v < 0 || v >= kVoiceCount || n < 2)
        return base;
    const Destination& d = destinations_[static_cast<size_t>(paramDestination_[static_cast<size_t>(g)])];
    if (!d.used)
        return base;
    const int type = paramCurve_[static_cast<size_t>(g)];
    float total = 0.0f;
    for (int k = 0; k < d.count; ++k) {
        const Entry& e = entries_[static_cast<size_t>(d.entries[k])];
        const float* const* table = sources_[static_cast<size_t>(e.source)];
        // An unpublished source drops the whole sum and gives the plain base, while a missing
        // buffer for this voice only skips that entry.
        if (!table)
            return base;
        const float* s = table[v];
        if (!s)
            continue;
        float value = curveValue(type, e.amount);
        for (int x = 0; x < e.viaCount; ++x) {
            const Via& via = e.via[x];
            const float h = curveValue(0, via.amount);
            for (int src : {via.source1, via.source2})
                if (const float* viaBuffer = sourceBuffer(src, v))
                    value += h * viaBuffer[n - 2];
            // A via's velocity scales everything collected so far, including the entry's own
            // amount and earlier vias, so the order of the vias matters.
            if (via.velocity != 0.0f)
                value *= velocityFactor(via.velocity, v, n - 2);
        }
        if (e.velocity != 0.0f)
            value *= velocityFactor(e.velocity, v, n - 2);
        // A source going from 0.2 to 0.6 counts as 0.4 by mean or 0.6 by maximum. With a curved
        // amount of 0.5, the mean adds 0.2 to the base.
        value *= useMax ? std::max(s[0], s[n - 1]) : (s[0] + s[n - 1]) * 0.5f;
        total += value;
    }
    return std::clamp(base + total, 0.0f, 1.0f);
}

float ModuleMatrix::modulatedValue(int g, float base, int n, int v) const {
    return blockValue(g, base, n, v, false);
}

float ModuleMatrix::modulatedValueMax(int g, float base, int n, int v) const {
    return blockValue(g, base, n, v, true);
}

// Returns either base itself or the sum buffer, so the caller must not write through or free the
// result. A null base is allowed: a routed parameter then yields the modulation alone, an unrouted
// one null.
const float* ModuleMatrix::bufferValue(int g, const float* base, int n, int v, bool clamp) {
    if (g < 0 || g >= kParameterCount || v < 0 || v >= kVoiceCount || n <= 0)
        return base;
    Destination& d = destinations_[static_cast<size_t>(paramDestination_[static_cast<size_t>(g)])];
    if (!d.used || !d.entryBuffer || !d.sumBuffer || n > capacity_)
        return base;
    // Checked before anything is written, so one unpublished source leaves the earlier sum
    // untouched.
    for (int k = 0; k < d.count; ++k)
        if (!sources_[static_cast<size_t>(entries_[static_cast<size_t>(d.entries[k])].source)])
            return base;
    float* work = d.entryBuffer;
    // The restrict qualifier promises that the sum does not overlap the base or a source, so this
    // destination's previous result must be copied before it is passed back in as either.
    float* __restrict sum = d.sumBuffer;
    if (n != d.lastLength) {
        // Both lengths fit the buffer: n was checked against capacity_, and prepare() sets
        // lastLength to 0 with each new allocation.
        std::fill(work, work + std::max(n, d.lastLength), 0.0f);
        d.lastLength = n;
    }
    const int type = paramCurve_[static_cast<size_t>(g)];
    if (d.count == 1 && base != nullptr) {
        // One plain routing onto a base (the common case): the same sums in one pass.
        const Entry& e = entries_[static_cast<size_t>(d.entries[0])];
        const float* __restrict s = sources_[static_cast<size_t>(e.source)][v];
        // A missing buffer, a via or velocity scaling falls through to the general loop below.
        if (s && e.viaCount == 0 && e.velocity == 0.0f) {
            const float c = curveValue(type, e.amount);
            const float* __restrict b = base;
            if (clamp) {
                // Four at a time: the same sums, and a lane clamp that picks as
                // std::clamp does (a NaN and a -0 pass through).
                const F4 c4 = F4::all(c), zero = F4::zero(), one = F4::all(1.0f);
                int i = 0;
                for (; i + 4 <= n; i += 4)
                    clampLanes((zero + c4 * F4::load(s + i)) + F4::load(b + i), zero, one).store(sum + i);
                // Finishes the samples that do not fill a group of four; with n = 10 these are
                // samples 8 and 9.
                for (; i < n; ++i)
                    sum[i] = std::clamp((0.0f + c * s[i]) + b[i], 0.0f, 1.0f);
            } else {
                for (int i = 0; i < n; ++i)
                    sum[i] = (0.0f + c * s[i]) + b[i];
            }
            return sum;
        }
    }
    bool summed = false; // sum holds a value for every sample
    for (int k = 0; k < d.count; ++k) {
        const Entry& e = entries_[static_cast<size_t>(d.entries[k])];
        const float* __restrict s = sources_[static_cast<size_t>(e.source)][v];
        if (!s)
            continue;
        if (e.viaCount == 0 && e.velocity == 0.0f) {
            // A plain routing: the amount curve times the source.
            const float c = curveValue(type, e.amount);
            // The first contributing entry writes the sum and later ones add to it, which saves a
            // clearing pass. Adding 0.0f turns a -0 product into +0, as adding to a cleared buffer
            // would.
            if (summed) {
                for (int i = 0; i < n; ++i)
                    sum[i] += c * s[i];
            } else {
                for (int i = 0; i < n; ++i)
                    sum[i] = 0.0f + c * s[i];
            }
            summed = true;
            continue;
        }
        // The work buffer holds the effective amount per sample: the curved amount first, then
        // vias, then velocity, in the same order as blockValue() but read at each sample instead
        // of at n - 2.
        std::fill(work, work + n, curveValue(type, e.amount));
        for (int x = 0; x < e.viaCount; ++x) {
            const Via& via = e.via[x];
            const float h = curveValue(0, via.amount);
            for (int src : {via.source1, via.source2})
                if (const float* viaBuffer = sourceBuffer(src, v))
                    for (int i = 0; i < n; ++i)
                        work[i] += h * viaBuffer[i];
            if (via.velocity != 0.0f)
                for (int i = 0; i < n; ++i)
                    work[i] *= velocityFactor(via.velocity, v, i);
        }
        if (e.velocity != 0.0f)
            for (int i = 0; i < n; ++i)
                work[i] *= velocityFactor(e.velocity, v, i);
        if (!summed)
            std::fill(sum, sum + n, 0.0f);
        const float* __restrict w = work;
        for (int i = 0; i < n; ++i)
            sum[i] += w[i] * s[i];
        summed = true;
    }
    // Reached with nothing summed when this voice has no buffer for any routed source; the result
    // is then the base, clamped if asked for.
    if (!summed)
        std::fill(sum, sum + n, 0.0f);
    const float* __restrict b = base;
    // The clamp comes after all entries and the base are added, so opposite modulations can cancel
    // before the limit applies.
    if (b && clamp) {
        for (int i = 0; i < n; ++i)
            sum[i] = std::clamp(sum[i] + b[i], 0.0f, 1.0f);
    } else if (b) {
        for (int i = 0; i < n; ++i)
            sum[i] += b[i];
    } else if (clamp) {
        for (int i = 0; i < n; ++i)
            sum[i] = std::clamp(sum[i], 0.0f, 1.0f);
    }
    return sum;
}

const float* ModuleMatrix::modulateBuffer(int g, const float* base, int n, int v) {
    return bufferValue(g, base, n, v, true);
}

// For callers that need the part of the result outside 0..1, which modulateBuffer() cuts off.
const float* ModuleMatrix::modulateBufferUnclamped(int g, const float* base, int n, int v) {
    return bufferValue(g, base, n, v, false);
}

} // namespace orvik
