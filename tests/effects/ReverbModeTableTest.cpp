/*
 * Checks the parsing of reverb mode records from JSON text, both the embedded table and small
 * texts written here. The embedded modes are compared with known counts and values, then malformed
 * and oversized texts show what a load accepts, trims or refuses. A load reports success and fills
 * the caller's record; on failure the record must keep its former bytes.
 */
#include "effects/ReverbModeTable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace orvik {
namespace {

ReverbModeRecord loaded(int mode) {
    ReverbModeRecord r;
    // A failed load is reported but does not stop the caller, because the fatal ASSERT macros
    // cannot be used in a function that returns a value.
    EXPECT_TRUE(reverbModeTable().load(mode, r)) << mode;
    return r;
}

TEST(ReverbModeTable, EmbeddedTextLoadsEveryMode) {
    // Without a valid table the loop below would only repeat the same failure for each mode.
    ASSERT_TRUE(reverbModeTable().valid());
    for (int mode = 0; mode < reverbModeCount; ++mode) {
        const ReverbModeRecord r = loaded(mode);
        EXPECT_GE(r.trr, 1) << mode;
        EXPECT_EQ(r.notchCount, 2) << mode;
        EXPECT_EQ(r.dlyCL_LCount, 7) << mode;
        EXPECT_EQ(r.dlyCL_RCount, 7) << mode;
        EXPECT_EQ(r.dlyAP_LCount, 2) << mode;
        EXPECT_EQ(r.dlyWG_RCount, 2) << mode;
    }
}

TEST(ReverbModeTable, PlateOneToPlateTwo) {
    const ReverbModeRecord a = loaded(0), b = loaded(1);
    EXPECT_EQ(a.trr, 2);
    EXPECT_EQ(b.trr, 1);
    // Switches 0 and 3 trade places between the two modes.
    EXPECT_EQ(a.useMtDfTlPd[0], 1);
    EXPECT_EQ(b.useMtDfTlPd[0], 0);
    EXPECT_EQ(a.useMtDfTlPd[3], 0);
    EXPECT_EQ(b.useMtDfTlPd[3], 1);
    // Every delay and gain is the same; only the switches and the rate factor differ.
    EXPECT_EQ(0, std::memcmp(a.dlyMT, b.dlyMT, sizeof a.dlyMT));
    // The size is that of the whole array, so rows beyond the used count must match too.
    EXPECT_EQ(0, std::memcmp(a.dlyDF, b.dlyDF, sizeof a.dlyDF));
    EXPECT_EQ(0, std::memcmp(a.dlyWG_L, b.dlyWG_L, sizeof a.dlyWG_L));
    EXPECT_EQ(0, std::memcmp(a.dlyWG_R, b.dlyWG_R, sizeof a.dlyWG_R));
    EXPECT_EQ(0, std::memcmp(a.dlyCL_L, b.dlyCL_L, sizeof a.dlyCL_L));
    EXPECT_EQ(0, std::memcmp(a.notch, b.notch, sizeof a.notch));
}

TEST(ReverbModeTable, RowCountsAndShortRows) {
    // The number of rows differs by mode, so readers must go by the count fields.
    EXPECT_EQ(loaded(2).dlyMTCount, 6);
    EXPECT_EQ(loaded(2).dlyDFCount, 6);
    EXPECT_EQ(loaded(4).dlyMTCount, 3);
    EXPECT_EQ(loaded(4).dlyDFCount, 3);
    const ReverbModeRecord hall = loaded(2);
    EXPECT_FLOAT_EQ(hall.dlyWG_L[0][0], 800.0f);
    EXPECT_FLOAT_EQ(hall.dlyWG_L[0][2], 0.0f); // a row of two leaves its third value 0
    EXPECT_FLOAT_EQ(hall.dlyWG_L[1][2], 30.0f);
    EXPECT_FLOAT_EQ(loaded(5).dlyDF[0][0], 16.8f);
    EXPECT_FLOAT_EQ(loaded(0).notch[0][1], 1.0f);
    EXPECT_FLOAT_EQ(loaded(6).notch[1][2], -16.0f);
    for (float rate : loaded(5).lfoDelta)
        EXPECT_EQ(rate, 0.0f);
}

TEST(ReverbModeTable, BadTextLeavesTheRecordAlone) {
    ReverbModeRecord r = loaded(3);
    const ReverbModeRecord before = r;
    // These are no text, a cut-off object, a root that is not an object, and a mode list that is
    // not an array.
    for (const char* text : {"", "{", "[1,2]", "{\"modes\": 5}"}) {
        ReverbModeTable table(text);
        EXPECT_FALSE(table.load(0, r)) << text;
        EXPECT_EQ(0, std::memcmp(&r, &before, sizeof r)) << text;
    }
    // Mode 6 loads elsewhere in these tests, so 7 is the first index past the end.
    EXPECT_FALSE(reverbModeTable().load(7, r));
    EXPECT_FALSE(reverbModeTable().load(-1, r));
    EXPECT_EQ(0, std::memcmp(&r, &before, sizeof r));
}

TEST(ReverbModeTable, OversizedAndOddValuesAreContained) {
    // The text mixes numbers in quotes, wrong types, too many rows and rows of one to four values.
    ReverbModeTable table(R"({"modes":[{"trr":"2","useMtDfTlPd":[1,1,1,1,1,1],
        "lfoDelta":[1,"2.5","x",true,9],"dlyMT":[[1,2],[3],[5,6,7],[8,9],[1,1],[2,2],[3,3],[4,4]],
        "dlyCL_L":[[1,2,3,4]]}]})");
    ReverbModeRecord r;
    ASSERT_TRUE(table.load(0, r));
    EXPECT_EQ(r.trr, 2);
    EXPECT_FLOAT_EQ(r.lfoDelta[1], 2.5f);
    // A string that is not a number and a boolean both read as 0, while "2.5" above is converted.
    EXPECT_FLOAT_EQ(r.lfoDelta[2], 0.0f);
    EXPECT_FLOAT_EQ(r.lfoDelta[3], 0.0f);
    // Eight rows are given and six are kept.
    EXPECT_EQ(r.dlyMTCount, 6);
    EXPECT_FLOAT_EQ(r.dlyMT[1][0], 3.0f);
    // The row [3] fills only its first value; the rest stays 0.
    EXPECT_FLOAT_EQ(r.dlyMT[1][1], 0.0f);
    EXPECT_FLOAT_EQ(r.dlyMT[2][1], 6.0f);
    EXPECT_EQ(r.dlyCL_LCount, 1);
    EXPECT_FLOAT_EQ(r.dlyCL_L[0][2], 3.0f);
    EXPECT_FALSE(table.load(1, r));
}

} // namespace
} // namespace orvik
