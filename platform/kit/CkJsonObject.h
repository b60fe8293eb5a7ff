#pragma once

#include "platform/kit/JsonRef.h"

#include <memory>
#include <string>
#include <string_view>

namespace orvik::kit {

class CkJsonArray;

// A JSON object that keeps its members in insertion order. Members are reached by name,
// by position, or by a dotted path with array positions: "preset.params[3]", and
// "preset.params[i]" where [i], [j] and [k] stand for the I, J and K properties. Writing
// through a path creates the objects and arrays on the way. Numbers are read and written
// as texts independent of the process locale. Objects and arrays handed out share this
// document: writes through them are seen here.
class CkJsonObject {
public:
    CkJsonObject() = default;
    // One object per place: copies would silently share the document.
    CkJsonObject(const CkJsonObject&) = delete;
    CkJsonObject& operator=(const CkJsonObject&) = delete;
    CkJsonObject(CkJsonObject&&) = default;
    CkJsonObject& operator=(CkJsonObject&&) = default;

    // Replaces the content by the parsed text; false (content unchanged) when the text is
    // not a JSON object.
    bool Load(std::string_view text);
    bool LoadFile(const std::string& path);
    // Compact by default; otherwise indented by two spaces with LF line ends.
    std::string Emit() const;
    bool get_EmitCompact() const { return emitCompact_; }
    void put_EmitCompact(bool compact) { emitCompact_ = compact; }
    // Text is always UTF-8 here; kept so callers can state it.
    void put_Utf8(bool) {}

    int get_I() const { return i_; }
    void put_I(int value) { i_ = value; }
    int get_J() const { return j_; }
    void put_J(int value) { j_ = value; }
    int get_K() const { return k_; }
    void put_K(int value) { k_ = value; }

    // Members by position.
    int Size() const;
    std::string NameAt(int index) const;
    std::string StringAt(int index) const;
    int IntAt(int index) const;
    bool BoolAt(int index) const;
    int TypeAt(int index) const; // 1 string, 2 number, 3 object, 4 array, 5 bool, 6 null, -1 none
    std::unique_ptr<CkJsonObject> ObjectAt(int index) const;
    std::unique_ptr<CkJsonArray> ArrayAt(int index) const;
    int IndexOf(std::string_view name) const; // -1 when absent

    // Values by path. A missing member reads as the empty text, 0 or false.
    bool HasMember(std::string_view path) const;
    bool IsNullOf(std::string_view path) const;
    std::string StringOf(std::string_view path) const;
    int IntOf(std::string_view path) const;
    bool BoolOf(std::string_view path) const;
    int TypeOf(std::string_view path) const;
    int SizeOfArray(std::string_view path) const; // -1 when not an array
    std::unique_ptr<CkJsonObject> ObjectOf(std::string_view path) const; // null when not an object
    std::unique_ptr<CkJsonArray> ArrayOf(std::string_view path) const;   // null when not an array

    // Writes by path, replacing what was there. UpdateNumber takes the number's text and
    // fails when it is not a finite decimal number.
    bool UpdateString(std::string_view path, std::string_view value);
    bool UpdateInt(std::string_view path, long long value);
    bool UpdateNumber(std::string_view path, std::string_view numberText);
    bool UpdateBool(std::string_view path, bool value);
    bool UpdateNull(std::string_view path);
    bool UpdateNewObject(std::string_view path);
    bool UpdateNewArray(std::string_view path);

    // Members added at a position (-1 or past the end: at the end). A name already present
    // is replaced in place.
    bool AddStringAt(int index, std::string_view name, std::string_view value);
    bool AddIntAt(int index, std::string_view name, long long value);
    bool AddNumberAt(int index, std::string_view name, std::string_view numberText);
    bool AddBoolAt(int index, std::string_view name, bool value);
    bool AddNullAt(int index, std::string_view name);
    bool AddObjectAt(int index, std::string_view name);
    bool AddArrayAt(int index, std::string_view name);
    bool AppendString(std::string_view name, std::string_view value) { return AddStringAt(-1, name, value); }
    bool AppendInt(std::string_view name, long long value) { return AddIntAt(-1, name, value); }
    bool AppendBool(std::string_view name, bool value) { return AddBoolAt(-1, name, value); }
    std::unique_ptr<CkJsonObject> AppendObject(std::string_view name);
    std::unique_ptr<CkJsonArray> AppendArray(std::string_view name);

    bool Delete(std::string_view name);
    bool DeleteAt(int index);
    void Clear();

private:
    friend class CkJsonArray;
    explicit CkJsonObject(detail::JsonRef ref) : ref_(std::move(ref)) {}

    detail::Json* member(int index) const;
    bool addAt(int index, std::string_view name, detail::Json value);
    bool update(std::string_view path, detail::Json value);

    detail::JsonRef ref_;
    bool emitCompact_ = true;
    int i_ = 0;
    int j_ = 0;
    int k_ = 0;
};

} // namespace orvik::kit
