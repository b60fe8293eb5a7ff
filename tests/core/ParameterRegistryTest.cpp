/*
 * Tests how one parameter record turns a normalized value into a stored value, a list item and a
 * text, and how the registry functions write such texts into caller buffers. A record is either
 * continuous or a list. A list with 1000 steps places item k at k/999, and one with 0 steps
 * spreads its items evenly over 0 to 1. Setting a value pulls it into range, whereas formatting a
 * list value outside the range gives an empty text. The last test covers the smoothing table and
 * the sample rate, which is shared state and has to be put back.
 */
#include "core/params/ParameterRegistry.h"
#include "core/params/ParameterSmoothing.h"
#include "core/params/ParameterValueLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace orvik {
namespace {

// The default item determines the start value: item 4 gives 4/999 with 1000 steps, but 4/8 in a
// nine-item list with 0 steps.
ParameterInfo makeList(const char* names, int steps, int defaultItem) {
  ParameterInfo r;
  r.configure(defaultItem, "probe", names, steps, "");
  return r;
}

ParameterInfo makeContinuous(float v) {
  ParameterInfo r;
  r.configureContinuous(v, "probe");
  return r;
}

TEST(ParameterInfo, ConstructionState) {
  // Without value names a record counts as continuous, so a fresh one has neither steps nor items.
  ParameterInfo r;
  EXPECT_EQ(r.value, 0.0f);
  EXPECT_STREQ(r.key, "undef");
  EXPECT_STREQ(r.displayName, "");
  EXPECT_EQ(r.valueNames, nullptr);
  EXPECT_EQ(r.steps, 0);
  EXPECT_EQ(r.itemCount, 0);
  EXPECT_EQ(r.item, 0);
  EXPECT_EQ(r.changed, 0);
  EXPECT_GT(r.smoothingCoefficient, 0.0f);
}

// setNormalized on the three kinds: stored value, item, and what the caller gets back.
TEST(ParameterInfo, SetNormalizedTable) {
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    const char* names;  // null: continuous
    int steps;
    float in;
    float stored;
    int item;
  } cases[] = {
      {"6-item steps list, last item", kVoiceModeNames, 1000, 1.0f, 5 * 0.001001001f, 5},
      {"6-item steps list, not snapped", kVoiceModeNames, 1000, 0.0035f, 0.0035f, 3},
      {"7-item steps list beyond the end", kOscTypeNames, 1000, 1.0f, 6 * 0.001001001f, 6},
      {"switch at 0.5 reads off", kOnOffNames, 0, 0.5f, 0.5f, 0},
      {"switch at 0.503 reads on", kOnOffNames, 0, 0.503f, 0.503f, 1},
      {"switch above range", kOnOffNames, 0, 1.5f, 1.0f, 1},
      {"switch below range", kOnOffNames, 0, -0.2f, 0.0f, 0},
      {"switch slightly below 0", kOnOffNames, 0, -0.0001f, 0.0f, 0},
      {"3-item list at 0.9995", kAttackCurveNames, 0, 0.9995f, 0.9995f, 2},
      {"list NaN", kVoiceModeNames, 1000, kNaN, 0.0f, 0},
      {"list +inf", kVoiceModeNames, 1000, kInf, 5 * 0.001001001f, 5},
      {"list -inf", kOnOffNames, 0, -kInf, 0.0f, 0},
      {"continuous above", nullptr, 0, 1.7f, 1.0f, 0},
      {"continuous below", nullptr, 0, -0.5f, 0.0f, 0},
      {"continuous in range", nullptr, 0, 0.25f, 0.25f, 0},
      {"continuous NaN", nullptr, 0, kNaN, 0.0f, 0},
  };
  for (const Case& c : cases) {
    // The continuous record starts at 0.3, so a result of 0 for NaN shows that the old value is
    // replaced and not kept.
    ParameterInfo r = c.names ? makeList(c.names, c.steps, 0) : makeContinuous(0.3f);
    const float returned = r.setNormalized(c.in);
    // The caller gets the corrected value back, not the one it passed in.
    EXPECT_FLOAT_EQ(returned, c.stored) << c.what;
    EXPECT_FLOAT_EQ(r.value, c.stored) << c.what;
    if (c.names) {
      EXPECT_EQ(r.item, c.item) << c.what;
    }
  }
}

TEST(ParameterInfo, ConfigureDerivesValueFromTheDefaultItem) {
  ParameterInfo mode = makeList(kVoiceModeNames, 1000, 4);
  EXPECT_FLOAT_EQ(mode.value, 0.004004004f);
  EXPECT_EQ(mode.item, 4);
  EXPECT_STREQ(mode.getDisplayText(false), "poly_1");
  ParameterInfo octave = makeList(kOctaveNames, 0, 4);
  // This list has nine items and no steps, so item 4 sits at 4/8 = 0.5.
  EXPECT_FLOAT_EQ(octave.value, 0.5f);
  EXPECT_STREQ(octave.getDisplayText(false), "0");
}

TEST(ParameterInfo, ContinuousValueTexts) {
  struct Case {
    float v;
    const char* decimal;
    const char* plain;
  } cases[] = {
      {0.5f, " 0.500", "500"}, {0.9996f, " 1.000", "1000"}, {0.0004f, " 0.000", "0"},
      {0.25f, " 0.250", "250"}, {1.0f, " 1.000", "1000"}, {1.7f, " 1.000", "1000"},
      {-0.3f, " 0.000", "0"},   {std::numeric_limits<float>::quiet_NaN(), " 0.000", "0"},
  };
  ParameterInfo r = makeContinuous(0.0f);
  for (const Case& c : cases) {
    // The decimal form has a leading space and three digits; the plain form is the rounded
    // thousandths, so 0.9996 reads 1000. Values outside the range are clamped here, unlike those
    // of a list.
    EXPECT_STREQ(r.formatValue(c.v, true), c.decimal) << c.v;
    EXPECT_STREQ(r.formatValue(c.v, false), c.plain) << c.v;
  }
}

TEST(ParameterInfo, ListTextsRemapAndOutOfRange) {
  ParameterInfo wave = makeList(kOscWaveNames, 1000, 0);
  EXPECT_STREQ(wave.formatValue(7 * 0.001001001f, false), "Bass_1");
  // Each pair replaces an item before its name is looked up: 7 becomes 0, and 1 becomes 400, which
  // a list of 49 items does not have.
  const ItemRemap remap{{7, 0}, {1, 400}};
  EXPECT_STREQ(wave.formatValue(7 * 0.001001001f, false, &remap), "Sin");
  EXPECT_STREQ(wave.formatValue(0.001001001f, false, &remap), "");  // remapped past the end
  EXPECT_STREQ(wave.formatValue(-0.5f, false), "");
  EXPECT_STREQ(wave.formatValue(0.9f, false), "");  // item 899 of 49
  EXPECT_STREQ(wave.formatValue(std::numeric_limits<float>::quiet_NaN(), false), "Sin");
}

TEST(ParameterInfo, CopyFormatsWithoutTouchingTheShared) {
  ParameterInfo shared = makeContinuous(0.2f);
  // The text is written into the record's own buffer. Formatting through a copy therefore leaves
  // both the value and the text of the shared record alone.
  shared.getDisplayText(true);
  ParameterInfo copy = shared;
  copy.setNormalized(0.7f);
  EXPECT_STREQ(copy.getDisplayText(true), " 0.700");
  EXPECT_FLOAT_EQ(shared.value, 0.2f);
  EXPECT_STREQ(shared.textBuffer, " 0.200");
  // The smoothing buffer is the record's own; a copy starts without one.
  float* buffer = shared.smoothingData();
  buffer[0] = 3.0f;
  ParameterInfo second = shared;
  EXPECT_NE(second.smoothingData(), buffer);
  EXPECT_EQ(shared.smoothingData(), buffer);
}

class RegistryTexts : public ::testing::Test {
protected:
  // Rebuilt before each test, because the filter test changes the records.
  void SetUp() override { buildParameterRegistry(records); }
  ParameterInfo records[kParameterCount];
};

TEST_F(RegistryTexts, FilterModeFollowsTheFilterType) {
  char out[32];
  const float item2 = 2 * 0.001001001f;
  records[kFilter1TypeIndex].setNormalized(4 * 0.001001001f);
  // The same mode value gets its name from the filter type currently stored in the records, so the
  // type has to be set before the text is requested.
  parameterDisplayText(records, kFilter1ModeIndex, item2, out, sizeof out);
  EXPECT_STREQ(out, "BlackLP2");
  records[kFilter1TypeIndex].setNormalized(0.0f);
  parameterDisplayText(records, kFilter1ModeIndex, item2, out, sizeof out);
  EXPECT_STREQ(out, "-");
  records[kFilter2TypeIndex].setNormalized(5 * 0.001001001f);
  parameterDisplayText(records, kFilter2ModeIndex, 0.0f, out, sizeof out);
  EXPECT_STREQ(out, "Mono_+");
  EXPECT_EQ(records[kFilter2ModeIndex].itemCount, 6);
}

TEST_F(RegistryTexts, DisplayTextIsCutToLength) {
  char out[16];
  std::memset(out, 'x', sizeof out);
  parameterDisplayText(records, 103, 1.0f, out, 4);
  // "1000" needs five bytes with its terminator, so a buffer of four keeps the first three digits.
  EXPECT_STREQ(out, "100");
  parameterDisplayText(records, 103, 0.5f, out, 16);
  EXPECT_STREQ(out, "500");
  parameterDisplayText(records, 288, records[288].value, out, 16);
  EXPECT_STREQ(out, "PitchWheel");
  std::memset(out, 'x', sizeof out);
  // 725 is one past the last index. The buffer was filled with 'x' before, so the zeros prove that
  // all 16 bytes are cleared.
  parameterDisplayText(records, 725, 0.5f, out, 16);
  for (char c : out) EXPECT_EQ(c, 0);
}

TEST_F(RegistryTexts, NamesAndKeys) {
  char out[16];
  std::memset(out, 'x', sizeof out);
  parameterNameText(records, 3, out);
  EXPECT_STREQ(out, "");
  std::memset(out, 'x', sizeof out);
  // This function takes no length, yet all 16 bytes come back cleared for a bad index, so a caller
  // must supply at least that many.
  parameterNameText(records, 725, out);
  for (char c : out) EXPECT_EQ(c, 0);

  char key[8];
  parameterKeyText(records, 4, key, sizeof key);
  EXPECT_STREQ(key, "glide_l");
  parameterKeyText(records, 0, key, sizeof key);
  EXPECT_STREQ(key, "mode");
  // The buffer still held "glide_l", so the bytes behind "mode" must have been overwritten with
  // zeros.
  for (size_t i = 4; i < sizeof key; ++i) EXPECT_EQ(key[i], 0);
  parameterKeyText(records, -1, key, sizeof key);
  EXPECT_STREQ(key, "");
}

TEST(ParameterSmoothing, TableAndProcessRate) {
  EXPECT_FLOAT_EQ(parameterSmoothing::tableEntry(0), 1.0f);
  for (int i = 1; i < parameterSmoothing::kTableSize; ++i) {
    EXPECT_LT(parameterSmoothing::tableEntry(i), parameterSmoothing::tableEntry(i - 1));
    EXPECT_GT(parameterSmoothing::tableEntry(i), 0.0f);
  }
  // A position between two entries has to give a value strictly between them, as interpolation
  // does.
  const float mid = parameterSmoothing::lookup(10.5f);
  EXPECT_GT(mid, parameterSmoothing::tableEntry(11));
  EXPECT_LT(mid, parameterSmoothing::tableEntry(10));

  const float before = parameterSmoothing::sampleRate();
  EXPECT_FALSE(parameterSmoothing::setSampleRate(0.0f));
  EXPECT_FALSE(parameterSmoothing::setSampleRate(std::numeric_limits<float>::quiet_NaN()));
  // Picks whichever rate is not in use, so that the call really changes something.
  EXPECT_TRUE(parameterSmoothing::setSampleRate(before == 48000.0f ? 96000.0f : 48000.0f));
  EXPECT_FLOAT_EQ(parameterSmoothing::rateFactor() * parameterSmoothing::sampleRate(), 1.0f);
  // The rate outlives this test, so the earlier one is restored for tests that run later in the
  // same process.
  parameterSmoothing::setSampleRate(before);
}

}  // namespace
}  // namespace orvik
