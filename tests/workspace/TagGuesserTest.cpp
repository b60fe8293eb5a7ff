#include "workspace/TagGuesser.h"

#include <gtest/gtest.h>

#include <set>

namespace orvik {
namespace {

TEST(TagGuesser, GuessesTheEarliestKeywordStandingAsAWord) {
    struct Case {
        const char* name;
        const char* tag;
    };
    const Case cases[] = {
        {"Big Bass", "Bass"},          // bass ends the name; ba does not
        {"Lead Pad", "Lead"},          // lead at 0 beats pad at 5
        {"PAD", "Pad"},                // the whole name; pa alone is no word
        {"Strings", ""},               // str is neither followed by a blank nor last
        {"Str Ensemble", "Keys"},
        {"Keys-Lead", "Lead"},         // a hyphen is no blank after keys; lead is last
        {"1. Soft Pad", "Pad"},        // a numbered bank entry
        {"", ""},
        {"Subway", ""},                // inside a word
        {"Warm (pad", "Pad"},          // last word after punctuation
        {"x.kick drum", "Drum"},       // kick follows punctuation but no blank follows it
        {"acid seq line", "Synth"},    // acid at 0; seq comes later
        {"my arp", "Arpeggio"},
        {"Organ Stab", "Keys"},
        {"fx", "FX"},
        {"Deep\tSub", "Bass"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TagGuesser::guessTag(c.name), c.tag) << c.name;
}

TEST(TagGuesser, KeywordPositionFollowsTheWordRules) {
    EXPECT_EQ(TagGuesser::keywordPosition("pad", "pad"), 0);
    EXPECT_EQ(TagGuesser::keywordPosition("pad one", "pad"), 0);
    EXPECT_EQ(TagGuesser::keywordPosition("soft pad", "pad"), 5);
    EXPECT_EQ(TagGuesser::keywordPosition("soft,pad more", "pad"), 5);
    EXPECT_EQ(TagGuesser::keywordPosition("softpad", "pad"), -1);
    EXPECT_EQ(TagGuesser::keywordPosition("pads", "pad"), -1);
    // Only the first occurrence of each form counts.
    EXPECT_EQ(TagGuesser::keywordPosition("xpad y pad", "pad"), -1);
}

TEST(TagGuesser, TableHasFiftyThreeKeywordsAndTwelveTags) {
    const auto& table = TagGuesser::keywords();
    EXPECT_EQ(table.size(), 53u);
    std::set<std::string> tags;
    for (const auto& [keyword, tag] : table)
        tags.insert(tag);
    EXPECT_EQ(tags.size(), 12u);
    EXPECT_EQ(table.at("bsq"), "Sequenced");
    EXPECT_EQ(table.at("lv"), "Keys");
}

} // namespace
} // namespace orvik
