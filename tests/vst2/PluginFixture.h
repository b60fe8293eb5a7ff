#pragma once

// A plug-in created in this process through its entry point by a recording host,
// with its settings folders pointed at temporary ones.

#include "core/events/PresetEvents.h"
#include "engine/APlugin.h"
#include "formats/vst2_au/Orvik.h"
#include "platform/vst2/HostPlugin.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace orvik::test {

inline vst2::VstMidiEvent midiEvent(int offset, int status, int data1, int data2)
{
    vst2::VstMidiEvent e{};
    e.type = vst2::kVstMidiType;
    e.byteSize = sizeof e;
    e.deltaFrames = offset;
    e.midiData[0] = static_cast<char>(status);
    e.midiData[1] = static_cast<char>(data1);
    e.midiData[2] = static_cast<char>(data2);
    return e;
}

// Every preset switch posted on the plug-in's event bus, with the posting thread.
class SwitchRecorder : public IEventProcessor {
public:
    int process(IEvent* event) override
    {
        if (auto* s = dynamic_cast<SwitchPresetEvent*>(event))
            switches.push_back({*s, std::this_thread::get_id()});
        return 0;
    }
    struct Seen {
        SwitchPresetEvent event;
        std::thread::id thread;
    };
    std::vector<Seen> switches;
};

// Stereo output rendered block by block.
struct Rendered {
    std::vector<float> left;
    std::vector<float> right;
};

class PluginTest : public ::testing::Test {
protected:
    std::unique_ptr<vst2::HostPlugin> makePlugin(vst2::HostIdentity identity = {})
    {
        return std::make_unique<vst2::HostPlugin>(&createOrvikEffect, std::move(identity));
    }

    static Orvik& orvik(vst2::HostPlugin& host)
    {
        return *dynamic_cast<Orvik*>(static_cast<vst2::AudioEffect*>(host.effect()->object));
    }

    // Renders `frames` samples in host blocks of `block`, sending `events` (offsets
    // counted from the start of the render) before the block they fall in.
    static Rendered render(vst2::HostPlugin& host, int frames, int block,
                           const std::vector<vst2::VstMidiEvent>& events = {})
    {
        Rendered out;
        out.left.assign(static_cast<std::size_t>(frames), 0.0f);
        out.right.assign(static_cast<std::size_t>(frames), 0.0f);
        for (int pos = 0; pos < frames; pos += block) {
            const int n = std::min(block, frames - pos);
            std::vector<vst2::VstMidiEvent> now;
            for (vst2::VstMidiEvent e : events) {
                if (e.deltaFrames >= pos && e.deltaFrames < pos + n) {
                    e.deltaFrames -= pos;
                    now.push_back(e);
                }
            }
            if (!now.empty())
                host.sendEvents(now);
            host.process(out.left.data() + pos, out.right.data() + pos, n);
        }
        return out;
    }

    ScopedKnownFolders folders;
};

} // namespace orvik::test
