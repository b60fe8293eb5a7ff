/*
 * Runs the ladder filters of up to four voices together, one voice per SIMD lane. runLadders pads
 * unused lanes, prepares the coefficients, loads the voices' records into banks and picks the
 * template for the requested output. runLanes cuts the block wherever a voice clears its state,
 * and runSegment takes each stretch through sample and step. The banks carry the state from
 * stretch to stretch and are stored back to the records once, at the end.
 */
#include "engine/filters/LadderBatch.h"

#include "engine/common/Simd4.h"

#include <algorithm>
#include <cstring>

namespace orvik {

namespace {

// The state of one record, one lane per voice. A record's previous inputs of
// poles 2-4 are always the previous outputs of poles 1-3 (x2 = s1, x3 = s2,
// x4 = s3), so five values carry it.
struct Bank {
    // y is pole 4 after its soft limit, the value the feedback reads; x1 is the previous input of
    // pole 1 with the feedback already subtracted.
    F4 s1, s2, s3, y, x1;
};

// The taps of one step that the outputs read.
struct Taps {
    F4 x, o1, o2, o3, y;
};

// Dereferences all four pointers, so even unused lanes need a record. The x2-x4 held in a record
// are ignored and taken to equal s1-s3.
void loadBank(Bank& b, LadderState* const r[4]) {
    auto field = [&](float LadderState::*f) { return F4::lanes(r[0]->*f, r[1]->*f, r[2]->*f, r[3]->*f); };
    b = {field(&LadderState::s1), field(&LadderState::s2), field(&LadderState::s3), field(&LadderState::y),
         field(&LadderState::x1)};
}

void storeBank(const Bank& b, LadderState* const r[4], int count) {
    for (int l = 0; l < count; ++l) {
        // The trailing s1, s2, s3 refill x2-x4, which keeps the equality that loadBank relies on.
        // Lanes from count upwards are not stored.
        const float s1 = lane(b.s1, l), s2 = lane(b.s2, l), s3 = lane(b.s3, l);
        *r[l] = LadderState{s1, s2, s3, lane(b.y, l), lane(b.x1, l), s1, s2, s3};
    }
}

F4 withLaneZero(F4 x, int l) {
    alignas(16) float t[4];
    x.store(t);
    t[l] = 0.0f;
    return F4::load(t);
}

// Zeroes one voice's state while the other three lanes keep sounding undisturbed.
void clearLane(Bank& b, int l) {
    for (F4* f : {&b.s1, &b.s2, &b.s3, &b.y, &b.x1})
        *f = withLaneZero(*f, l);
}

// One sample through one record per lane: the poles, the soft limit of pole 4
// (v - v³/6 on ±1.414), and the stored state.
[[gnu::always_inline]] inline Taps step(Bank& s, F4 in, F4 u, F4 k, F4 fb) {
    const F4 limit = F4::all(1.414f), minusLimit = F4::all(-1.414f), six = F4::all(6.0f);
    Taps t;
    // The feedback uses pole 4 from the previous sample, so the loop has a one-sample delay and
    // needs no solving.
    t.x = in - s.y * fb;
    // Each pole computes u × (input + previous input) − k × previous output. The previous values
    // are still in s here, which is why the state is written only after all four poles are done.
    t.o1 = u * (t.x + s.x1) - k * s.s1;
    t.o2 = u * (t.o1 + s.s1) - k * s.s2;
    t.o3 = u * (t.o2 + s.s2) - k * s.s3;
    // v − v³/6 peaks near v = 1.414, at about 0.943. Without the clamp the curve would fall again
    // beyond that point and change sign past about 2.45.
    const F4 v = clampLanes(u * (t.o3 + s.s3) - k * s.y, minusLimit, limit);
    t.y = v - v * v * v / six;
    s.s1 = t.o1;
    s.s2 = t.o2;
    s.s3 = t.o3;
    s.y = t.y;
    s.x1 = t.x;
    return t;
}

struct Coefs {
    F4 u, k, fb, gain;
};

// One sample of one channel for every lane, by the slot's output.
template <LadderOutput Out>
[[gnu::always_inline]] inline F4 sample(Bank& first, Bank& second, F4 in, const Coefs& c) {
    const F4 zero = F4::zero();
    if constexpr (Out == LadderOutput::VerozizaLowPass) {
        // The input is doubled and the output halved: small signals keep their level, but the
        // limiter in step is reached at half the input.
        const Taps t = step(first, in * F4::all(2.0f), c.u, c.k, c.fb);
        return t.y * F4::all(0.5f) * c.gain;
    } else if constexpr (Out == LadderOutput::VerozizaPeak) {
        const F4 x = in * F4::all(2.0f);
        const Taps t = step(first, x, c.u, c.k, c.fb);
        return (x + (t.y - t.o1)) * F4::all(0.5f) * c.gain;
    } else if constexpr (Out == LadderOutput::VerozizaBandPass) {
        // The first pass runs without feedback; only the second resonates. Both share u and k, and
        // the fixed factors multiply to 0.6 × 4.3 × 0.215, about 0.55.
        const Taps a = step(first, in * F4::all(0.6f), c.u, c.k, zero);
        const Taps b = step(second, (a.y - a.o1) * F4::all(4.3f), c.u, c.k, c.fb);
        return (b.y - b.o1) * F4::all(0.215f) * c.gain;
    } else if constexpr (Out == LadderOutput::VerozizaHighPass) {
        const Taps a = step(first, in * F4::all(0.6f), c.u, c.k, zero);
        // With zero feedback a.x is just the scaled input, so a.x − a.y is the input minus its
        // low-passed copy.
        const Taps b = step(second, (a.x - a.y) * F4::all(4.3f), c.u, c.k, c.fb);
        return (b.x - b.y) * F4::all(0.5f) * c.gain;
    } else {
        // The single-pass outputs leave the second bank untouched. Of the taps below, only t.y has
        // itself been through the soft limit.
        const Taps t = step(first, in, c.u, c.k, c.fb);
        const F4 tap = Out == LadderOutput::ZadivPole1   ? t.o1
                       : Out == LadderOutput::ZadivPole2 ? t.o2
                       : Out == LadderOutput::ZadivPole3 ? t.o3
                                                         : t.y;
        return tap * c.gain;
    }
}

// Per-sample coefficient rows of four lanes; a lane with block values reads a
// row of four copies at a step of 0.
struct Rows {
    const float* row[4][4]; // [coefficient][lane]
    int step[4];            // 1 per-sample row, 0 block value
    // Indexed [lane][coefficient], the reverse of row. Since row can point into this array, a
    // copied Rows would still refer to the original's storage; pass it by reference.
    alignas(16) float copies[4][4][4];
};

// Four rows, one per lane, read at sample i and turned into four samples.
inline void loadColumns(const float* const rows[4], const int step[4], int i, F4 col[4]) {
    for (int l = 0; l < 4; ++l)
        col[l] = F4::load(rows[l] + i * step[l]);
    // Before this, col[l] holds four successive samples of lane l; afterwards col[j] holds sample
    // i + j of all lanes, the layout step needs.
    transpose(col[0], col[1], col[2], col[3]);
}

inline F4 gather(const float* const rows[4], const int step[4], int i) {
    return F4::lanes(rows[0][i * step[0]], rows[1][i * step[1]], rows[2][i * step[2]], rows[3][i * step[3]]);
}

// Stereo false: the right channel is the left one (the caller copies it), so only
// the left is computed.
template <LadderOutput Out, bool PerSample, bool Stereo>
void runSegment(Bank bank[2][2], const LadderLane* const lanes[4], int count, int from, int to, const Coefs& fixed,
                const Rows& rows) {
    const float* inL[4];
    const float* inR[4];
    for (int l = 0; l < 4; ++l) {
        inL[l] = lanes[l]->inL;
        inR[l] = lanes[l]->inR;
    }
    static constexpr int ones[4] = {1, 1, 1, 1};
    // The records stay in registers for the run.
    Bank l1 = bank[0][0], l2 = bank[0][1], r1 = bank[1][0], r2 = bank[1][1];
    // A stretch from 5 to 15 runs as groups 5-8 and 9-12, then samples 13 and 14 singly in the
    // second loop, so nothing outside the stretch is written.
    int i = from;
    // Four samples at a time: the rows are turned into columns and back.
    for (; i + 4 <= to; i += 4) {
        F4 xl[4], xr[4], c[4][4];
        loadColumns(inL, ones, i, xl);
        if constexpr (Stereo)
            loadColumns(inR, ones, i, xr);
        if constexpr (PerSample) {
            for (int q = 0; q < 4; ++q)
                loadColumns(rows.row[q], rows.step, i, c[q]);
        }
        F4 yl[4], yr[4];
        for (int j = 0; j < 4; ++j) {
            // Samples still run strictly in order, since each needs the state left by the one
            // before; only the voices are parallel. Without per-sample rows c is never filled, and
            // fixed is used instead.
            const Coefs cj = PerSample ? Coefs{c[0][j], c[1][j], c[2][j], c[3][j]} : fixed;
            yl[j] = sample<Out>(l1, l2, xl[j], cj);
            if constexpr (Stereo)
                yr[j] = sample<Out>(r1, r2, xr[j], cj);
        }
        transpose(yl[0], yl[1], yl[2], yl[3]);
        if constexpr (Stereo)
            transpose(yr[0], yr[1], yr[2], yr[3]);
        // Stops at count because a padding lane carries lane 0's output pointers and would
        // overwrite that voice's result.
        for (int l = 0; l < count; ++l) {
            yl[l].store(lanes[l]->outL + i);
            if constexpr (Stereo)
                yr[l].store(lanes[l]->outR + i);
        }
    }
    for (; i < to; ++i) {
        const Coefs c = PerSample ? Coefs{gather(rows.row[0], rows.step, i), gather(rows.row[1], rows.step, i),
                                          gather(rows.row[2], rows.step, i), gather(rows.row[3], rows.step, i)}
                                  : fixed;
        const F4 yl = sample<Out>(l1, l2, gather(inL, ones, i), c);
        for (int l = 0; l < count; ++l)
            lanes[l]->outL[i] = lane(yl, l);
        if constexpr (Stereo) {
            const F4 yr = sample<Out>(r1, r2, gather(inR, ones, i), c);
            for (int l = 0; l < count; ++l)
                lanes[l]->outR[i] = lane(yr, l);
        }
    }
    // The next stretch of the block continues from these banks.
    bank[0][0] = l1;
    bank[0][1] = l2;
    bank[1][0] = r1;
    bank[1][1] = r2;
}

template <LadderOutput Out, bool Stereo>
void runLanes(const LadderLane* const lanes[4], int count, int n, Bank bank[2][2], bool perSample,
              const Rows& rows) {
    const Coefs fixed{F4::lanes(lanes[0]->u0, lanes[1]->u0, lanes[2]->u0, lanes[3]->u0),
                      F4::lanes(lanes[0]->k0, lanes[1]->k0, lanes[2]->k0, lanes[3]->k0),
                      F4::lanes(lanes[0]->fb0, lanes[1]->fb0, lanes[2]->fb0, lanes[3]->fb0),
                      F4::lanes(lanes[0]->gain0, lanes[1]->gain0, lanes[2]->gain0, lanes[3]->gain0)};
    // Runs between the samples where some lane clears its records.
    int next[4];
    auto findReset = [&](int l, int from) {
        const int32_t* r = lanes[l]->resets;
        // Padding lanes and voices without a reset list report n, so they never split the block.
        if (l >= count || r == nullptr)
            return n;
        while (from < n && r[from] != 1)
            ++from;
        return from;
    };
    for (int l = 0; l < 4; ++l)
        next[l] = findReset(l, 0);
    int pos = 0;
    while (pos < n) {
        // Clearing happens before sample pos is computed. With n = 64, lane 0 resetting at 0 and
        // 20 and lane 1 at 20, the runs are 0-19 and 20-63, and both lanes are cleared before the
        // second.
        for (int l = 0; l < count; ++l) {
            if (next[l] != pos)
                continue;
            for (int ch = 0; ch < (Stereo ? 2 : 1); ++ch)
                for (int pass = 0; pass < 2; ++pass)
                    clearLane(bank[ch][pass], l);
            next[l] = findReset(l, pos + 1);
        }
        // Every entry equal to pos has just moved past it, so to is greater than pos and the loop
        // advances.
        const int to = *std::min_element(next, next + 4);
        if (perSample)
            runSegment<Out, true, Stereo>(bank, lanes, count, pos, to, fixed, rows);
        else
            runSegment<Out, false, Stereo>(bank, lanes, count, pos, to, fixed, rows);
        pos = to;
    }
}

} // namespace

// Tells whether left and right would give identical results, by comparing bits: 0.0 and −0.0 count
// as different. Two missing second records agree, but one missing and one present do not.
bool channelsAgree(const LadderLane& lane, int n) {
    auto same = [](const LadderState* a, const LadderState* b) {
        return a == b || (a && b && std::memcmp(a, b, sizeof(LadderState)) == 0);
    };
    return same(lane.first[0], lane.first[1]) && same(lane.second[0], lane.second[1]) &&
           (lane.inL == lane.inR || std::memcmp(lane.inL, lane.inR, static_cast<size_t>(n) * sizeof(float)) == 0);
}

void runLadders(const LadderLane* lanes, int count, int n, LadderOutput output) {
    count = std::clamp(count, 0, 4);
    if (count == 0 || n <= 0)
        return;
    // One stereo voice makes the whole group run in stereo.
    bool mono = true;
    for (int l = 0; l < count; ++l)
        mono = mono && lanes[l].mono;
    // Missing lanes repeat the first lane's inputs on states of their own and
    // are never written back.
    LadderState spare[4][4];
    LadderLane fill[4];
    const LadderLane* use[4];
    bool perSample = false;
    for (int l = 0; l < 4; ++l) {
        if (l < count) {
            use[l] = &lanes[l];
        } else {
            fill[l] = lanes[0];
            fill[l].resets = nullptr;
            use[l] = &fill[l];
        }
        // A single voice with per-sample rows switches all lanes to the per-sample path; the
        // others then read their constant copies.
        perSample = perSample || use[l]->u != nullptr;
    }
    Rows rows;
    for (int l = 0; l < 4; ++l) {
        const LadderLane& a = *use[l];
        const float* own[4] = {a.u, a.k, a.fb, a.gain};
        const float fixed[4] = {a.u0, a.k0, a.fb0, a.gain0};
        rows.step[l] = a.u != nullptr ? 1 : 0;
        for (int q = 0; q < 4; ++q) {
            std::fill(rows.copies[l][q], rows.copies[l][q] + 4, fixed[q]);
            // u alone decides for all four coefficients, so a lane that sets u must also supply k,
            // fb and gain rows.
            rows.row[q][l] = a.u != nullptr ? own[q] : rows.copies[l][q];
        }
    }

    Bank bank[2][2];
    LadderState* records[2][2][4];
    for (int ch = 0; ch < 2; ++ch) {
        for (int l = 0; l < 4; ++l) {
            const bool own = l < count;
            records[ch][0][l] = own ? use[l]->first[ch] : &spare[l][ch];
            // A voice without a second record gets a spare one, whose final state is discarded.
            // The first records are required for both channels, even in a mono run, because both
            // are loaded and stored.
            records[ch][1][l] = own && use[l]->second[ch] != nullptr ? use[l]->second[ch] : &spare[l][2 + ch];
        }
        loadBank(bank[ch][0], records[ch][0]);
        loadBank(bank[ch][1], records[ch][1]);
    }

    switch (output) {
// Choosing the output and channel count here, once per block, makes them compile-time constants in
// the sample loops.
#define ORVIK_LADDER_CASE(name)                                                                                   \
    case LadderOutput::name:                                                                                    \
        if (mono)                                                                                               \
            runLanes<LadderOutput::name, false>(use, count, n, bank, perSample, rows);                           \
        else                                                                                                    \
            runLanes<LadderOutput::name, true>(use, count, n, bank, perSample, rows);                            \
        break;
    ORVIK_LADDER_CASE(VerozizaLowPass)
    ORVIK_LADDER_CASE(VerozizaBandPass)
    ORVIK_LADDER_CASE(VerozizaHighPass)
    ORVIK_LADDER_CASE(VerozizaPeak)
    ORVIK_LADDER_CASE(ZadivPole1)
    ORVIK_LADDER_CASE(ZadivPole2)
    ORVIK_LADDER_CASE(ZadivPole3)
    ORVIK_LADDER_CASE(ZadivPole4)
#undef ORVIK_LADDER_CASE
    }

    // A mono run leaves the right channel as the left: its records and output too.
    for (int ch = 0; ch < 2; ++ch) {
        // Storing the left bank in both channels' records lets a later stereo block start with
        // matching states.
        storeBank(bank[mono ? 0 : ch][0], records[ch][0], count);
        storeBank(bank[mono ? 0 : ch][1], records[ch][1], count);
    }
    if (mono)
        for (int l = 0; l < count; ++l)
            std::copy(lanes[l].outL, lanes[l].outL + n, lanes[l].outR);
}

} // namespace orvik
