#pragma once

// Driving a plug-in's processor block by block as a host does, and rendering
// notes and parameter automation offline into memory.

#include "platform/vst3/HostInstance.h"
#include "platform/vst3/HostObjects.h"

#include <vector>

namespace vst3 {

// One processor call at a time over buffers of its own; the events, parameter
// changes and context filled in before a call go with that call and are cleared after.
class BlockProcessor {
public:
    BlockProcessor(IAudioProcessor* processor, int32 maxBlock, double sampleRate);
    ~BlockProcessor();
    BlockProcessor(const BlockProcessor&) = delete;
    BlockProcessor& operator=(const BlockProcessor&) = delete;

    ParameterChanges& changes() { return *changes_; }
    EventList& events() { return *events_; }
    ProcessContext& context() { return context_; }
    float* left() { return left_.data(); }
    float* right() { return right_.data(); }
    uint64 silenceFlags() const { return output_.silenceFlags; }
    // Fills both output buffers with a value, so a test sees what process wrote.
    void fillOutputs(float value);

    // Calls process with n samples (at most the maximum block); afterwards the
    // events and parameter changes are empty and the musical position has advanced.
    tresult process(int32 n, bool withContext = true);

private:
    IAudioProcessor* processor_;
    int32 maxBlock_;
    double sampleRate_;
    std::vector<float> left_;
    std::vector<float> right_;
    float* channels_[2];
    AudioBusBuffers output_{};
    ParameterChanges* changes_;
    EventList* events_;
    ProcessContext context_{};
};

struct RenderNote {
    int key = 60;
    float velocity = 0.8f; // 0 to 1
    int64 startFrame = 0;
    int64 endFrame = 0;
};

struct RenderChange {
    ParamID id = 0;
    double value = 0;
    int64 frame = 0;
};

struct RenderRequest {
    double sampleRate = 44100;
    int32 blockSize = 256;
    int64 frames = 0;
    double tempo = 120;
    std::vector<RenderNote> notes;
    std::vector<RenderChange> changes;
};

struct RenderResult {
    std::vector<float> left;
    std::vector<float> right;
};

// A note's start or end on its frame. Any plug-in format's render delivers them
// in timeline order.
struct NoteEdge {
    int64 frame = 0;
    bool on = false;
    int key = 60;
    float velocity = 0.0f; // of a start, 0 to 1
};

// Every start and end of the notes in time order; on one frame, the end of a note
// begun earlier (so a repeated key restarts), then note starts, then the end of a
// note that begins on that frame (a note shorter than a sample still ends).
std::vector<NoteEdge> noteTimeline(const std::vector<RenderNote>& notes);

// Renders an activated instance: notes become note-on and note-off events at
// their sample offsets, changes become points of the host parameter queues.
RenderResult renderOffline(IAudioProcessor* processor, const RenderRequest& request);

// The two states as a host keeps them in a project, in one record:
// "OVS3", then the component state and the controller state, each as a
// little-endian uint32 size followed by its bytes.
std::vector<char> saveInstanceState(HostInstance& instance);
// Restores a record as a host does: component state, then the controller is
// told the component state, then the controller state. Throws HostError when
// the record is malformed or the plug-in refuses it.
void loadInstanceState(HostInstance& instance, const std::vector<char>& record);

} // namespace vst3
