#include "resources/SkinRegistry.h"

#include <gtest/gtest.h>

#include <cstring>

namespace orvik::resources {
namespace {

struct IdCase {
    int32_t base;
    int32_t theme;
    int32_t scale;
    int32_t id;
};

TEST(SkinRegistry, ResourceIdRule)
{
    const IdCase cases[] = {
        {301, 2, 3, 22301}, {905, 2, 3, 2905}, {28, 0, 1, 28},     {1, 0, 1, 1},
        {899, 4, 3, 42899}, {900, 4, 3, 2900}, {915, 0, 2, 1915},  {604, 3, 2, 31604},
        {0, 0, 1, -1},      {916, 0, 1, -1},   {301, 5, 1, -1},    {301, -1, 1, -1},
        {301, 0, 0, -1},    {301, 0, 4, -1},
    };
    for (const IdCase& c : cases)
        EXPECT_EQ(skinResourceId(c.base, c.theme, c.scale), c.id)
            << c.base << " theme " << c.theme << " scale " << c.scale;
}

// A table of two pictures in a small blob, the second claiming bytes beyond it.
const unsigned char kBlob[] = {1, 2, 3, 4, 5, 6};
const SkinEntry kEntries[] = {{77001, 0, 4}, {77002, 4, 9}};
const SkinTable kTable{kEntries, 2, kBlob, sizeof(kBlob)};

TEST(SkinRegistry, AddedTablesAreFoundUntilRemoved)
{
    EXPECT_FALSE(findSkin(77001));
    addSkinTable(kTable);
    addSkinTable(kTable);
    SkinPicture p = findSkin(77001);
    ASSERT_TRUE(p);
    EXPECT_EQ(p.data, kBlob);
    EXPECT_EQ(p.size, 4u);
    // An entry whose bytes lie outside its blob is refused rather than read past the end.
    EXPECT_FALSE(findSkin(77002));
    removeSkinTable(kTable);
    EXPECT_FALSE(findSkin(77001));
}

TEST(SkinRegistry, BuiltInPicturesComeFirst)
{
    // A table that claims the id of theme 0's first picture does not replace it.
    const SkinEntry shadow[] = {{1, 0, 4}};
    const SkinTable table{shadow, 1, kBlob, sizeof(kBlob)};
    addSkinTable(table);
    SkinPicture p = findSkin(1);
    removeSkinTable(table);
    ASSERT_TRUE(p);
    EXPECT_NE(p.data, kBlob);
    EXPECT_EQ(std::memcmp(p.data, "\x89PNG", 4), 0);
}

TEST(SkinRegistry, LookupInOneTable)
{
    EXPECT_TRUE(findInTable(kTable, 77001));
    EXPECT_FALSE(findInTable(kTable, 77000));
    EXPECT_FALSE(findInTable(kTable, 77003));
    EXPECT_FALSE(findSkin(-5));
    EXPECT_FALSE(findSkin(301, 7, 1));
}

} // namespace
} // namespace orvik::resources
