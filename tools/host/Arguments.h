#pragma once

// The command line of orvik-host.

#include "platform/vst3/Types.h"

#include <string>
#include <vector>

namespace orvik::host {

struct NoteArgument {
    int key = 60;
    int velocity = 100;
    double start = 0;
    double length = 1;
};

struct SetArgument {
    vst3::ParamID id = 0;
    double value = 0;
    double time = 0;
};

struct Arguments {
    std::string command;
    std::string plugin;
    std::string out;
    double rate = 44100;
    int block = 256;
    double seconds = 4;
    double tempo = 120;
    std::vector<NoteArgument> notes;
    std::vector<SetArgument> sets;
    std::string stateIn;
    std::string stateOut;

    // The frame of a time in seconds at the render's rate.
    vst3::int64 frameAt(double seconds) const;
};

// Throws vst3::HostError (usage) with a message naming the bad argument.
Arguments parseArguments(int argc, char** argv);

} // namespace orvik::host
