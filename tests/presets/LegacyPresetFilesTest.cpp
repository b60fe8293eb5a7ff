/*
 * Checks the reading and writing of the older binary bank and preset formats against fixed sizes,
 * offsets and value counts. A source bank is filled with seeded random presets, turned into bytes,
 * in some tests cut or altered, and read into a target bank whose current values serve as
 * recognisable filler. Results are compared value by value, and refused input must leave a
 * snapshot of the target unchanged. The last test takes the same route through a file in a
 * temporary folder.
 */
#include "presets/LegacyPresetFiles.h"

#include "presets/Bank.h"
#include "presets/Preset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ConfiguredBank.h"
#include "support/TestFolders.h"

namespace orvik {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class LegacyFilesTest : public ::testing::Test {
protected:
    // Every working copy of `bank` gets its own name, notes, kind and valid values;
    // the current copy's values also go into the records, as a user would have set them.
    static void fillDistinct(Bank& bank, unsigned seed) {
        // The seed fixes the generator's sequence, so a failure can be repeated, and different
        // seeds keep the contents of source and target apart.
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int r = 0; r < Bank::kPresetCount; ++r) {
            Preset* p = bank.preset(r);
            p->setName(("Sound " + std::to_string(r) + " \xC3\xA4").c_str());
            // Eight characters are the most a single preset carries beside its extension, so "no
            // notes" sits exactly on that limit and "short" below it.
            p->setLegacyNotes(r % 2 == 0 ? "no notes" : "short");
            // Presets 0, 1, 2, 3 get the kinds -3, 1, 2, -3, so a reader that lost the sign would
            // be noticed.
            p->setKind(r % 3 == 0 ? -3 : r % 3);
            for (int i = 0; i < Bank::kValueCount; ++i)
                p->setValue(i, unit(rng));
            p->clampValues(bank);
        }
        bank.recallCurrent();
    }
    // Fill values unlike anything fillDistinct writes.
    static void setFill(Bank& bank, float base) {
        // Neighbouring indices get different fillers: with base 0.3, value 714 becomes 0.3000 and
        // value 715 becomes 0.3001, so a filler taken from the index next door shows up.
        for (int i = 0; i < Bank::kValueCount; ++i)
            bank.getCurrentValues()[i] = base + 0.0001f * static_cast<float>(i % 7);
    }
    static Bytes bankBytes(Bank& bank, bool shortForm) {
        std::size_t size = 0;
        const uint8_t* blob = bank.writeBankBlob(&size, shortForm);
        // Copying the blob lets a test hold the full and the short form side by side and alter
        // them, without depending on how long the bank keeps its pointer valid.
        return Bytes(blob, blob + size);
    }
    static Bytes presetBytes(Bank& bank, bool shortForm) {
        std::size_t size = 0;
        const uint8_t* blob = bank.writePresetBlob(&size, shortForm);
        return Bytes(blob, blob + size);
    }

    // Google Test builds a new fixture for each test, so both banks start from the same
    // configuration and carry nothing over.
    std::unique_ptr<Bank> source = test::makeConfiguredBank();
    std::unique_ptr<Bank> target = test::makeConfiguredBank();
};

TEST_F(LegacyFilesTest, WrittenFilesHaveTheirExactSizesAndHeaders) {
    fillDistinct(*source, 1);
    const Bytes full = bankBytes(*source, false);
    const Bytes shortBank = bankBytes(*source, true);
    // A record is 277 bytes plus 4 per value. Full: 1033 + 128 * 3165 - 2 = 406151, plus an
    // extension of 128 * 12 = 1536 bytes, gives 407687. Short: 1033 + 128 * 3133 - 2 = 402055,
    // with no extension. The records stop two bytes early in both.
    EXPECT_EQ(full.size(), 407687u);
    EXPECT_EQ(shortBank.size(), 402055u);
    // The literals are split because a 0 directly after \0 would be read as part of the octal
    // escape and vanish from the version. The 27 bytes are 4 of magic, 5 of version and 18 of
    // name, without the name's terminator.
    EXPECT_EQ(std::memcmp(full.data(), "obf\0" "0920\0" "Orvik Factory Bank", 27), 0);
    EXPECT_EQ(legacy::readInt(full.data() + 1029), 722);
    EXPECT_EQ(legacy::readInt(shortBank.data() + 1029), 714);
    // Record 1 of the full form starts 3165 bytes after record 0.
    EXPECT_EQ(legacy::fieldText(full.data() + 1033 + 3165, 25), "Sound 1 \xC3\xA4");

    EXPECT_EQ(presetBytes(*source, false).size(), 3165u);
    const Bytes shortPreset = presetBytes(*source, true);
    EXPECT_EQ(shortPreset.size(), 3133u);
    // In a single preset the extension lies inside the record: byte 34 flags it and value 722
    // follows at byte 35, which is why even the short form, with its 714 values, can deliver it.
    EXPECT_EQ(shortPreset[34], 1);
    EXPECT_EQ(legacy::readFloat(shortPreset.data() + 35), source->currentPreset()->values()[722]);
}

TEST_F(LegacyFilesTest, FullBankRoundTripKeepsEveryPresetButOneValue) {
    fillDistinct(*source, 2);
    setFill(*target, 0.123f);
    const Bytes full = bankBytes(*source, false);
    ASSERT_TRUE(target->parseBankBlob(full.data(), static_cast<int>(full.size())));
    EXPECT_EQ(target->currentIndex(), 0);
    for (int r = 0; r < Bank::kPresetCount; ++r) {
        // Reading must fill both copies of a preset, the stored record and the working copy, so
        // each is compared with the source.
        for (Preset* p : {target->storedPreset(r), target->preset(r)}) {
            EXPECT_STREQ(p->getName(), source->preset(r)->getName());
            EXPECT_STREQ(p->getLegacyNotes(), source->preset(r)->getLegacyNotes());
            EXPECT_EQ(p->getKind(), source->preset(r)->getKind());
            for (int i = 0; i < Bank::kValueCount; ++i) {
                // The extension's first value overwrites the upper bytes of the last one.
                if (r == 127 && i == 721)
                    continue;
                ASSERT_EQ(p->values()[i], source->preset(r)->values()[i]) << r << "/" << i;
            }
        }
        // The working copy is completed to 725 values by the extension, while the stored copy
        // keeps the 722 that its record held.
        EXPECT_EQ(target->preset(r)->getValueCount(), 725);
        EXPECT_EQ(target->storedPreset(r)->getValueCount(), 722);
    }
    // Loading makes preset 0 current, so the live parameters must now show its values, those from
    // the extension included.
    for (int i = 0; i < Bank::kValueCount; ++i)
        ASSERT_EQ(target->parameterDescriptor(i)->value, source->preset(0)->values()[i]) << i;
}

TEST_F(LegacyFilesTest, ShortBankTakesTheRestFromTheFillValues) {
    fillDistinct(*source, 3);
    setFill(*target, 0.3f);
    const Bytes shortBank = bankBytes(*source, true);
    ASSERT_TRUE(target->parseBankBlob(shortBank.data(), static_cast<int>(shortBank.size())));
    for (int r = 0; r < Bank::kPresetCount; ++r) {
        const float* got = target->preset(r)->values();
        const float* sent = source->preset(r)->values();
        for (int i = 0; i < 714; ++i) {
            if (r == 127 && i == 713)
                continue; // its last two bytes are not in the file
            ASSERT_EQ(got[i], sent[i]) << r << "/" << i;
        }
        for (int i = 714; i < 722; ++i)
            ASSERT_EQ(got[i], target->currentValue(i)) << r << "/" << i;
        // With no extension in the file, value 722 becomes a fixed 1.0 and not the filler, which
        // setFill made about 0.3001 here; 723 and 724 do come from the current values.
        EXPECT_EQ(got[722], 1.0f);
        EXPECT_EQ(got[723], target->currentValue(723));
        EXPECT_EQ(got[724], target->currentValue(724));
    }
}

TEST_F(LegacyFilesTest, OldestVersionAndOversizedCountsAreRead) {
    fillDistinct(*source, 4);
    setFill(*target, 0.4f);
    // A bank of the oldest version: 438 values per record, whatever the count field says.
    const std::size_t end = legacy::bankRecordsEnd(438);
    Bytes oldest(end - 2, 0);
    std::memcpy(oldest.data(), "obf\0" "0910", 8);
    legacy::writeInt(oldest.data() + 1029, 722);
    for (int r = 0; r < Bank::kPresetCount; ++r)
        legacy::writeRecord(oldest.data() + 1033 + r * legacy::recordSize(438), *source->preset(r), r == 127 ? 437 : 438);
    ASSERT_TRUE(target->parseBankBlob(oldest.data(), static_cast<int>(oldest.size())));
    EXPECT_STREQ(target->preset(5)->getName(), source->preset(5)->getName());
    // Index 437 is the last value an old record carries and 438 the first one filled in, so these
    // two lines pin the boundary from both sides.
    EXPECT_EQ(target->preset(5)->values()[437], source->preset(5)->values()[437]);
    EXPECT_EQ(target->preset(5)->values()[438], target->currentValue(438));
    EXPECT_EQ(target->storedPreset(5)->getValueCount(), 438);

    // A count field above 722 reads as 722.
    Bytes full = bankBytes(*source, false);
    legacy::writeInt(full.data() + 1029, 800);
    auto other = test::makeConfiguredBank();
    ASSERT_TRUE(other->parseBankBlob(full.data(), static_cast<int>(full.size())));
    // Taken literally, a count of 800 would make records 3477 bytes long instead of 3165, and
    // preset 9 would be read 9 * 312 = 2808 bytes too late.
    EXPECT_EQ(other->preset(9)->values()[700], source->preset(9)->values()[700]);
}

TEST_F(LegacyFilesTest, DamagedBanksAreRefusedAndChangeNothing) {
    fillDistinct(*source, 5);
    const Bytes full = bankBytes(*source, false);
    struct Case {
        const char* what;
        Bytes data;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"magic only", Bytes(full.begin(), full.begin() + 4)});
    // The count field occupies bytes 1029 to 1032, so this cut removes just its last byte.
    cases.push_back({"cut in the header", Bytes(full.begin(), full.begin() + 1032)});
    cases.push_back({"cut in the first record", Bytes(full.begin(), full.begin() + 2000)});
    // The records of a full bank need 406151 bytes, so this is the longest file that still lacks
    // part of them.
    cases.push_back({"cut in the last record", Bytes(full.begin(), full.begin() + 406150)});
    // An extension has to be complete or absent: one byte less is refused, although a bank that
    // ends right after its records is accepted.
    cases.push_back({"cut in the extension", Bytes(full.begin(), full.end() - 1)});
    Bytes wrongMagic = full;
    wrongMagic[2] = 'x';
    cases.push_back({"wrong magic", wrongMagic});
    Bytes negative = full;
    legacy::writeInt(negative.data() + 1029, -1);
    cases.push_back({"negative count", negative});
    // A count of 2 values per preset ends the records early; what follows is too short
    // to be the extension.
    Bytes partialExtension(full.begin(), full.begin() + legacy::bankRecordsEnd(2) + 100);
    legacy::writeInt(partialExtension.data() + 1029, 2);
    cases.push_back({"count that leaves a partial extension", partialExtension});

    // The target gets contents of its own, different from the source, so that even a partly
    // applied load would alter the snapshot.
    fillDistinct(*target, 6);
    const std::string before = test::bankSnapshot(*target);
    for (const Case& c : cases) {
        // The empty case passes an explicit null pointer, since data() of an empty vector may or
        // may not be null.
        EXPECT_FALSE(target->parseBankBlob(c.data.empty() ? nullptr : c.data.data(), static_cast<int>(c.data.size())))
            << c.what;
        EXPECT_FALSE(legacy::bankBlobProblem(c.data.data(), static_cast<int>(c.data.size())).empty()) << c.what;
        // Comparing inside ASSERT_TRUE keeps two whole bank snapshots out of the failure message;
        // the case's label says enough.
        ASSERT_TRUE(test::bankSnapshot(*target) == before) << c.what;
    }
}

TEST_F(LegacyFilesTest, SinglePresetRoundTrips) {
    fillDistinct(*source, 7);
    source->preset(0)->setLegacyNotes("longer notes than fit");
    setFill(*target, 0.2f);
    for (bool shortForm : {false, true}) {
        const Bytes blob = presetBytes(*source, shortForm);
        ASSERT_TRUE(target->readPresetBlob(blob.data(), static_cast<int>(blob.size())));
        const Preset* got = target->currentPreset();
        const Preset* sent = source->currentPreset();
        EXPECT_STREQ(got->getName(), sent->getName());
        EXPECT_STREQ(got->getLegacyNotes(), "longer n") << "only what fits before the extension";
        EXPECT_EQ(got->getKind(), sent->getKind());
        EXPECT_EQ(got->getValueCount(), shortForm ? 714 : 722);
        for (int i = 0; i < Bank::kValueCount; ++i) {
            // The extension travels in both forms, so in the short one only values 714 to 721 are
            // missing and must equal the target's current values.
            const bool carried = i < (shortForm ? 714 : 722) || i >= 722;
            ASSERT_EQ(got->values()[i], carried ? sent->values()[i] : target->currentValue(i))
                << (shortForm ? "short " : "full ") << i;
        }
        EXPECT_EQ(target->parameterDescriptor(100)->value, sent->values()[100]);
    }
}

TEST_F(LegacyFilesTest, SinglePresetLengthsDecideTheValueCount) {
    fillDistinct(*source, 8);
    const Bytes full = presetBytes(*source, false);
    fillDistinct(*target, 9);
    const std::string before = test::bankSnapshot(*target);
    // 277 bytes are the fixed part of a record with no value behind it, so even that length is
    // refused.
    for (int length : {0, 100, 277}) {
        EXPECT_FALSE(target->readPresetBlob(full.data(), length)) << length;
        EXPECT_TRUE(test::bankSnapshot(*target) == before) << length;
    }
    // The buffer begins with a valid preset and is padded with zeros, so its length is the only
    // reason to refuse it.
    Bytes tooLong(6077, 0);
    std::memcpy(tooLong.data(), full.data(), full.size());
    EXPECT_FALSE(target->readPresetBlob(tooLong.data(), 6077));
    EXPECT_FALSE(target->readPresetBlob(nullptr, 3165));
    EXPECT_TRUE(test::bankSnapshot(*target) == before);

    // The value count follows from the length: (3000 - 277) / 4 = 680.75, so 680 whole values are
    // read and the three bytes left over are ignored.
    ASSERT_TRUE(target->readPresetBlob(full.data(), 3000));
    EXPECT_EQ(target->currentPreset()->getValueCount(), 680);
    EXPECT_EQ(target->currentPreset()->values()[679], source->currentPreset()->values()[679]);
    EXPECT_EQ(target->currentPreset()->values()[680], target->currentValue(680));
}

TEST_F(LegacyFilesTest, BankFilesOnDisk) {
    test::TempFolder folder;
    fillDistinct(*source, 10);
    const fs::path path = folder.path() / "My Bank.obf";
    ASSERT_TRUE(source->saveBankFile(path.string().c_str(), false));
    EXPECT_EQ(fs::file_size(path), 407687u);
    EXPECT_EQ(source->getFileName(), "My Bank.obf");
    ASSERT_TRUE(target->loadBankFile(path.string().c_str(), true));
    EXPECT_EQ(target->getFileName(), "My Bank.obf");
    EXPECT_STREQ(target->preset(77)->getName(), source->preset(77)->getName());

    // A file cut short on disk is refused and leaves the presets as they were.
    fs::resize_file(path, 300000);
    // The snapshot is taken after the successful load, so the refused file must leave the presets
    // of that load in place.
    const std::string before = test::bankSnapshot(*target);
    EXPECT_FALSE(target->loadBankFile(path.string().c_str(), false));
    EXPECT_TRUE(test::bankSnapshot(*target) == before);
}

} // namespace
} // namespace orvik
