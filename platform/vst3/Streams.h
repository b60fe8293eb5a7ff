#pragma once

// Stream helpers: a little-endian reader and writer over a host's IBStream, and
// an IBStream held in memory (what our own host and the tests hand to a plug-in).

#include "platform/vst3/FObject.h"
#include "platform/vst3/IBStream.h"

#include <cstddef>
#include <vector>

namespace vst3 {

class IBStreamer {
public:
    explicit IBStreamer(IBStream* stream) : stream_(stream) {}

    bool writeInt32(int32 value);
    bool writeFloat(float value);
    bool writeRaw(const void* data, std::size_t size);

    bool readInt32(int32& value);
    bool readFloat(float& value);
    // Reads exactly `size` bytes; false when the stream ends first.
    bool readRaw(void* data, std::size_t size);
    // Reads the rest of the stream (at most `limit` bytes); false when more is left.
    bool readToEnd(std::vector<char>& out, std::size_t reserve, std::size_t limit);

private:
    IBStream* stream_;
};

class MemoryStream final : public FObject, public IBStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<char> data) : data_(std::move(data)) {}

    VST3_FUNKNOWN_METHODS

    tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override;
    tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) override;
    tresult seek(int64 pos, int32 mode, int64* result) override;
    tresult tell(int64* pos) override;

    const std::vector<char>& data() const { return data_; }
    void rewind() { pos_ = 0; }

    bool queryObject(const TUID iid, void** obj) override
    {
        return offerInterface<IBStream>(iid, this, obj) ||
               offerInterface<FUnknown>(iid, static_cast<IBStream*>(this), obj);
    }

private:
    std::vector<char> data_;
    std::size_t pos_ = 0;
};

} // namespace vst3
