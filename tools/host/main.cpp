// orvik-host: a small command-line VST 3 host. It loads a module through its real
// entry points and lists what it offers, or renders notes into a WAV file.

#include "platform/vst3/HostInstance.h"
#include "platform/vst3/HostModule.h"
#include "platform/vst3/OfflineRender.h"
#include "platform/vst3/Strings.h"
#include "tools/host/Arguments.h"
#include "tools/host/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace orvik::host {

namespace {

constexpr const char* kUsage =
    "usage: orvik-host COMMAND PLUGIN [options]\n"
    "\n"
    "PLUGIN is a VST 3 bundle (Name.vst3) or its shared library.\n"
    "\n"
    "commands:\n"
    "  info PLUGIN      factory and class information, buses and parameter count\n"
    "  params PLUGIN    one tab-separated line per parameter: id, title, short title,\n"
    "                   units, step count, default, flags, unit id, default's text\n"
    "  render PLUGIN --out FILE.wav [--rate HZ] [--block N] [--seconds S]\n"
    "                [--note KEY:VELOCITY:START_S:LENGTH_S]... [--set ID=VALUE[@TIME_S]]...\n"
    "                [--tempo BPM] [--state-in FILE] [--state-out FILE]\n"
    "                   plays the notes and parameter changes (ID a number or a\n"
    "                   four-character id, VALUE normalised 0 to 1) into a stereo\n"
    "                   32-bit float WAV file; the state files hold the component\n"
    "                   and controller states as a host saves them\n";

std::string busTypeName(vst3::BusType type) { return type == vst3::kMain ? "main" : "aux"; }

void printBuses(vst3::IComponent* component, vst3::MediaType media, vst3::BusDirection dir, const char* label)
{
    const vst3::int32 count = component->getBusCount(media, dir);
    std::cout << label << ": " << count << "\n";
    for (vst3::int32 i = 0; i < count; ++i) {
        vst3::BusInfo bus{};
        if (component->getBusInfo(media, dir, i, bus) != vst3::kResultOk)
            continue;
        std::cout << "  " << i << ": \"" << vst3::fromString128(bus.name) << "\" " << bus.channelCount
                  << (bus.channelCount == 1 ? " channel " : " channels ") << busTypeName(bus.busType) << "\n";
    }
}

int commandInfo(const Arguments& args)
{
    vst3::HostModule module(args.plugin);
    vst3::PFactoryInfo factoryInfo{};
    if (module.factory()->getFactoryInfo(&factoryInfo) != vst3::kResultOk)
        throw vst3::HostError(vst3::kErrorPlugin, "the factory gave no factory information");
    std::cout << "factory vendor: " << vst3::fieldText(factoryInfo.vendor, sizeof factoryInfo.vendor) << "\n"
              << "factory url: " << vst3::fieldText(factoryInfo.url, sizeof factoryInfo.url) << "\n"
              << "factory email: " << vst3::fieldText(factoryInfo.email, sizeof factoryInfo.email) << "\n"
              << "factory flags: " << factoryInfo.flags << "\n";
    const auto classes = vst3::listClasses(module.factory());
    std::cout << "classes: " << classes.size() << "\n";
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const vst3::PClassInfo2& c = classes[i].info;
        std::cout << "class " << i << " id: " << vst3::FUID::fromTUID(c.cid).toString() << "\n"
                  << "class " << i << " name: " << vst3::fieldText(c.name, sizeof c.name) << "\n"
                  << "class " << i << " category: " << vst3::fieldText(c.category, sizeof c.category) << "\n"
                  << "class " << i << " cardinality: " << c.cardinality << "\n";
        if (classes[i].hasInfo2) {
            std::cout << "class " << i << " sub-categories: " << vst3::fieldText(c.subCategories, sizeof c.subCategories)
                      << "\n"
                      << "class " << i << " vendor: " << vst3::fieldText(c.vendor, sizeof c.vendor) << "\n"
                      << "class " << i << " version: " << vst3::fieldText(c.version, sizeof c.version) << "\n"
                      << "class " << i << " sdk version: " << vst3::fieldText(c.sdkVersion, sizeof c.sdkVersion)
                      << "\n"
                      << "class " << i << " flags: " << c.classFlags << "\n";
        }
    }
    auto host = vst3::IPtr<vst3::HostApplication>::adopt(new vst3::HostApplication);
    vst3::HostInstance instance(module, host.get());
    printBuses(instance.component(), vst3::kAudio, vst3::kInput, "audio inputs");
    printBuses(instance.component(), vst3::kAudio, vst3::kOutput, "audio outputs");
    printBuses(instance.component(), vst3::kEvent, vst3::kInput, "event inputs");
    printBuses(instance.component(), vst3::kEvent, vst3::kOutput, "event outputs");
    std::cout << "parameters: " << instance.controller()->getParameterCount() << "\n";
    return 0;
}

int commandParams(const Arguments& args)
{
    vst3::HostModule module(args.plugin);
    auto host = vst3::IPtr<vst3::HostApplication>::adopt(new vst3::HostApplication);
    vst3::HostInstance instance(module, host.get());
    vst3::IEditController* controller = instance.controller();
    const vst3::int32 count = controller->getParameterCount();
    for (vst3::int32 i = 0; i < count; ++i) {
        vst3::ParameterInfo info{};
        if (controller->getParameterInfo(i, info) != vst3::kResultOk) {
            std::cerr << "orvik-host: parameter " << i << " has no description\n";
            continue;
        }
        vst3::String128 text{};
        controller->getParamStringByValue(info.id, info.defaultNormalizedValue, text);
        char value[32];
        std::snprintf(value, sizeof value, "%.6f", info.defaultNormalizedValue);
        std::cout << info.id << '\t' << vst3::fromString128(info.title) << '\t' << vst3::fromString128(info.shortTitle)
                  << '\t' << vst3::fromString128(info.units) << '\t' << info.stepCount << '\t' << value << '\t'
                  << info.flags << '\t' << info.unitId << '\t' << vst3::fromString128(text) << '\n';
    }
    return 0;
}

std::vector<char> readWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw vst3::HostError(vst3::kErrorUsage, "cannot read state file '" + path + "'");
    return std::vector<char>(std::istreambuf_iterator<char>(file), {});
}

int commandRender(const Arguments& args)
{
    vst3::RenderRequest request;
    request.sampleRate = args.rate;
    request.blockSize = args.block;
    request.frames = static_cast<vst3::int64>(std::llround(args.seconds * args.rate));
    request.tempo = args.tempo;
    const auto frameAt = [&](double seconds) { return static_cast<vst3::int64>(std::llround(seconds * args.rate)); };
    for (const NoteArgument& n : args.notes) {
        vst3::RenderNote note;
        note.key = n.key;
        note.velocity = static_cast<float>(n.velocity / 127.0);
        note.startFrame = frameAt(n.start);
        note.endFrame = frameAt(n.start + n.length);
        request.notes.push_back(note);
    }
    for (const SetArgument& s : args.sets)
        request.changes.push_back({s.id, s.value, frameAt(s.time)});

    vst3::HostModule module(args.plugin);
    auto host = vst3::IPtr<vst3::HostApplication>::adopt(new vst3::HostApplication);
    vst3::HostInstance instance(module, host.get());
    if (!args.stateIn.empty())
        vst3::loadInstanceState(instance, readWholeFile(args.stateIn));
    instance.activate(args.rate, args.block, vst3::kOffline);
    const vst3::RenderResult result = vst3::renderOffline(instance.processor(), request);
    instance.deactivate();

    if (!writeFloatWav(args.out, result.left, result.right, static_cast<int>(std::lround(args.rate))))
        throw vst3::HostError(vst3::kErrorOutput, "cannot write '" + args.out + "'");
    if (!args.stateOut.empty()) {
        const std::vector<char> record = vst3::saveInstanceState(instance);
        std::ofstream file(args.stateOut, std::ios::binary | std::ios::trunc);
        file.write(record.data(), static_cast<std::streamsize>(record.size()));
        if (!file)
            throw vst3::HostError(vst3::kErrorOutput, "cannot write state file '" + args.stateOut + "'");
    }
    float peak = 0;
    for (std::size_t i = 0; i < result.left.size(); ++i)
        peak = std::max({peak, std::fabs(result.left[i]), std::fabs(result.right[i])});
    std::cout << "rendered " << result.left.size() << " frames (" << args.seconds << " s at " << args.rate
              << " Hz) into " << args.out << ", peak " << peak << "\n";
    return 0;
}

} // namespace

} // namespace orvik::host

int main(int argc, char** argv)
{
    using namespace orvik::host;
    try {
        const Arguments args = parseArguments(argc, argv);
        if (args.command == "help") {
            std::cout << kUsage;
            return 0;
        }
        if (args.command == "info")
            return commandInfo(args);
        if (args.command == "params")
            return commandParams(args);
        if (args.command == "render")
            return commandRender(args);
        throw vst3::HostError(vst3::kErrorUsage, "unknown command '" + args.command + "'");
    } catch (const vst3::HostError& e) {
        std::cerr << "orvik-host: " << e.what() << "\n";
        if (e.kind() == vst3::kErrorUsage)
            std::cerr << kUsage;
        return e.kind();
    } catch (const std::exception& e) {
        std::cerr << "orvik-host: " << e.what() << "\n";
        return vst3::kErrorPlugin;
    }
}
