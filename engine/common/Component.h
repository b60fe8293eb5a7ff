#pragma once

#include <cstdint>
#include <vector>

namespace orvik {

class BufferPool;

// A buffer registry inside effect and controller modules: the owner registers the
// addresses of its float-pointer variables in its constructor, and the component
// fills them from the pool when the block size or the sample rate is set.
class Component {
public:
    static constexpr int kMaxEntries = 64;

    struct DelayLine {
        int32_t length = 0;
        int32_t currentLength = 0;
        float seconds = 0.0f;
        float** variable = nullptr;
    };
    struct ParamBuffer {
        float** variable = nullptr;
        float fillValue = 0.0f;
        int32_t length = 0;
        int32_t currentLength = 0;
    };

    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Registration (owner's constructor); false when the list is full.
    bool addInput(float** variable);
    bool addOutput(float** variable);
    bool addDelayLine(float** variable, float seconds);
    bool addParamBuffer(float** variable, float fillValue);

    // Takes a buffer of n x oversampling floats for every input and output (zeroed)
    // and every parameter buffer (filled with its fill value).
    void setBlockSize(int n);
    // Takes every delay line at int(sr x seconds) floats, zeroed.
    void setSampleRate(float sr);
    // Zero-fills every delay line over its current length.
    void clearDelayLines();

    BufferPool* pool = nullptr; // set by the owner before the first setBlockSize
    int32_t blockSize = 0;
    float sampleRate = 0.0f;
    int32_t oversampling = 1;

    // The registered entries, up to kMaxEntries of each kind; the lists hold only
    // what was registered (the oscillators alone have 476 components, nearly all
    // with four outputs and nothing else).
    int32_t inputCount = 0;
    std::vector<float**> inputs;
    int32_t outputCount = 0;
    std::vector<float**> outputs;
    int32_t delayLineCount = 0;
    std::vector<DelayLine> delayLines;
    int32_t paramBufferCount = 0;
    std::vector<ParamBuffer> paramBuffers;

private:
    float* take(uint32_t count);
};

} // namespace orvik
