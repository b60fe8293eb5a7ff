/*
 * Runs a plug-in core for the factory preset tests and measures what it plays. startInstance()
 * sets up a core whose browse list matches the library order, loadThroughBrowser() selects an
 * entry in a new one, and play() sends notes and collects the audio through renderBlock(). The
 * free functions reduce a render to a peak level or a grid of band energies that can be compared.
 */
#include "FactoryFixture.h"

#include "core/events/EventBus.h"
#include "core/events/PresetEvents.h"
#include "effects/Biquad.h"
#include "engine/APlugin.h"
#include "presets/PresetReference.h"
#include "presets/Preset.h"
#include "tools/presets/PresetBuilder.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace orvik::test {

FactoryFixture::FactoryFixture() { startInstance(); }

// Processing stops before the members go; core is then destroyed ahead of folders, which is
// declared first.
FactoryFixture::~FactoryFixture() { core->setActive(false); }

void FactoryFixture::startInstance() {
    if (core)
        core->setActive(false);
    core = std::make_unique<PluginBase>();
    core->init();
    core->setSampleRate(kSampleRate);
    core->setBlockSize(kBlock);
    core->setTempo(120.0f);
    EXPECT_TRUE(core->setActive(true));

    // The browsed list is the whole library in library order, as a folder view shows it.
    std::vector<TableItem> list;
    // Position in this list is what loadThroughBrowser() selects by, so every preset is added,
    // even one whose id is -1; skipping one would shift all that follow.
    for (const factory::FactoryPreset& p : factory::factoryLibrary()) {
        TableItem item;
        item.id = presetId(p);
        item.name = p.name;
        item.factory = true;
        list.push_back(item);
    }
    core->getPresetManagerModel()->browseList = list;
}

int32_t FactoryFixture::presetId(const factory::FactoryPreset& preset) const {
    PresetReference location;
    location.name = preset.name;
    location.relPath = preset.folder;
    location.filename = preset.name + factory::kPresetExtension;
    location.factory = true;
    int32_t id = -1;
    core->getMetadataStorage()->findPresetId(location, id);
    return id;
}

bool FactoryFixture::loadThroughBrowser(std::size_t i) {
    // A new instance for every preset, as when a project opens with it: nothing one
    // preset leaves behind (random start phases, effect LFOs) colours the next.
    startInstance();
    // With the name emptied first, a name found afterwards shows that the selection loaded
    // something.
    core->getBank()->currentPreset()->setName("");
    // A host's program change, from its main thread: this thread renders, and the model
    // never reads files on the processing thread.
    std::thread host([&] {
        SwitchPresetEvent select(SwitchPresetEvent::SelectIndex, static_cast<int32_t>(i), false, true, false);
        core->getEventBus()->post(&select);
    });
    // The event lives on the host thread's stack and the lambda captures by reference, so the
    // thread is joined before the result is read.
    host.join();
    const bool loaded = !core->getBank()->currentPreset()->name().empty();
    Rendered settle;
    for (int b = 0; b < kSettleBlocks; ++b)
        renderBlock(settle);
    return loaded;
}

void FactoryFixture::restartEngine() {
    core->setActive(false);
    EXPECT_TRUE(core->setActive(true));
}

// Appends one block to out. Messages are drained first so that notes posted by play() reach the
// engine before this block, and the pointers are taken after resizing, which may move the buffers.
void FactoryFixture::renderBlock(Rendered& out) {
    core->drainUIMessages();
    const std::size_t at = out.left.size();
    out.left.resize(at + kBlock);
    out.right.resize(at + kBlock);
    float* outputs[2] = {out.left.data() + at, out.right.data() + at};
    core->getEngine()->processBlock(outputs, kBlock);
}

Rendered FactoryFixture::play(const std::vector<int>& keys, int velocity, double holdSeconds, double tailSeconds) {
    Rendered out;
    // Rounds up to whole blocks: 1.5 s is 258.4 blocks, so 259 are rendered. A tail of 0 renders
    // none, and the note-offs then wait for the next renderBlock().
    const auto blocks = [](double seconds) { return static_cast<int>(std::ceil(seconds * kSampleRate / kBlock)); };
    for (int key : keys)
        core->postFromUI({PluginBase::FromUI::NoteEvent, key, static_cast<double>(velocity)});
    for (int b = blocks(holdSeconds); b > 0; --b)
        renderBlock(out);
    for (int key : keys)
        core->postFromUI({PluginBase::FromUI::NoteEvent, key, 0.0});
    for (int b = blocks(tailSeconds); b > 0; --b)
        renderBlock(out);
    return out;
}

double peakDbfs(const Rendered& r) {
    float peak = 0.0f;
    for (const auto* channel : {&r.left, &r.right})
        for (float s : *channel)
            peak = std::max(peak, std::fabs(s));
    // The floor gives -240 dB for a silent or empty render instead of the logarithm of zero. A NaN
    // sample never replaces the peak, so finiteness has to be checked separately.
    return 20.0 * std::log10(std::max(peak, 1e-12f));
}

Spectra bandSpectra(const Rendered& r, float sampleRate) {
    std::vector<float> mix(r.left.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        mix[i] = 0.5f * (r.left[i] + r.right[i]);
    // Rounds down, leaving up to three samples at the end unmeasured.
    const std::size_t slice = mix.size() / kSpectrumSlices;
    Spectra cells{};
    std::vector<float> band(mix.size()), unused(mix.size());
    for (int b = 0; b < kSpectrumBands; ++b) {
        // Three bands per octave: band 0 is at 50 Hz, band 3 at 100 Hz and band 25 at about 16.1
        // kHz.
        const float hz = 50.0f * std::pow(2.0f, static_cast<float>(b) / 3.0f);
        // The filters work in place, so each band starts again from the unfiltered mix.
        band = mix;
        // Two third-octave band-passes in a row make the bands overlap little.
        for (Biquad& filter : std::array<Biquad, 2>{})
            filter.process(static_cast<int>(band.size()), sampleRate, Biquad::BandPassPeak, hz, 1.0f / 3.0f, 0.0f,
                           1, band.data(), unused.data());
        for (int t = 0; t < kSpectrumSlices; ++t) {
            double energy = 1e-20;
            for (std::size_t i = t * slice; i < (t + 1) * slice; ++i)
                energy += static_cast<double>(band[i]) * band[i];
            cells[t * kSpectrumBands + b] = 10.0 * std::log10(energy);
        }
    }
    // One reference for the whole grid keeps the differences between slices, and so the envelope.
    // In a silent render all cells are equal and become 0, not -60.
    const double loudest = *std::max_element(cells.begin(), cells.end());
    for (double& c : cells)
        c = std::max(c - loudest, -60.0);
    return cells;
}

// An even 2 dB difference gives 2, while a single cell 20 dB off among the 104 gives about 1.96.
double spectraDistance(const Spectra& a, const Spectra& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum / static_cast<double>(a.size()));
}

} // namespace orvik::test
