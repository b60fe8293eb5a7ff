// orvik_load_time: how long a host waits from opening a plug-in file to the end of
// the first processed block, and how much memory the process then holds. Run it as
// a fresh process for each measurement (a library stays mapped once loaded):
//
//   orvik_load_time PLUGIN [RATE [BLOCK [--maps]]]
//
// PLUGIN is a VST 3 bundle or a VST 2 library. Prints one line:
//   load_ms=<dlopen to the end of the first block> rss_kb=<VmRSS then>
// and with --maps, after it, the mappings holding the most resident memory.

#include "platform/vst2/HostPlugin.h"
#include "platform/vst3/HostInstance.h"
#include "platform/vst3/HostModule.h"
#include "platform/vst3/OfflineRender.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The mappings of this process with their resident kilobytes, largest first (those
// under 64 kB as one line).
void printResidentMaps()
{
    std::ifstream smaps("/proc/self/smaps");
    std::vector<std::pair<long, std::string>> maps;
    std::string line;
    std::string name;
    while (std::getline(smaps, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17) {
            name = line;
        } else if (line.rfind("Rss:", 0) == 0) {
            const long kb = std::strtol(line.c_str() + 4, nullptr, 10);
            if (kb > 0)
                maps.emplace_back(kb, name);
        }
    }
    std::sort(maps.begin(), maps.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    long small = 0;
    for (const auto& [kb, name] : maps) {
        if (kb >= 64)
            std::printf("%8ld kB  %s\n", kb, name.c_str());
        else
            small += kb;
    }
    std::printf("%8ld kB  (the mappings under 64 kB)\n", small);
}

bool isVst3(const std::string& path)
{
    return path.size() > 5 && (path.ends_with(".vst3") || path.ends_with(".vst3/"));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: orvik_load_time PLUGIN [RATE [BLOCK]]\n");
        return 1;
    }
    const std::string path = argv[1];
    const double rate = argc > 2 ? std::atof(argv[2]) : 48000.0;
    const int block = argc > 3 ? std::atoi(argv[3]) : 256;
    const bool maps = argc > 4 && std::string(argv[4]) == "--maps";
    using Clock = std::chrono::steady_clock;
    try {
        if (isVst3(path)) {
            const auto start = Clock::now();
            vst3::HostModule module(path);
            auto host = vst3::IPtr<vst3::HostApplication>::adopt(new vst3::HostApplication);
            vst3::HostInstance instance(module, host.get());
            instance.activate(rate, block, vst3::kRealtime);
            vst3::BlockProcessor processor(instance.processor(), block, rate);
            processor.process(block);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::printf("load_ms=%.1f rss_kb=%ld\n", ms, residentKilobytes());
            if (maps)
                printResidentMaps();
        } else {
            const auto start = Clock::now();
            vst2::HostPlugin plugin(path);
            plugin.start(static_cast<float>(rate), block);
            std::vector<float> left(static_cast<size_t>(block)), right(static_cast<size_t>(block));
            plugin.process(left.data(), right.data(), block);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::printf("load_ms=%.1f rss_kb=%ld\n", ms, residentKilobytes());
            if (maps)
                printResidentMaps();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvik_load_time: %s\n", e.what());
        return 2;
    }
    return 0;
}
