#include "FactoryFixture.h"

#include "core/params/ParameterRegistry.h"
#include "presets/Bank.h"
#include "presets/Preset.h"
#include "support/AudioMeasure.h"
#include "tools/presets/PresetBuilder.h"
#include "workspace/MetadataStorage.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <span>

namespace orvik::test {
namespace {

using factory::FactoryPreset;
using factory::factoryLibrary;

// The quietest and loudest peak a factory preset may have on the middle-C chord.
constexpr double kLowestPeakDb = -12.0;
constexpr double kHighestPeakDb = -3.0;
// The pitch wheel and the two global offsets belong to the instance, not the sound.
const std::set<int> kNotInPresetFiles = {findParameterIndex("bend_wheel"), findParameterIndex("osc_all_pt"),
                                         findParameterIndex("lfo_all_rt")};

TEST_F(FactoryFixture, ScanIndexesEveryPresetWithItsTagsAndAuthor) {
    MetadataStorage& storage = *core->getMetadataStorage();
    std::list<FolderRow> roots;
    ASSERT_TRUE(storage.getChildFolders(roots, true, -1).isOk());
    ASSERT_EQ(roots.size(), 1u);
    const int32_t root = roots.front().id;
    EXPECT_EQ(roots.front().presetCount, static_cast<int32_t>(factoryLibrary().size()))
        << "the factory folder holds exactly the library";

    // What the index says each preset carries, by metadata type (0 tags, 1 authors).
    std::map<int32_t, std::set<std::string>> indexed[2];
    for (int type : {0, 1}) {
        std::vector<MetadataValueItem> values;
        ASSERT_TRUE(storage.getMetadataValues(type, values).isOk());
        for (const MetadataValueItem& value : values) {
            std::list<PresetRow> rows;
            ASSERT_TRUE(storage.getPresetsByMetadata(rows, root, value.id, false, true).isOk());
            for (const PresetRow& row : rows)
                indexed[type][row.id].insert(value.value);
        }
    }
    for (const FactoryPreset& p : factoryLibrary()) {
        SCOPED_TRACE(p.folder + "/" + p.name);
        const int32_t id = presetId(p);
        ASSERT_GE(id, 0) << "not indexed";
        EXPECT_EQ(indexed[0][id], std::set<std::string>(p.tags.begin(), p.tags.end()));
        EXPECT_EQ(indexed[1][id], std::set<std::string>{factory::kFactoryAuthor});
    }
}

// One pass over the library (a new instance per preset is most of the cost): each preset
// loads, plays the chord at its level, plays middle C at its pitch, and sounds like no other.
TEST_F(FactoryFixture, EveryPresetLoadsThroughTheBrowserAndPlaysAtItsLevelAndPitchWithASoundOfItsOwn) {
    factory::PresetBuilder builder;
    const auto& library = factoryLibrary();
    std::vector<Spectra> spectra;
    for (std::size_t i = 0; i < library.size(); ++i) {
        const FactoryPreset& p = library[i];
        SCOPED_TRACE(p.folder + "/" + p.name);
        ASSERT_TRUE(loadThroughBrowser(i));
        const Preset& loaded = *core->getBank()->currentPreset();
        EXPECT_EQ(loaded.name(), p.name);
        EXPECT_EQ(loaded.getTags(), p.tags);
        EXPECT_EQ(loaded.getNotes(), p.notes);
        const auto expected = builder.build(p);
        for (int k = 0; k < Bank::kValueCount; ++k) {
            if (!kNotInPresetFiles.count(k)) {
                ASSERT_NEAR(loaded.values()[k], expected->values()[k], 1e-5) << core->getBank()->parameterKey(k);
            }
        }

        const Rendered chord = play(kMiddleCChord, 100, 1.5, 0.5);
        ASSERT_TRUE(allFinite(chord.left) && allFinite(chord.right));
        EXPECT_EQ(countDenormals(chord.left) + countDenormals(chord.right), 0u);
        const double peak = peakDbfs(chord);
        EXPECT_GE(peak, kLowestPeakDb);
        EXPECT_LE(peak, kHighestPeakDb);
        spectra.push_back(bandSpectra(chord, kSampleRate));

        if (p.pitch.pitched) {
            restartEngine();
            const Rendered note = play({60}, 100, 0.8, 0.0);
            std::vector<float> mix(note.left.size());
            for (std::size_t s = 0; s < mix.size(); ++s)
                mix[s] = note.left[s] + note.right[s];
            const auto settled = std::span<const float>(mix).subspan(static_cast<std::size_t>(0.3 * kSampleRate));
            const double expectedHz = noteHz(60 + p.pitch.semitones);
            const double hz = estimatePitchHz(settled, kSampleRate, expectedHz / 2.5, expectedHz * 2.5);
            EXPECT_NEAR(centsBetween(hz, expectedHz), 0.0, 30.0) << hz << " Hz";
        }
    }

    // Third-octave spectra that differ by less than this on average sound alike.
    constexpr double kLeastDistanceDb = 2.0;
    for (std::size_t a = 0; a < library.size(); ++a)
        for (std::size_t b = a + 1; b < library.size(); ++b)
            EXPECT_GE(spectraDistance(spectra[a], spectra[b]), kLeastDistanceDb)
                << library[a].name << " and " << library[b].name;
}

} // namespace
} // namespace orvik::test
