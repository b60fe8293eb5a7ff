/*
 * Checks the XML wrapper by building trees, serialising and parsing them, and by feeding it text
 * it must refuse. NewChild, GetChild and GetChildWithAttr hand out separate objects for nodes of a
 * shared tree, and a lookup without a result gives null. Loading replaces the content only on
 * success, and put_MaxXmlSize bounds the input of later loads. Declared entities stay unexpanded,
 * while the built-in ones and character references are decoded.
 */
#include "platform/kit/CkXml.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace orvik::kit {
namespace {

TEST(KitXml, ABuiltTreeSerialisesAndParsesBackToTheSameTree) {
    CkXml root;
    root.put_Tag("Patch");
    root.AddAttribute("version", "1.0");
    // Markup characters and quotes are given raw; escaping belongs to GetXml and is undone by
    // LoadXml.
    root.NewChild("Name", "Bass & <Lead> \"1\"");
    auto list = root.NewChild("List", "");
    list->AddAttribute("name", "a'b");
    // The values include an empty text and a two-byte UTF-8 character, which both have to survive
    // the round trip.
    for (const char* text : {"0.5", "", "\xC3\xA4"})
        list->NewChild("Value", text)->AddAttribute("type", "number");

    const std::string xml = root.GetXml();
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << xml;

    CkXml back;
    ASSERT_TRUE(back.LoadXml(xml));
    EXPECT_EQ(back.get_Tag(), "Patch");
    EXPECT_EQ(back.GetAttrValue("version"), "1.0");
    ASSERT_EQ(back.get_NumChildren(), 2);
    EXPECT_EQ(back.GetChild(0)->get_Content(), "Bass & <Lead> \"1\"");
    const auto parsedList = back.GetChildWithAttr("List", "name", "a'b");
    ASSERT_NE(parsedList, nullptr);
    ASSERT_EQ(parsedList->get_NumChildren(), 3);
    EXPECT_EQ(parsedList->GetChild(0)->get_Content(), "0.5");
    EXPECT_EQ(parsedList->GetChild(1)->get_Content(), "");
    EXPECT_EQ(parsedList->GetChild(2)->get_Content(), "\xC3\xA4");
    EXPECT_EQ(parsedList->GetChild(2)->GetAttrValue("type"), "number");
    EXPECT_EQ(parsedList->GetChild(3), nullptr);
    EXPECT_EQ(parsedList->GetChild(-1), nullptr);
    // A child object stays valid after the objects above it are gone.
    std::unique_ptr<CkXml> kept = CkXml().NewChild("Alone", "text");
    EXPECT_EQ(kept->get_Content(), "text");
}

TEST(KitXml, LookupsSkipNonElementsAndAbsentAttributesReadEmpty) {
    CkXml doc;
    ASSERT_TRUE(doc.LoadXml("<r>text<!-- c --><a k='1'/>more<a k='2' x=''/><b k='2'/></r>"));
    // Text and comments between the elements are not counted: two "a" and one "b" make 3, and
    // index 1 is the second "a".
    EXPECT_EQ(doc.get_NumChildren(), 3);
    EXPECT_EQ(doc.GetChild(1)->GetAttrValue("k"), "2");
    // The attribute is present but empty. GetAttrValue gives an empty string for both that and a
    // missing attribute, so HasAttribute is needed to tell them apart.
    EXPECT_EQ(doc.GetChildWithAttr("a", "k", "2")->HasAttribute("x"), true);
    EXPECT_EQ(doc.GetChildWithAttr("a", "k", "3"), nullptr);
    // Tag and attribute must both match; two elements have k = 2, but none is called "c".
    EXPECT_EQ(doc.GetChildWithAttr("c", "k", "2"), nullptr);
    EXPECT_EQ(doc.GetChild(0)->GetAttrValue("missing"), "");
    EXPECT_FALSE(doc.GetChild(0)->HasAttribute("missing"));
}

TEST(KitXml, TextThatIsNoDocumentIsRefusedAndChangesNothing) {
    // With its tags this document has 207 bytes, well-formed but above the cap of 100 used for it
    // below.
    const std::string big = "<r>" + std::string(200, 'x') + "</r>";
    struct Case {
        std::string text;
        std::size_t cap;
    } cases[] = {
        {"", CkXml::kDefaultMaxXmlSize},
        {"<?xml version=\"1.0\"?>", CkXml::kDefaultMaxXmlSize},
        {"<r><a></r>", CkXml::kDefaultMaxXmlSize},
        {"just text", CkXml::kDefaultMaxXmlSize},
        {big, 100},
    };
    for (const Case& c : cases) {
        CkXml doc;
        // Each case starts from a loaded document, so the checks after the refusal can show that
        // its tag and attribute remained.
        ASSERT_TRUE(doc.LoadXml("<keep k='v'/>"));
        doc.put_MaxXmlSize(c.cap);
        EXPECT_FALSE(doc.LoadXml(c.text)) << c.text.substr(0, 40);
        EXPECT_EQ(doc.get_Tag(), "keep");
        EXPECT_EQ(doc.GetAttrValue("k"), "v");
    }
}

TEST(KitXml, NoEntityIsExpandedAndNoFileIsRead) {
    test::TempFolder folder;
    const std::string secret = (folder.path() / "secret.txt").string();
    // The temporary stream is closed at the end of the statement, so the content is on disk before
    // the parser could try to read it.
    std::ofstream(secret) << "TOP-SECRET";
    // One entity points at the file just written. The others nest, each repeating the one before
    // it many times, so that expanding c would give thousands of characters.
    const std::string text = "<?xml version=\"1.0\"?>\n"
                             "<!DOCTYPE r [\n"
                             "  <!ENTITY xxe SYSTEM \"file://" + secret + "\">\n"
                             "  <!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaa\">\n"
                             "  <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                             "  <!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
                             "]>\n"
                             "<r><v>&xxe;</v><w>&c;</w><x>&lt;&#65;&amp;</x></r>";
    CkXml doc;
    // The declarations do not make the document fail; it loads with the references left
    // unexpanded.
    ASSERT_TRUE(doc.LoadXml(text));
    EXPECT_EQ(doc.GetChild(0)->get_Content().find("TOP-SECRET"), std::string::npos);
    // Fewer than ten characters rules out even one full expansion of the innermost entity.
    EXPECT_LT(doc.GetChild(1)->get_Content().size(), 10u);
    EXPECT_EQ(doc.GetChild(2)->get_Content(), "<A&");
}

TEST(KitXml, FilesAreReadWithTheirByteOrderMarkAndWithinTheCap) {
    test::TempFolder folder;
    const std::string path = (folder.path() / "p.xml").string();
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF<r><v>1</v></r>";
    CkXml doc;
    ASSERT_TRUE(doc.LoadXmlFile(path));
    EXPECT_EQ(doc.GetChild(0)->get_Content(), "1");
    // The file has 18 bytes with its mark, so the load that just succeeded now exceeds the cap.
    doc.put_MaxXmlSize(10);
    EXPECT_FALSE(doc.LoadXmlFile(path));
    EXPECT_FALSE(CkXml().LoadXmlFile((folder.path() / "missing.xml").string()));
}

} // namespace
} // namespace orvik::kit
