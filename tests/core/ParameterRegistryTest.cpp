#include "core/params/ParameterRegistry.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

TEST(ParameterRegistry, BuildsDefaults) {
  static ParameterInfo records[kParameterCount];
  buildParameterRegistry(records);
  EXPECT_STREQ(records[0].key, "mode");
  EXPECT_EQ(records[0].item, 4);
}

}  // namespace
}  // namespace orvik
