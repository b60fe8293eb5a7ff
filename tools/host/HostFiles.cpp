/*
 * These functions do the file work before and after an offline render and turn the command line
 * into the request the render runs on. Paths are checked and the saved state is read first, so a
 * bad path ends the command early; the results are written once the audio exists. Failures become
 * HostError, with the usage code for input and the output code for files to be written.
 */
#include "tools/host/HostFiles.h"

#include "platform/vst3/HostModule.h"
#include "tools/host/WavFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace orvik::host {

std::vector<char> readStateFile(const std::string& path)
{
    std::error_code ec;
    // A folder can be opened as a stream on Linux and fails only when read, so it is turned away
    // by name first.
    if (std::filesystem::is_directory(path, ec))
        throw vst3::HostError(vst3::kErrorUsage, "'" + path + "' is a folder, not a state file");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw vst3::HostError(vst3::kErrorUsage, "cannot read state file '" + path + "'");
    std::vector<char> bytes(std::istreambuf_iterator<char>(file), {});
    // Reaching the end sets other flags than bad(), so only a real read error throws; an empty
    // file gives an empty vector.
    if (file.bad())
        throw vst3::HostError(vst3::kErrorUsage, "cannot read state file '" + path + "'");
    return bytes;
}

void checkWritable(const std::string& path, const std::string& what)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(path, ec))
        throw vst3::HostError(vst3::kErrorOutput, "cannot write " + what + " '" + path + "': it is a folder");
    // This has to be known before the open below, which creates a missing file.
    const bool existed = fs::exists(path, ec);
    if (!std::ofstream(path, std::ios::binary | std::ios::app))
        throw vst3::HostError(vst3::kErrorOutput, "cannot write " + what + " '" + path + "'");
    // A render that fails later then leaves no empty file behind.
    if (!existed)
        fs::remove(path, ec);
}

std::vector<char> prepareRenderFiles(const Arguments& args)
{
    std::vector<char> stateIn;
    if (!args.stateIn.empty())
        stateIn = readStateFile(args.stateIn);
    checkWritable(args.out, "the WAV file");
    if (!args.stateOut.empty())
        checkWritable(args.stateOut, "the state file");
    return stateIn;
}

vst3::RenderRequest renderRequest(const Arguments& args)
{
    vst3::RenderRequest request;
    request.sampleRate = args.rate;
    request.blockSize = args.block;
    request.frames = args.frameAt(args.seconds);
    request.tempo = args.tempo;
    for (const NoteArgument& n : args.notes) {
        vst3::RenderNote note;
        note.key = n.key;
        // MIDI velocity becomes a fraction: 127 gives 1.0 and 64 about 0.504.
        note.velocity = static_cast<float>(n.velocity / 127.0);
        note.startFrame = args.frameAt(n.start);
        // The end is converted from the summed time, so a note at 0.5 s lasting 0.25 s ends on the
        // very frame where one at 0.75 s starts.
        note.endFrame = args.frameAt(n.start + n.length);
        request.notes.push_back(note);
    }
    for (const SetArgument& s : args.sets)
        request.changes.push_back({s.id, s.value, args.frameAt(s.time)});
    return request;
}

void finishRender(const Arguments& args, const vst3::RenderResult& result, const std::vector<char>& state)
{
    if (!writeFloatWav(args.out, result.left, result.right, static_cast<int>(std::lround(args.rate))))
        throw vst3::HostError(vst3::kErrorOutput, "cannot write '" + args.out + "'");
    if (!args.stateOut.empty()) {
        std::ofstream file(args.stateOut, std::ios::binary | std::ios::trunc);
        file.write(state.data(), static_cast<std::streamsize>(state.size()));
        // A failed open leaves the stream failed through the write, so this one test covers both.
        if (!file)
            throw vst3::HostError(vst3::kErrorOutput, "cannot write state file '" + args.stateOut + "'");
    }
    // The peak is linear, over both channels, and stays 0 for an empty render; right must be as
    // long as left.
    float peak = 0;
    for (std::size_t i = 0; i < result.left.size(); ++i)
        peak = std::max({peak, std::fabs(result.left[i]), std::fabs(result.right[i])});
    std::cout << "rendered " << result.left.size() << " frames (" << args.seconds << " s at " << args.rate
              << " Hz) into " << args.out << ", peak " << peak << "\n";
}

} // namespace orvik::host
