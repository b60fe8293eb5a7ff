/*
 * Reads and edits a JSON array through a reference to its place in a document, which is either the
 * array's own or one shared with the object or array that handed it out. The node is looked up
 * afresh on each call, because it may be gone or hold another type by then; Size then gives 0 and
 * the indexed writes give false. Reads go through element, additions through insert.
 */
#include "platform/kit/CkJsonArray.h"

#include "platform/kit/CkJsonObject.h"

namespace orvik::kit {

using detail::Json;

CkJsonArray::CkJsonArray() : ref_(std::make_shared<Json>(Json::array()), {}) {}

bool CkJsonArray::Load(std::string_view text) { return ref_.load(text, false); }

std::string CkJsonArray::Emit() const { return ref_.emit(emitCompact_); }

// Null for an index outside 0 to Size() - 1. The pointer leads into the document, so it must not
// be kept across an insertion or removal, which can move the elements.
Json* CkJsonArray::element(int index) const {
    Json* self = ref_.node();
    if (self == nullptr || !self->is_array() || index < 0 || static_cast<std::size_t>(index) >= self->size())
        return nullptr;
    return &(*self)[static_cast<std::size_t>(index)];
}

int CkJsonArray::Size() const {
    Json* self = ref_.node();
    return self != nullptr && self->is_array() ? static_cast<int>(self->size()) : 0;
}

int CkJsonArray::TypeAt(int index) const { return detail::valueType(element(index)); }
std::string CkJsonArray::StringAt(int index) const { return detail::valueText(element(index)); }
int CkJsonArray::IntAt(int index) const { return detail::valueInt(element(index)); }
bool CkJsonArray::BoolAt(int index) const { return detail::valueBool(element(index)); }

// An index without an element gives false, so true means that a null is really stored there.
bool CkJsonArray::IsNullAt(int index) const {
    Json* value = element(index);
    return value != nullptr && value->is_null();
}

std::unique_ptr<CkJsonObject> CkJsonArray::ObjectAt(int index) const {
    Json* value = element(index);
    if (value == nullptr || !value->is_object())
        return nullptr;
    // The constructor that takes a reference is private, so make_unique could not call it.
    return std::unique_ptr<CkJsonObject>(new CkJsonObject(ref_.childAt(static_cast<std::size_t>(index))));
}

std::unique_ptr<CkJsonArray> CkJsonArray::ArrayAt(int index) const {
    Json* value = element(index);
    if (value == nullptr || !value->is_array())
        return nullptr;
    return std::unique_ptr<CkJsonArray>(new CkJsonArray(ref_.childAt(static_cast<std::size_t>(index))));
}

bool CkJsonArray::insert(int index, Json value) {
    Json* self = ref_.node();
    if (self == nullptr || !self->is_array())
        return false;
    // With [a, b], index 1 gives [a, x, b], while -1, 2 or 9 give [a, b, x].
    if (index < 0 || static_cast<std::size_t>(index) >= self->size())
        self->push_back(std::move(value));
    else
        self->insert(self->begin() + index, std::move(value));
    return true;
}

bool CkJsonArray::AddStringAt(int index, std::string_view value) { return insert(index, std::string(value)); }
bool CkJsonArray::AddIntAt(int index, long long value) { return insert(index, static_cast<std::int64_t>(value)); }

bool CkJsonArray::AddNumberAt(int index, std::string_view numberText) {
    Json number;
    return detail::numberFromText(numberText, number) && insert(index, std::move(number));
}

bool CkJsonArray::AddBoolAt(int index, bool value) { return insert(index, value); }
bool CkJsonArray::AddNullAt(int index) { return insert(index, nullptr); }
bool CkJsonArray::AddObjectAt(int index) { return insert(index, Json::object()); }
bool CkJsonArray::AddArrayAt(int index) { return insert(index, Json::array()); }

bool CkJsonArray::DeleteAt(int index) {
    Json* self = ref_.node();
    // element also covers a missing node and a node that is no array, so self can be used once
    // this test has passed.
    if (element(index) == nullptr)
        return false;
    self->erase(static_cast<std::size_t>(index));
    return true;
}

void CkJsonArray::Clear() {
    if (Json* self = ref_.node())
        *self = Json::array();
}

} // namespace orvik::kit
