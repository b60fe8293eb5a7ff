/*
 * Drives a processor through a whole render without an audio device, and packs a plug-in's two
 * states into one byte record and back. renderOffline turns notes into sorted edges, cuts the
 * timeline into blocks, and puts the edges and changes of each block into a BlockProcessor before
 * calling process. The BlockProcessor owns the buffers, queues and musical position, which carry
 * over from one block to the next. The state functions share the part format written by appendPart
 * and read by readPart.
 */
#include "platform/vst3/OfflineRender.h"

#include "platform/vst3/Streams.h"

#include <algorithm>
#include <cstring>

namespace vst3 {

BlockProcessor::BlockProcessor(IAudioProcessor* processor, int32 maxBlock, double sampleRate)
    : processor_(processor), maxBlock_(std::max<int32>(1, maxBlock)), sampleRate_(sampleRate),
      left_(static_cast<std::size_t>(maxBlock_)), right_(static_cast<std::size_t>(maxBlock_)),
      changes_(new ParameterChanges), events_(new EventList)
{
    // The bus record points into these vectors, so they must not be resized afterwards.
    channels_[0] = left_.data();
    channels_[1] = right_.data();
    output_.numChannels = 2;
    output_.channelBuffers32 = channels_;
    context_.sampleRate = sampleRate;
    context_.tempo = 120;
    context_.timeSigNumerator = 4;
    context_.timeSigDenominator = 4;
    context_.state = ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid |
                     ProcessContext::kTimeSigValid;
}

BlockProcessor::~BlockProcessor()
{
    changes_->release();
    events_->release();
}

void BlockProcessor::fillOutputs(float value)
{
    std::fill(left_.begin(), left_.end(), value);
    std::fill(right_.begin(), right_.end(), value);
}

tresult BlockProcessor::process(int32 n, bool withContext)
{
    // The buffers hold maxBlock_ samples, so a larger request is cut down to fit; a negative one
    // becomes an empty block.
    n = std::clamp<int32>(n, 0, maxBlock_);
    ProcessData data{};
    data.processMode = kOffline;
    data.symbolicSampleSize = kSample32;
    data.numSamples = n;
    data.numInputs = 0;
    data.numOutputs = 1;
    data.outputs = &output_;
    data.inputParameterChanges = changes_;
    data.inputEvents = events_;
    data.processContext = withContext ? &context_ : nullptr;
    // output_ is reused, so without this reset a plug-in that leaves the flags alone would appear
    // to repeat those of the last block.
    output_.silenceFlags = 0;
    const tresult result = processor_->process(data);
    changes_->clear();
    events_->clear();
    // The position moves on even if the call failed or was made without a context. At 44100 Hz and
    // tempo 120, 22050 samples advance projectTimeMusic by 22050 / 44100 * 120 / 60 = 1 quarter
    // note.
    context_.projectTimeSamples += n;
    context_.continousTimeSamples += n;
    context_.projectTimeMusic += n / sampleRate_ * context_.tempo / 60.0;
    return result;
}

std::vector<NoteEdge> noteTimeline(const std::vector<RenderNote>& notes)
{
    struct Ranked {
        int rank;
        NoteEdge edge;
    };
    std::vector<Ranked> ranked;
    for (const RenderNote& note : notes) {
        ranked.push_back({1, {note.startFrame, true, note.key, note.velocity}});
        // The rank orders edges that share a frame. If one note ends at 100 and another of the
        // same key starts there, the end (0) goes before the start (1); a note from 100 to 100
        // gets rank 2 for its end, which therefore follows its own start.
        ranked.push_back({note.endFrame > note.startFrame ? 0 : 2, {note.endFrame, false, note.key, 0.0f}});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.edge.frame != b.edge.frame ? a.edge.frame < b.edge.frame : a.rank < b.rank;
    });
    std::vector<NoteEdge> edges;
    edges.reserve(ranked.size());
    for (const Ranked& r : ranked)
        edges.push_back(r.edge);
    return edges;
}

RenderResult renderOffline(IAudioProcessor* processor, const RenderRequest& request)
{
    RenderResult result;
    const int64 frames = std::max<int64>(0, request.frames);
    result.left.resize(static_cast<std::size_t>(frames));
    result.right.resize(static_cast<std::size_t>(frames));
    BlockProcessor block(processor, request.blockSize, request.sampleRate);
    block.context().tempo = request.tempo;
    const std::vector<NoteEdge> edges = noteTimeline(request.notes);
    // A queue's points go in time order, whatever order the changes were given in.
    std::vector<RenderChange> changes = request.changes;
    std::stable_sort(changes.begin(), changes.end(),
                     [](const RenderChange& a, const RenderChange& b) { return a.frame < b.frame; });
    std::size_t nextEvent = 0;
    std::size_t nextChange = 0;
    // With 600 frames and a block size of 256 the blocks are 256, 256 and 88 samples. Both cursors
    // only move forward, so each change and edge is looked at once; those at or after the last
    // frame are not sent.
    for (int64 pos = 0; pos < frames; pos += request.blockSize) {
        const int32 n = static_cast<int32>(std::min<int64>(request.blockSize, frames - pos));
        // Events before the render's start (negative frames) are dropped.
        for (; nextChange < changes.size() && changes[nextChange].frame < pos + n; ++nextChange) {
            const RenderChange& c = changes[nextChange];
            if (c.frame >= pos)
                block.changes().add(c.id, static_cast<int32>(c.frame - pos), c.value);
        }
        for (; nextEvent < edges.size() && edges[nextEvent].frame < pos + n; ++nextEvent) {
            const NoteEdge& edge = edges[nextEvent];
            if (edge.frame < pos)
                continue;
            // Offsets count from the start of the block: an edge at frame 300 falls in the block
            // that starts at 256 and gets offset 44.
            const auto offset = static_cast<int32>(edge.frame - pos);
            const auto key = static_cast<int16>(edge.key);
            Event e = edge.on ? EventList::noteOn(offset, key, edge.velocity) : EventList::noteOff(offset, key);
            block.events().addEvent(e);
        }
        // A plug-in that writes nothing then yields silence and not the samples of the previous
        // block.
        block.fillOutputs(0.0f);
        block.process(n);
        std::copy(block.left(), block.left() + n, result.left.begin() + pos);
        std::copy(block.right(), block.right() + n, result.right.begin() + pos);
    }
    return result;
}

namespace {

constexpr char kStateMagic[4] = {'O', 'V', 'S', '3'};
// A project never holds an instrument state this large; a bigger size is corruption.
constexpr uint32 kMaxStatePart = 64u << 20;

void appendPart(std::vector<char>& out, const std::vector<char>& part)
{
    const uint32 size = static_cast<uint32>(part.size());
    const char* s = reinterpret_cast<const char*>(&size);
    out.insert(out.end(), s, s + 4);
    out.insert(out.end(), part.begin(), part.end());
}

std::vector<char> readPart(const std::vector<char>& record, std::size_t& pos)
{
    uint32 size = 0;
    // Callers keep pos at or below the record's size; otherwise this unsigned subtraction would
    // wrap and let the check pass.
    if (record.size() - pos < 4)
        throw HostError(kErrorUsage, "the state record is cut short");
    std::memcpy(&size, record.data() + pos, 4);
    pos += 4;
    // Comparing with the bytes left, and not adding size to pos, leaves nothing to overflow. The
    // check must precede the copy, since size comes straight from the record.
    if (size > kMaxStatePart || record.size() - pos < size)
        throw HostError(kErrorUsage, "the state record is cut short or damaged");
    std::vector<char> part(record.begin() + static_cast<std::ptrdiff_t>(pos),
                           record.begin() + static_cast<std::ptrdiff_t>(pos + size));
    pos += size;
    return part;
}

} // namespace

// Either half failing throws, so a caller never receives a record with one state in it. Two empty
// states still give 12 bytes: the mark and two zero sizes.
std::vector<char> saveInstanceState(HostInstance& instance)
{
    auto componentState = IPtr<MemoryStream>::adopt(new MemoryStream);
    if (instance.component()->getState(componentState.get()) != kResultOk)
        throw HostError(kErrorPlugin, "the plug-in could not save its component state");
    auto controllerState = IPtr<MemoryStream>::adopt(new MemoryStream);
    if (instance.controller()->getState(controllerState.get()) != kResultOk)
        throw HostError(kErrorPlugin, "the plug-in could not save its controller state");
    std::vector<char> record(kStateMagic, kStateMagic + 4);
    appendPart(record, componentState->data());
    appendPart(record, controllerState->data());
    return record;
}

void loadInstanceState(HostInstance& instance, const std::vector<char>& record)
{
    if (record.size() < 4 || std::memcmp(record.data(), kStateMagic, 4) != 0)
        throw HostError(kErrorUsage, "not a saved plug-in state");
    std::size_t pos = 4;
    // Both parts are read in the order they were saved, and before the plug-in is touched, so a
    // damaged record throws while the instance still has its old state.
    auto componentState = IPtr<MemoryStream>::adopt(new MemoryStream(readPart(record, pos)));
    auto controllerState = IPtr<MemoryStream>::adopt(new MemoryStream(readPart(record, pos)));
    if (instance.component()->setState(componentState.get()) != kResultOk)
        throw HostError(kErrorPlugin, "the plug-in refused the saved component state");
    // setState has moved the read position, and the controller must see the same bytes from the
    // beginning.
    componentState->rewind();
    instance.controller()->setComponentState(componentState.get());
    if (instance.controller()->setState(controllerState.get()) != kResultOk)
        throw HostError(kErrorPlugin, "the plug-in refused the saved controller state");
}

} // namespace vst3
