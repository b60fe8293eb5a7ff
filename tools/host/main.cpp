// orvik-host: a small command-line host of VST 3 modules and VST 2 plug-ins. It
// loads a plug-in through its real entry points and lists what it offers, or
// renders notes into a WAV file.

#include "platform/vst3/HostInstance.h"
#include "platform/vst3/HostModule.h"
#include "platform/vst3/OfflineRender.h"
#include "platform/vst3/Strings.h"
#include "tools/host/Arguments.h"
#include "tools/host/EditorCommand.h"
#include "tools/host/HostFiles.h"
#include "tools/host/PluginFormat.h"
#include "tools/host/Vst2Commands.h"

#include <cstdio>
#include <iostream>
#include <set>
#include <string>

namespace orvik::host {

namespace {

// main prints this text for the help command, followed by the editor's own usage. The exit codes
// listed here are the kinds of HostError, which main returns unchanged, so the table and those
// values have to change together. The column order given for params is likewise the order in which
// commandParams prints.
constexpr const char* kUsage =
    "usage: orvik-host COMMAND PLUGIN [options]\n"
    "\n"
    "PLUGIN is a VST 3 bundle (Name.vst3) or its shared library, or a VST 2\n"
    "plug-in (its shared library, such as Orvik-1.5.so).\n"
    "\n"
    "commands:\n"
    "  info PLUGIN      VST 3: factory and class information, buses and parameter count;\n"
    "                   VST 2: names, version, unique id, category, pins, MIDI input\n"
    "                   and parameter count\n"
    "  params PLUGIN    one tab-separated line per parameter; VST 3: id, title, short\n"
    "                   title, units, step count, default, flags, unit id, default's text;\n"
    "                   VST 2: number, name, label, value, automatable (1 or 0), text\n"
    "  render PLUGIN --out FILE.wav [--rate HZ] [--block N] [--seconds S]\n"
    "                [--note KEY:VELOCITY:START_S:LENGTH_S]... [--set ID=VALUE[@TIME_S]]...\n"
    "                [--tempo BPM] [--state-in FILE] [--state-out FILE]\n"
    "                   plays the notes and parameter changes (ID a number or a\n"
    "                   four-character id, VALUE normalised 0 to 1) into a stereo\n"
    "                   32-bit float WAV file; the state files hold the component\n"
    "                   and controller states as a host saves them. A VST 2 plug-in\n"
    "                   takes a change at the start of the block it falls in, and its\n"
    "                   state file holds its chunk\n"
    "\n"
    "exit codes:\n"
    "  0  success\n"
    "  1  usage: a bad command line, or a state file that cannot be read\n"
    "  2  the plug-in could not be found or loaded\n"
    "  3  the plug-in failed or refused a request\n"
    "  4  an output file could not be written\n";

// Anything other than kMain reads as "aux".
std::string busTypeName(vst3::BusType type) { return type == vst3::kMain ? "main" : "aux"; }

void printBuses(vst3::IComponent* component, vst3::MediaType media, vst3::BusDirection dir, const char* label)
{
    // The heading shows the count the component reports. A bus that gives no information is
    // skipped below but keeps its number, so the listed indices can have gaps.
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
    // Locals are destroyed in reverse order, so the instance goes first, then the host
    // application, and the module it all came from goes last. Keep the declarations in this order.
    vst3::HostModule module(args.plugin);
    vst3::PFactoryInfo factoryInfo{};
    if (module.factory()->getFactoryInfo(&factoryInfo) != vst3::kResultOk)
        throw vst3::HostError(vst3::kErrorPlugin, "the factory gave no factory information");
    // The factory's text fields are fixed-size arrays, so each is passed with its own size as the
    // limit for reading it.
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
        // The fields below belong to the extended class description. For a class without one only
        // the four lines above are printed, so a reader of this output cannot expect every class
        // to have the same number of lines.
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
    // The instance is created only now, after the factory and class lines have been written. If
    // creating it throws, those lines are already out and the error follows them.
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
    // An instance is needed even for a plain listing, because the parameters are asked of its
    // controller and not of the factory.
    const vst3::int32 count = controller->getParameterCount();
    for (vst3::int32 i = 0; i < count; ++i) {
        vst3::ParameterInfo info{};
        // The complaint goes to the error stream and the loop carries on, so standard output holds
        // nothing but table rows, one for each parameter that could be described.
        if (controller->getParameterInfo(i, info) != vst3::kResultOk) {
            std::cerr << "orvik-host: parameter " << i << " has no description\n";
            continue;
        }
        // The text starts zeroed and the result of the call is not looked at, so a controller that
        // writes nothing leaves the last column empty.
        vst3::String128 text{};
        controller->getParamStringByValue(info.id, info.defaultNormalizedValue, text);
        char value[32];
        // Six decimals give a fixed form whatever the stream's settings: a default of 0.5 is
        // printed as 0.500000.
        std::snprintf(value, sizeof value, "%.6f", info.defaultNormalizedValue);
        std::cout << info.id << '\t' << vst3::fromString128(info.title) << '\t' << vst3::fromString128(info.shortTitle)
                  << '\t' << vst3::fromString128(info.units) << '\t' << info.stepCount << '\t' << value << '\t'
                  << info.flags << '\t' << info.unitId << '\t' << vst3::fromString128(text) << '\n';
    }
    return 0;
}

// Every --set id must name one of the plug-in's parameters.
void checkParameterIds(vst3::IEditController* controller, const std::vector<SetArgument>& sets)
{
    // The ids are gathered once into a set, as an id need not equal the parameter's index. A
    // parameter without a description is left out, so a --set that names it is refused too.
    std::set<vst3::ParamID> ids;
    const vst3::int32 count = controller->getParameterCount();
    for (vst3::int32 i = 0; i < count; ++i) {
        vst3::ParameterInfo info{};
        if (controller->getParameterInfo(i, info) == vst3::kResultOk)
            ids.insert(info.id);
    }
    // The first unknown id ends the command as a usage error, before any state is loaded or audio
    // rendered. With no --set arguments the check passes.
    for (const SetArgument& s : sets)
        if (!ids.count(s.id))
            throw vst3::HostError(vst3::kErrorUsage,
                                  "the plug-in has no parameter with id " + std::to_string(s.id) + " (--set)");
}

int commandRender(const Arguments& args)
{
    // The request and the files are dealt with before the module is loaded, so a problem found in
    // either ends the command without creating an instance.
    const vst3::RenderRequest request = renderRequest(args);
    const std::vector<char> stateIn = prepareRenderFiles(args);

    vst3::HostModule module(args.plugin);
    auto host = vst3::IPtr<vst3::HostApplication>::adopt(new vst3::HostApplication);
    vst3::HostInstance instance(module, host.get());
    checkParameterIds(instance.controller(), args.sets);
    // The state goes in before activation, so processing starts from it. The path is tested and
    // not the bytes, so a file that was named is handed over even if it turned out empty.
    if (!args.stateIn.empty())
        vst3::loadInstanceState(instance, stateIn);
    // Rate and block size are fixed here for the whole render. Activation, render and deactivation
    // must stay in this order, since the processor is used only in between.
    instance.activate(args.rate, args.block, vst3::kOffline);
    const vst3::RenderResult result = vst3::renderOffline(instance.processor(), request);
    instance.deactivate();
    // The state is taken after the render and after deactivation, so it is that of the instance as
    // the render left it. Without --state-out nothing is asked of the plug-in and an empty vector
    // is passed on.
    finishRender(args, result, args.stateOut.empty() ? std::vector<char>() : vst3::saveInstanceState(instance));
    return 0;
}

} // namespace

} // namespace orvik::host

int main(int argc, char** argv)
{
    using namespace orvik::host;
    try {
        // The editor command is picked out before parseArguments sees the line, because it reads
        // the raw arguments itself. It still runs inside the try block, so its errors end in the
        // same messages and exit codes.
        if (argc > 1 && std::string(argv[1]) == "editor")
            return commandEditor(argc, argv);
        const Arguments args = parseArguments(argc, argv);
        // Help is answered before the probe, so it works without a usable plug-in.
        if (args.command == "help") {
            std::cout << kUsage << "\n" << kEditorUsage;
            return 0;
        }
        // The name is checked before the plug-in is touched, so a misspelt command is reported as
        // such even when the path is wrong too. It also lets both branches below take render as
        // the remaining case without testing for it.
        if (args.command != "info" && args.command != "params" && args.command != "render")
            throw vst3::HostError(vst3::kErrorUsage, "unknown command '" + args.command + "'");
        // The probe decides which set of commands runs: Vst2 takes the first branch and any other
        // format it reports is handled as VST 3. It stays alive until the chosen command has
        // returned.
        const PluginProbe probe(args.plugin);
        if (probe.format() == PluginFormat::Vst2) {
            if (args.command == "info")
                return vst2Info(args);
            if (args.command == "params")
                return vst2Params(args);
            return vst2Render(args);
        }
        if (args.command == "info")
            return commandInfo(args);
        if (args.command == "params")
            return commandParams(args);
        return commandRender(args);
    } catch (const vst3::HostError& e) {
        std::cerr << "orvik-host: " << e.what();
        // Only a usage error gets the pointer to the help text, since the other kinds are not
        // cured by another command line.
        if (e.kind() == vst3::kErrorUsage)
            std::cerr << " (see orvik-host --help)";
        std::cerr << "\n";
        // The kind is itself the exit code: an unknown command, for example, ends with 1.
        return e.kind();
    } catch (const std::exception& e) {
        std::cerr << "orvik-host: " << e.what() << "\n";
        // Any other standard exception, such as a failed allocation, counts as a failure of the
        // plug-in and ends with code 3.
        return vst3::kErrorPlugin;
    }
}
