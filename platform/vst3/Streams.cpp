/*
 * Moves values and raw bytes through a host's stream, and implements a stream held in a vector.
 * One stream call may handle fewer bytes than asked, so the raw reader and writer loop until the
 * full size has gone through; the typed calls rest on them. The memory stream has a single
 * position shared by reading, writing and seeking, so data just written can be read back only
 * after moving that position back.
 */
#include "platform/vst3/Streams.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace vst3 {

namespace {

// The typed calls swap no bytes: an int32 of 1 goes out as 01 00 00 00. A big-endian build would
// produce other records, so it stops here.
static_assert(std::endian::native == std::endian::little,
              "state records are little-endian and written as the machine holds them");

} // namespace

bool IBStreamer::writeRaw(const void* data, std::size_t size)
{
    if (!stream_)
        return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // Stream calls take an int32 length, so larger sizes go in pieces of at most 2^30 bytes.
        const int32 chunk = static_cast<int32>(std::min<std::size_t>(size, 1 << 30));
        int32 written = 0;
        // A stream that reports success but takes nothing would keep the loop running forever,
        // hence the test on written. Bytes sent before a failure stay in the stream.
        if (stream_->write(const_cast<char*>(bytes), chunk, &written) != kResultOk || written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool IBStreamer::writeInt32(int32 value) { return writeRaw(&value, sizeof value); }
bool IBStreamer::writeFloat(float value) { return writeRaw(&value, sizeof value); }

bool IBStreamer::readRaw(void* data, std::size_t size)
{
    if (!stream_)
        return false;
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const int32 chunk = static_cast<int32>(std::min<std::size_t>(size, 1 << 30));
        int32 got = 0;
        // On failure the start of the buffer may already be overwritten, so callers must not use
        // the value after false.
        if (stream_->read(bytes, chunk, &got) != kResultOk || got <= 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool IBStreamer::readInt32(int32& value) { return readRaw(&value, sizeof value); }
bool IBStreamer::readFloat(float& value) { return readRaw(&value, sizeof value); }

bool IBStreamer::readToEnd(std::vector<char>& out, std::size_t reserve, std::size_t limit)
{
    out.clear();
    if (!stream_)
        return false;
    out.reserve(reserve);
    char chunk[4096];
    for (;;) {
        int32 got = 0;
        // A read error and the end of the data look alike here: both return true with the bytes
        // gathered so far.
        if (stream_->read(chunk, sizeof chunk, &got) != kResultOk || got <= 0)
            return true;
        // Tested before appending, so out never exceeds the limit. With a limit of 5000, a chunk
        // of 4096 is kept and a further 1000 returns false.
        if (out.size() + static_cast<std::size_t>(got) > limit)
            return false;
        out.insert(out.end(), chunk, chunk + got);
    }
}

tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytesRead)
        *numBytesRead = 0;
    if (!buffer || numBytes < 0)
        return kInvalidArgument;
    // A position past the end, which seek allows, counts as nothing left instead of wrapping the
    // unsigned subtraction. With 10 bytes, position 8 and 4 requested, n is 2.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(numBytes),
                                                pos_ < data_.size() ? data_.size() - pos_ : 0);
    if (n > 0)
        std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    if (numBytesRead)
        *numBytesRead = static_cast<int32>(n);
    return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytesWritten)
        *numBytesWritten = 0;
    if (!buffer || numBytes < 0)
        return kInvalidArgument;
    const std::size_t n = static_cast<std::size_t>(numBytes);
    // Growing also fills a gap left by seek with zeros: 4 bytes held, position 6 and 2 written
    // give 8 bytes, with bytes 4 and 5 zero.
    if (pos_ + n > data_.size())
        data_.resize(pos_ + n);
    std::memcpy(data_.data() + pos_, buffer, n);
    pos_ += n;
    if (numBytesWritten)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result)
{
    int64 base = 0;
    if (mode == kIBSeekCur)
        base = static_cast<int64>(pos_);
    else if (mode == kIBSeekEnd)
        base = static_cast<int64>(data_.size());
    else if (mode != kIBSeekSet)
        return kInvalidArgument;
    const int64 target = base + pos;
    if (target < 0)
        return kInvalidArgument;
    pos_ = static_cast<std::size_t>(target);
    if (result)
        *result = target;
    return kResultOk;
}

tresult MemoryStream::tell(int64* pos)
{
    if (!pos)
        return kInvalidArgument;
    *pos = static_cast<int64>(pos_);
    return kResultOk;
}

} // namespace vst3
