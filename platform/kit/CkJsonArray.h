#pragma once

#include "platform/kit/JsonRef.h"

#include <memory>
#include <string>
#include <string_view>

namespace orvik::kit {

class CkJsonObject;

// A JSON array, either its own document or a place inside another object's document.
class CkJsonArray {
public:
    CkJsonArray();
    // One object per place: copies would silently share the document.
    CkJsonArray(const CkJsonArray&) = delete;
    CkJsonArray& operator=(const CkJsonArray&) = delete;
    CkJsonArray(CkJsonArray&&) = default;
    CkJsonArray& operator=(CkJsonArray&&) = default;

    // Replaces the content by the parsed text; false (content unchanged) when the text is
    // not a JSON array.
    bool Load(std::string_view text);
    std::string Emit() const;
    bool get_EmitCompact() const { return emitCompact_; }
    void put_EmitCompact(bool compact) { emitCompact_ = compact; }

    int Size() const;
    int TypeAt(int index) const; // 1 string, 2 number, 3 object, 4 array, 5 bool, 6 null, -1 none
    std::string StringAt(int index) const;
    int IntAt(int index) const;
    bool BoolAt(int index) const;
    bool IsNullAt(int index) const;
    std::unique_ptr<CkJsonObject> ObjectAt(int index) const;
    std::unique_ptr<CkJsonArray> ArrayAt(int index) const;

    // Elements inserted before index (-1 or past the end: appended).
    bool AddStringAt(int index, std::string_view value);
    bool AddIntAt(int index, long long value);
    bool AddNumberAt(int index, std::string_view numberText);
    bool AddBoolAt(int index, bool value);
    bool AddNullAt(int index);
    bool AddObjectAt(int index);
    bool AddArrayAt(int index);
    bool DeleteAt(int index);
    void Clear();

private:
    friend class CkJsonObject;
    explicit CkJsonArray(detail::JsonRef ref) : ref_(std::move(ref)) {}

    detail::Json* element(int index) const;
    bool insert(int index, detail::Json value);

    detail::JsonRef ref_;
    bool emitCompact_ = true;
};

} // namespace orvik::kit
