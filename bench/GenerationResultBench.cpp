#include "ai/AI.h"
#include "platform/kit/CkJsonObject.h"
#include "platform/kit/CkTar.h"
#include "platform/kit/Codec.h"
#include "workspace/GenerationResult.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace orvik {
namespace {

// A tar header for one regular file of the given size (ustar, checksum filled in).
std::string tarHeader(const std::string& name, std::size_t size) {
    std::string header(512, '\0');
    std::memcpy(header.data(), name.data(), std::min<std::size_t>(name.size(), 99));
    std::snprintf(header.data() + 100, 8, "%07o", 0644);
    std::snprintf(header.data() + 124, 12, "%011zo", size);
    header[156] = '0';
    std::memcpy(header.data() + 257, "ustar", 5);
    std::memset(header.data() + 148, ' ', 8);
    unsigned sum = 0;
    for (unsigned char c : header)
        sum += c;
    std::snprintf(header.data() + 148, 8, "%06o", sum);
    return header;
}

std::string payloadOf(const std::string& bytes) {
    const auto packed = kit::gzipCompress(kit::asBytes(bytes));
    if (!packed)
        std::abort();
    return kit::base64Encode(std::span<const std::uint8_t>(*packed));
}

// What a refused result costs on the client's tick, from the payload to the refusal:
// a gzip stream of nothing but zeros, far larger than any result (the archive ends at
// once, or the stream is cut off at the limit), and a tar of files of zeros each as
// large as a preset file may be, none of them a preset.
void BM_GenerationResultRefusedZeros(benchmark::State& state) {
    const std::string payload = payloadOf(std::string(256u * 1024u * 1024u, '\0'));
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(readGenerationResult(payload, error));
    }
}
BENCHMARK(BM_GenerationResultRefusedZeros)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GenerationResultRefusedFilesOfZeros(benchmark::State& state) {
    std::string tar;
    const std::size_t size = 4u * 1024u * 1024u;
    for (int i = 0; i < 40; ++i)
        tar += tarHeader("p" + std::to_string(i) + ".opf2", size) + std::string(size, '\0');
    const std::string payload = payloadOf(tar);
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(readGenerationResult(payload, error));
    }
}
BENCHMARK(BM_GenerationResultRefusedFilesOfZeros)->Unit(benchmark::kMillisecond)->Iterations(5);

// The other part of a result's cost on the tick: its job answer read as JSON, at the
// largest answer the client reads.
void BM_GenerationJobAnswerAtItsLimit(benchmark::State& state) {
    const std::string body = R"({"status": "success", "base64Data": ")" +
                             std::string(AI::kMaxJobReplyBytes - 64, 'A') + "\"}";
    for (auto _ : state) {
        kit::CkJsonObject json;
        benchmark::DoNotOptimize(json.Load(body));
        benchmark::DoNotOptimize(json.StringOf("base64Data"));
    }
}
BENCHMARK(BM_GenerationJobAnswerAtItsLimit)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace orvik
