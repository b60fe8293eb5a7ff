/*
 * The VST 2 side of the host's info, parameter list and render commands. Each command loads its
 * own plug-in instance, which is released when the function returns or throws. The render checks
 * files and parameter ids first, then restores the state, starts processing, and feeds changes and
 * notes block by block. It stops the plug-in before saving the state and writes files only at the
 * end.
 */
#include "tools/host/Vst2Commands.h"

#include "platform/vst2/HostPlugin.h"
#include "platform/vst3/HostModule.h"
#include "tools/host/HostFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>

namespace orvik::host {

using namespace vst2;

// Turns the loader's own exception into the HostError used by the other commands, keeping a
// plug-in that refused apart from one that could not be loaded.
std::unique_ptr<HostPlugin> loadVst2Plugin(const std::string& path)
{
    try {
        return std::make_unique<HostPlugin>(path);
    } catch (const LoadError& e) {
        throw vst3::HostError(e.kind() == LoadError::Refused ? vst3::kErrorPlugin : vst3::kErrorLoad, e.what());
    }
}

namespace {

// Reads the id from its highest byte down, so 0x41424344 gives "ABCD". Bytes outside printable
// ASCII become '?', which keeps control characters out of the output.
std::string fourCharText(VstInt32 id)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((static_cast<std::uint32_t>(id) >> shift) & 0xFF);
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return text;
}

const char* categoryName(VstIntPtr category)
{
    switch (category) {
    case kPlugCategEffect:
        return "effect";
    case kPlugCategSynth:
        return "instrument";
    case kPlugCategShell:
        return "shell";
    case kPlugCategGenerator:
        return "generator";
    default:
        return "other";
    }
}

bool canDo(HostPlugin& plugin, const char* what)
{
    // The dispatcher takes a mutable pointer, so the literal is copied first. A plug-in answers 1
    // for yes, 0 for don't know and -1 for no; only a positive answer counts.
    std::string text = what;
    return plugin.dispatch(effCanDo, 0, 0, text.data()) > 0;
}

} // namespace

int vst2Info(const Arguments& args)
{
    auto plugin = loadVst2Plugin(args.plugin);
    const AEffect* e = plugin->effect();
    const VstIntPtr category = plugin->dispatch(effGetPlugCategory);
    std::cout << "format: VST 2\n"
              << "effect name: " << plugin->text(effGetEffectName) << "\n"
              << "vendor: " << plugin->text(effGetVendorString) << "\n"
              << "product: " << plugin->text(effGetProductString) << "\n"
              << "vendor version: " << plugin->dispatch(effGetVendorVersion) << "\n"
              << "unique id: " << fourCharText(e->uniqueID) << " (" << e->uniqueID << ")\n"
              << "vst version: " << plugin->dispatch(effGetVstVersion) << "\n"
              << "category: " << categoryName(category) << " (" << category << ")\n"
              << "flags: " << e->flags << (e->flags & effFlagsIsSynth ? " synth" : "")
              << (e->flags & effFlagsCanReplacing ? " replacing" : "")
              << (e->flags & effFlagsProgramChunks ? " chunks" : "") << (e->flags & effFlagsHasEditor ? " editor" : "")
              << "\n"
              << "audio inputs: " << e->numInputs << "\n"
              << "audio outputs: " << e->numOutputs << "\n";
    for (VstInt32 i = 0; i < e->numOutputs; ++i) {
        VstPinProperties pin{};
        // An output whose properties the plug-in does not supply is left out of the list. The
        // label may fill its array without a terminating zero, hence the bounded length.
        if (plugin->dispatch(effGetOutputProperties, i, 0, &pin))
            std::cout << "  " << i << ": \"" << std::string(pin.label, strnlen(pin.label, sizeof pin.label)) << "\""
                      << (pin.flags & kVstPinIsStereo ? " stereo" : "") << "\n";
    }
    std::cout << "midi input: " << (canDo(*plugin, "receiveVstMidiEvent") ? "yes" : "no") << "\n"
              << "programs: " << e->numPrograms << "\n"
              << "parameters: " << e->numParams << "\n";
    return 0;
}

int vst2Params(const Arguments& args)
{
    auto plugin = loadVst2Plugin(args.plugin);
    for (VstInt32 i = 0; i < plugin->effect()->numParams; ++i) {
        char value[32];
        std::snprintf(value, sizeof value, "%.6f", plugin->getParameter(i));
        // One tab-separated line per parameter: index, name, label, value, automatable as 1 or 0,
        // and display text.
        std::cout << i << '\t' << plugin->text(effGetParamName, i) << '\t' << plugin->text(effGetParamLabel, i) << '\t'
                  << value << '\t' << (plugin->dispatch(effCanBeAutomated, i) ? 1 : 0) << '\t'
                  << plugin->text(effGetParamDisplay, i) << '\n';
    }
    return 0;
}

int vst2Render(const Arguments& args)
{
    vst3::RenderRequest request = renderRequest(args);
    // Runs before the plug-in is loaded, so an unusable path costs no load.
    const std::vector<char> stateIn = prepareRenderFiles(args);

    auto plugin = loadVst2Plugin(args.plugin);
    // VST 2 parameters are addressed by index, so with 3 parameters only ids 0 to 2 pass. The
    // count is known only after loading.
    for (const SetArgument& s : args.sets)
        if (s.id >= static_cast<vst3::ParamID>(plugin->effect()->numParams))
            throw vst3::HostError(vst3::kErrorUsage,
                                  "the plug-in has no parameter with id " + std::to_string(s.id) + " (--set)");
    // The state goes in before any --set change, so a change at frame 0 overrides the saved value.
    if (!args.stateIn.empty() && plugin->loadChunk(stateIn) <= 0)
        throw vst3::HostError(vst3::kErrorPlugin, "the plug-in refused the saved state '" + args.stateIn + "'");

    plugin->time().tempo = request.tempo;
    plugin->start(static_cast<float>(request.sampleRate), request.blockSize);

    vst3::RenderResult result;
    // A negative length becomes 0, since converting it to an unsigned size would ask for a huge
    // buffer.
    const auto frames = static_cast<std::size_t>(std::max<vst3::int64>(0, request.frames));
    result.left.resize(frames);
    result.right.resize(frames);
    const std::vector<vst3::NoteEdge> edges = vst3::noteTimeline(request.notes);
    // The loop below passes over the changes once, so they must be in frame order. The stable sort
    // keeps equal frames in command-line order, and the last --set for a parameter wins.
    std::stable_sort(request.changes.begin(), request.changes.end(),
                     [](const vst3::RenderChange& a, const vst3::RenderChange& b) { return a.frame < b.frame; });
    std::size_t nextEdge = 0;
    std::size_t nextChange = 0;
    std::vector<VstMidiEvent> events;
    for (vst3::int64 pos = 0; pos < request.frames; pos += request.blockSize) {
        // The last block may be short: 1000 frames in blocks of 256 end with one of 232.
        const auto n = static_cast<VstInt32>(std::min<vst3::int64>(request.blockSize, request.frames - pos));
        // A VST 2 plug-in takes a parameter change at the start of the block it falls in.
        for (; nextChange < request.changes.size() && request.changes[nextChange].frame < pos + n; ++nextChange) {
            // With blocks of 256, a change at frame 300 is set before the block starting at 256.
            // One at or past the end of the render is not applied.
            const vst3::RenderChange& c = request.changes[nextChange];
            plugin->setParameter(static_cast<VstInt32>(c.id), static_cast<float>(c.value));
        }
        events.clear();
        for (; nextEdge < edges.size() && edges[nextEdge].frame < pos + n; ++nextEdge) {
            const vst3::NoteEdge& edge = edges[nextEdge];
            VstMidiEvent e{};
            e.type = kVstMidiType;
            e.byteSize = sizeof e;
            // Notes keep their exact frame as an offset into the block: an edge at frame 300 in
            // the block from 256 gets 44.
            e.deltaFrames = static_cast<VstInt32>(edge.frame - pos);
            e.midiData[0] = static_cast<char>(edge.on ? 0x90 : 0x80);
            e.midiData[1] = static_cast<char>(edge.key & 0x7F);
            // A note-on with velocity 0 means note-off in MIDI, so a very soft note is raised to
            // 1.
            e.midiData[2] = static_cast<char>(
                edge.on ? std::clamp(static_cast<int>(std::lround(edge.velocity * 127.0f)), 1, 127) : 0);
            events.push_back(e);
        }
        // The events must arrive before the process call for the block their offsets refer to.
        if (!events.empty())
            plugin->sendEvents(events);
        plugin->process(result.left.data() + pos, result.right.data() + pos, n);
    }
    plugin->stop();
    std::vector<char> stateOut;
    if (!args.stateOut.empty()) {
        stateOut = plugin->saveChunk();
        // An empty chunk counts as a failure, and throwing here means the WAV file is not written
        // either.
        if (stateOut.empty())
            throw vst3::HostError(vst3::kErrorPlugin, "the plug-in could not save its state");
    }
    finishRender(args, result, stateOut);
    return 0;
}

} // namespace orvik::host
