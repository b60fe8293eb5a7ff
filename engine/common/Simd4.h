#pragma once

// Four floats processed as one: the voice modules run up to four voices side by
// side, one lane each. Every operation is the plain IEEE single-precision one
// lane by lane, so a lane computes exactly what the same scalar code would.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvik {

#if defined(__SSE2__)

struct F4 {
    __m128 v;

    static F4 zero() { return {_mm_setzero_ps()}; }
    static F4 all(float x) { return {_mm_set1_ps(x)}; }
    static F4 lanes(float a, float b, float c, float d) { return {_mm_setr_ps(a, b, c, d)}; }
    static F4 load(const float* p) { return {_mm_loadu_ps(p)}; }
    void store(float* p) const { _mm_storeu_ps(p, v); }

    friend F4 operator+(F4 a, F4 b) { return {_mm_add_ps(a.v, b.v)}; }
    friend F4 operator-(F4 a, F4 b) { return {_mm_sub_ps(a.v, b.v)}; }
    friend F4 operator*(F4 a, F4 b) { return {_mm_mul_ps(a.v, b.v)}; }
    friend F4 operator/(F4 a, F4 b) { return {_mm_div_ps(a.v, b.v)}; }
};

// x limited to lo..hi as `x > hi ? hi : x < lo ? lo : x` would, a NaN passing through.
inline F4 clampLanes(F4 x, F4 lo, F4 hi) { return {_mm_min_ps(hi.v, _mm_max_ps(lo.v, x.v))}; }

// Rows become columns: after the call r[j] holds element j of each former row.
inline void transpose(F4& r0, F4& r1, F4& r2, F4& r3) { _MM_TRANSPOSE4_PS(r0.v, r1.v, r2.v, r3.v); }

// Lane l of x.
inline float lane(F4 x, int l) {
    alignas(16) float t[4];
    _mm_store_ps(t, x.v);
    return t[l];
}

#else

struct F4 {
    float v[4];

    static F4 zero() { return {{0.0f, 0.0f, 0.0f, 0.0f}}; }
    static F4 all(float x) { return {{x, x, x, x}}; }
    static F4 lanes(float a, float b, float c, float d) { return {{a, b, c, d}}; }
    static F4 load(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
    void store(float* p) const {
        for (int l = 0; l < 4; ++l)
            p[l] = v[l];
    }

    template <class Op>
    static F4 map(F4 a, F4 b, Op op) {
        F4 r;
        for (int l = 0; l < 4; ++l)
            r.v[l] = op(a.v[l], b.v[l]);
        return r;
    }
    friend F4 operator+(F4 a, F4 b) { return map(a, b, [](float x, float y) { return x + y; }); }
    friend F4 operator-(F4 a, F4 b) { return map(a, b, [](float x, float y) { return x - y; }); }
    friend F4 operator*(F4 a, F4 b) { return map(a, b, [](float x, float y) { return x * y; }); }
    friend F4 operator/(F4 a, F4 b) { return map(a, b, [](float x, float y) { return x / y; }); }
};

inline F4 clampLanes(F4 x, F4 lo, F4 hi) {
    F4 r;
    for (int l = 0; l < 4; ++l)
        r.v[l] = x.v[l] > hi.v[l] ? hi.v[l] : (x.v[l] < lo.v[l] ? lo.v[l] : x.v[l]);
    return r;
}

inline void transpose(F4& r0, F4& r1, F4& r2, F4& r3) {
    F4* r[4] = {&r0, &r1, &r2, &r3};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            const float t = r[i]->v[j];
            r[i]->v[j] = r[j]->v[i];
            r[j]->v[i] = t;
        }
}

inline float lane(F4 x, int l) { return x.v[l]; }

#endif

} // namespace orvik
