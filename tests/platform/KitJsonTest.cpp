/*
 * Covers the JSON object and array wrappers: writing and reading by dotted path, positions, shared
 * child handles, loading and emitting. A path names members with dots and elements with brackets,
 * where i and j stand for numbers set beforehand with put_I and put_J. Writes create what is
 * missing on the way, whereas reads of absent members return 0, an empty string or null. Child
 * handles work on the same document as their parent, so a change through one is visible through
 * the other.
 */
#include "platform/kit/CkJsonArray.h"
#include "platform/kit/CkJsonObject.h"
#include "platform/kit/Codec.h"
#include "platform/kit/NumberText.h"

#include <gtest/gtest.h>

namespace orvik::kit {
namespace {

TEST(KitJson, PathWritesCreateObjectsAndArraysInOrder) {
    CkJsonObject json;
    for (int i = 0; i < 3; ++i) {
        // The index must be set before the path is used, because "[i]" is resolved from it. Each
        // index here equals the current array size, so each write appends one element.
        json.put_I(i);
        // The number is passed as text and emitted in the same spelling, so 1e-05 does not turn
        // into 0.00001.
        ASSERT_TRUE(json.UpdateNumber("preset.params[i]", i == 1 ? "0.5" : i == 2 ? "1e-05" : "1"));
    }
    json.UpdateInt("preset.current", 4);
    json.UpdateString("plug_uuid", "abc");
    json.UpdateNewObject("preset_path_obj");
    json.UpdateBool("flags.on", true);
    json.UpdateNull("flags.none");
    EXPECT_EQ(json.Emit(),
              R"({"preset":{"params":[1,0.5,1e-05],"current":4},"plug_uuid":"abc","preset_path_obj":{},)"
              R"("flags":{"on":true,"none":null}})");
}

TEST(KitJson, ReadsByPathPositionAndType) {
    CkJsonObject json;
    ASSERT_TRUE(json.Load(R"({"b":1,"a":{"list":[10,"x",{"deep":"yes"},[1,2]],"n":null},"s":"12abc","f":-2.75})"));
    EXPECT_EQ(json.Size(), 4);
    EXPECT_EQ(json.NameAt(0), "b"); // insertion order, not sorted
    EXPECT_EQ(json.NameAt(1), "a");
    EXPECT_EQ(json.IndexOf("s"), 2);
    EXPECT_EQ(json.IntOf("b"), 1);
    EXPECT_EQ(json.IntOf("a.list[0]"), 10);
    EXPECT_EQ(json.StringOf("a.list[1]"), "x");
    EXPECT_EQ(json.StringOf("a.list[2].deep"), "yes");
    EXPECT_EQ(json.IntOf("a.list[3][1]"), 2);
    EXPECT_EQ(json.SizeOfArray("a.list"), 4);
    // A member that is not an array gives -1, which differs from the 0 of an empty array.
    EXPECT_EQ(json.SizeOfArray("b"), -1);
    EXPECT_TRUE(json.IsNullOf("a.n"));
    // A null value still counts as a member; only IsNullOf tells it from other values.
    EXPECT_TRUE(json.HasMember("a.n"));
    EXPECT_FALSE(json.HasMember("a.missing"));
    EXPECT_EQ(json.IntOf("a.missing"), 0);
    EXPECT_EQ(json.StringOf("a.list[9]"), "");
    // Conversion takes the leading digits, so "12abc" reads as 12, and -2.75 below loses its
    // fraction towards zero and becomes -2.
    EXPECT_EQ(json.IntOf("s"), 12);
    EXPECT_EQ(json.IntOf("f"), -2);
    EXPECT_EQ(json.StringOf("f"), "-2.75");
    // The type codes seen here are 1 for a string, 2 for a number, 3 for an object and 4 for an
    // array; a position out of range gives -1.
    EXPECT_EQ(json.TypeOf("a"), 3);
    EXPECT_EQ(json.TypeOf("a.list"), 4);
    EXPECT_EQ(json.TypeAt(2), 1);
    EXPECT_EQ(json.TypeAt(0), 2);
    EXPECT_EQ(json.TypeAt(9), -1);
    // Malformed paths match nothing, not even in part: "a.list[0]b" must not be read as
    // "a.list[0]".
    for (const char* bad : {"", ".", "a..b", "a.list[", "a.list[]", "a.list[-1]", "a.list[x]", "a.list[0]b"})
        EXPECT_FALSE(json.HasMember(bad)) << bad;
}

TEST(KitJson, ChildObjectsShareTheDocument) {
    CkJsonObject json;
    json.Load(R"({"preset_manager":{"tree":{"open":[1]}},"items":[{"id":1},{"id":2}]})");
    auto manager = json.ObjectOf("preset_manager");
    ASSERT_NE(manager, nullptr);
    // The path is relative to the child, yet the value appears in the parent document under the
    // full path.
    manager->UpdateString("tree.selected", ":w:Bass");
    EXPECT_EQ(json.StringOf("preset_manager.tree.selected"), ":w:Bass");
    auto items = json.ArrayOf("items");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->Size(), 2);
    auto second = items->ObjectAt(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->IntOf("id"), 2);
    second->UpdateInt("id", 7);
    EXPECT_EQ(json.IntOf("items[1].id"), 7);
    // Asking for a handle of the wrong kind gives null, so callers have to check before using it.
    EXPECT_EQ(json.ObjectOf("items"), nullptr);
    EXPECT_EQ(json.ArrayOf("preset_manager"), nullptr);
    auto appended = json.AppendObject("extra");
    appended->AppendInt("n", 3);
    EXPECT_EQ(json.IntOf("extra.n"), 3);
}

TEST(KitJson, AddAtInsertsAtPositionsAndReplacesExistingNames) {
    CkJsonObject json;
    json.AppendString("a", "1");
    json.AppendString("c", "3");
    ASSERT_TRUE(json.AddStringAt(1, "b", "2"));
    ASSERT_TRUE(json.AddNumberAt(0, "first", "0.25"));
    // The name "a" exists already, so its value changes in place and the position -1 is ignored.
    // From a, c the steps give a, b, c, then first, a, b, c, and this one keeps that order.
    ASSERT_TRUE(json.AddStringAt(-1, "a", "replaced"));
    EXPECT_EQ(json.Emit(), R"({"first":0.25,"a":"replaced","b":"2","c":"3"})");
    // Number text has to be valid JSON; a decimal comma or "nan" is refused and no member is
    // created.
    EXPECT_FALSE(json.AddNumberAt(-1, "bad", "1,5"));
    EXPECT_FALSE(json.UpdateNumber("bad", "nan"));
    EXPECT_FALSE(json.HasMember("bad"));
    EXPECT_TRUE(json.Delete("b"));
    // With "b" gone the order is first, a, c, so position 0 removes "first".
    EXPECT_TRUE(json.DeleteAt(0));
    EXPECT_EQ(json.Emit(), R"({"a":"replaced","c":"3"})");

    CkJsonArray array;
    // Position -1 appends and other positions insert before the element there: 1, 3 becomes 1, 2,
    // 3, then "zero" moves to the front and the new object lands at index 4.
    array.AddIntAt(-1, 1);
    array.AddIntAt(-1, 3);
    array.AddIntAt(1, 2);
    array.AddStringAt(0, "zero");
    array.AddObjectAt(-1);
    array.ObjectAt(4)->UpdateBool("ok", true);
    EXPECT_EQ(array.Emit(), R"(["zero",1,2,3,{"ok":true}])");
    EXPECT_TRUE(array.DeleteAt(0));
    EXPECT_EQ(array.IntAt(0), 1);
}

TEST(KitJson, LoadRefusesNonObjectsAndKeepsTheContent) {
    CkJsonObject json;
    json.UpdateInt("kept", 1);
    // The cases are empty text, an array as root, a cut-off object, text after the end, plain
    // words and a string with a broken UTF-8 sequence.
    for (const char* bad : {"", "[1,2]", "{\"a\":", "{\"a\":1}x", "not json", "{\"s\":\"\xC3\x28\"}"})
        EXPECT_FALSE(json.Load(bad)) << bad;
    EXPECT_EQ(json.Emit(), R"({"kept":1})");
    // Hostile nesting is refused instead of exhausting the stack.
    std::string deep(100000, '[');
    EXPECT_FALSE(json.Load("{\"a\":" + deep + std::string(100000, ']') + "}"));
    CkJsonArray array;
    EXPECT_FALSE(array.Load("{}"));
    EXPECT_TRUE(array.Load("[1,\"two\"]"));
    EXPECT_EQ(array.StringAt(1), "two");
}

TEST(KitJson, EmitsInvalidUtf8AsReplacementInsteadOfFailing) {
    CkJsonObject json;
    // The literal is split because a hex escape takes in all hex digits that follow, and "b" is
    // one. The byte 0xFF cannot occur in UTF-8 and comes out as the three bytes of U+FFFD.
    json.UpdateString("name", "a\xFF" "b");
    EXPECT_EQ(json.Emit(), "{\"name\":\"a\xEF\xBF\xBD" "b\"}");
}

TEST(KitJson, IndentedEmitUsesLineFeeds) {
    CkJsonObject json;
    json.UpdateInt("a.b", 1);
    json.put_EmitCompact(false);
    std::string text = json.Emit();
    EXPECT_NE(text.find("\n"), std::string::npos);
    EXPECT_EQ(text.find("\r"), std::string::npos);
    CkJsonObject again;
    ASSERT_TRUE(again.Load(text));
    EXPECT_EQ(again.IntOf("a.b"), 1);
}

TEST(KitJson, StateDocumentSurvivesCompactDeflateBase64AndBack) {
    // The host-state shape: 725 numbers by indexed path, then settings, compact, packed.
    CkJsonObject state;
    for (int i = 0; i < 725; ++i) {
        state.put_I(i);
        ASSERT_TRUE(state.UpdateNumber("preset.params[i]", formatGeneral(i / 724.0)));
    }
    state.UpdateInt("preset.current", 3);
    state.UpdateString("plug_uuid", "0b4c6f1e-3f53-4d55-9a47-1f2b8d1f0c11");
    auto packed = deflateToBase64(state.Emit());
    ASSERT_TRUE(packed.has_value());

    CkJsonObject restored;
    // A failed inflate becomes empty text, which Load refuses, so the test stops here instead of
    // using an empty optional.
    ASSERT_TRUE(restored.Load(inflateFromBase64(*packed).value_or("")));
    ASSERT_EQ(restored.SizeOfArray("preset.params"), 725);
    auto params = restored.ArrayOf("preset.params");
    ASSERT_NE(params, nullptr);
    for (int i = 0; i < 725; ++i) {
        // The expected value goes through the same text form, because formatGeneral rounds and i /
        // 724.0 itself would not compare equal.
        double expected = *parseExactDouble(formatGeneral(i / 724.0));
        // The fallback -1 lies outside the stored range of 0 to 1, so a failed parse cannot pass
        // as a match.
        EXPECT_EQ(parseLeadingDouble(params->StringAt(i)).value_or(-1), expected) << i;
    }
    EXPECT_EQ(restored.NameAt(0), "preset");
    EXPECT_EQ(restored.IntOf("preset.current"), 3);
    EXPECT_EQ(restored.Emit(), state.Emit());
}

TEST(KitJson, NestedIndexVariables) {
    CkJsonObject json;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            json.put_I(i);
            json.put_J(j);
            // Both variables are resolved in one path: i = 1 and j = 2 store 12 in the third cell
            // of the second row.
            json.UpdateInt("rows[i].cells[j]", i * 10 + j);
        }
    EXPECT_EQ(json.Emit(), R"({"rows":[{"cells":[0,1,2]},{"cells":[10,11,12]}]})");
    json.put_I(1);
    json.put_J(2);
    EXPECT_EQ(json.IntOf("rows[i].cells[j]"), 12);
    // A negative index makes the path invalid, for writing as well as for reading.
    json.put_I(-1);
    EXPECT_FALSE(json.HasMember("rows[i]"));
    EXPECT_FALSE(json.UpdateInt("rows[i]", 1));
}

} // namespace
} // namespace orvik::kit
