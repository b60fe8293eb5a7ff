// The two states a host keeps in its project: the component state (the current
// values and the special values, little-endian) and the controller state (the
// host state blob of the core's Chunk, passed through as it stands).

#include "formats/vst3/PlugProcessor.h"
#include "core/RelaxedAccess.h"

#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "platform/vst3/Streams.h"

#include <cmath>
#include <vector>

namespace orvik {

namespace {

// Room reserved up front for a controller state; larger ones grow the buffer.
constexpr std::size_t kControllerStateReserve = 16384;
// No host state blob comes near this; a larger stream is not ours.
constexpr std::size_t kControllerStateLimit = 64u << 20;

float finiteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }

} // namespace

vst3::tresult PlugProcessor::saveComponentState(vst3::IBStream* state)
{
    if (!state)
        return vst3::kResultFalse;
    reportPendingRestart();
    specialValues[kSpecialBypass].store(bypassed.load() ? 1.0f : 0.0f);
    vst3::IBStreamer out(state);
    bool ok = out.writeInt32(kCoreParameterCount);
    const float* values = core.getParameterValues();
    for (int i = 0; ok && i < kCoreParameterCount; ++i)
        ok = out.writeFloat(loadRelaxed(values[i])); // the processing thread may be writing it
    ok = ok && out.writeInt32(kSpecialParameterCount);
    for (int i = 0; ok && i < kSpecialParameterCount; ++i)
        ok = out.writeFloat(specialValues[static_cast<std::size_t>(i)].load());
    return ok ? vst3::kResultOk : vst3::kResultFalse;
}

vst3::tresult PlugProcessor::loadComponentState(vst3::IBStream* state)
{
    if (!state)
        return vst3::kResultFalse;
    reportPendingRestart();
    vst3::IBStreamer in(state);
    vst3::int32 count = 0;
    if (!in.readInt32(count) || count < 1 || count > kCoreParameterCount)
        return vst3::kResultFalse;
    std::vector<float> values(static_cast<std::size_t>(count));
    if (!in.readRaw(values.data(), values.size() * sizeof(float)))
        return vst3::kResultFalse;
    vst3::int32 extras = 0;
    if (!in.readInt32(extras))
        return vst3::kResultFalse;
    // Extras are read in full before any of them is applied.
    std::array<float, kSpecialParameterCount> specials{};
    const int specialCount = std::min<int>(std::max<vst3::int32>(extras, 0), kSpecialParameterCount);
    if (specialCount > 0 && !in.readRaw(specials.data(), static_cast<std::size_t>(specialCount) * sizeof(float)))
        return vst3::kResultFalse;

    // From here the state is applied: a load wins over every edit made before it.
    PluginBase::StateLoad load(core);
    for (int i = 0; i < specialCount; ++i)
        specialValues[static_cast<std::size_t>(i)].store(finiteOrZero(specials[static_cast<std::size_t>(i)]));
    Bank* bank = core.getBank();
    for (int j = 0; j < kCoreParameterCount; ++j) {
        const float v = j < count ? finiteOrZero(values[static_cast<std::size_t>(j)]) : bank->currentValue(j);
        bank->parameterDescriptor(j)->setNormalized(v);
    }
    const bool on = specialValues[kSpecialBypass].load() > 0.0f;
    if (on != bypassed.load()) {
        bypassed.store(on);
        bypassRamp.store(on ? 1 : -1);
    }
    core.reloadCurrentPreset(true);
    return vst3::kResultOk;
}

vst3::tresult PlugProcessor::saveControllerState(vst3::IBStream* state)
{
    if (!state)
        return vst3::kResultFalse;
    reportPendingRestart();
    const uint8_t* blob = nullptr;
    const int length = core.getChunk()->getState(&blob);
    // An empty blob is a failure to build one, not an empty state.
    if (length <= 0 || !blob)
        return vst3::kResultFalse;
    vst3::IBStreamer out(state);
    return out.writeRaw(blob, static_cast<std::size_t>(length)) ? vst3::kResultOk : vst3::kResultFalse;
}

vst3::tresult PlugProcessor::loadControllerState(vst3::IBStream* state)
{
    if (!state)
        return vst3::kResultFalse;
    reportPendingRestart();
    std::vector<char> bytes;
    vst3::IBStreamer in(state);
    if (!in.readToEnd(bytes, kControllerStateReserve, kControllerStateLimit) || bytes.empty())
        return vst3::kResultFalse;
    {
        PluginBase::StateLoad load(core);
        if (!core.getChunk()->setState(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size())))
            return vst3::kResultFalse;
        core.applyRestoredTuning();
        core.reloadCurrentPreset(true);
    }
    // An open editor shows the restored sound's name and values.
    ReloadChunkEvent reloaded;
    core.getEventBus()->post(&reloaded);
    return vst3::kResultOk;
}

} // namespace orvik
