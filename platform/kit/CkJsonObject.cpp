/*
 * Reads and edits a JSON object through a reference to its place in a document that other objects
 * may share. Members are reached in two ways: by position or plain name straight on the node, or
 * by a path that the reference resolves with the current I, J and K values. Path writes end in
 * update and positional ones in addAt, which both refuse a node that is not an object. Child
 * objects and arrays are built on a reference into the same document, not on a copy, so edits pass
 * both ways.
 */
#include "platform/kit/CkJsonObject.h"

#include "platform/kit/CkJsonArray.h"
#include "platform/kit/FileSystem.h"

namespace orvik::kit {

using detail::Json;

bool CkJsonObject::Load(std::string_view text) { return ref_.load(text, true); }

// An unreadable file and a text that is no JSON object both give false, and the present content
// stays in either case.
bool CkJsonObject::LoadFile(const std::string& path) {
    auto text = readTextFile(path);
    return text && Load(*text);
}

std::string CkJsonObject::Emit() const { return ref_.emit(emitCompact_); }

// Common range check of the positional getters: null for an index outside 0 to Size() - 1 or when
// the node is no object. The pointer must not be kept across an edit, since members lie in a
// vector that can move.
Json* CkJsonObject::member(int index) const {
    Json* self = ref_.node();
    if (self == nullptr || !self->is_object() || index < 0 || static_cast<std::size_t>(index) >= self->size())
        return nullptr;
    // The ordered object type is a vector of pairs, so its iterator can jump straight to the
    // index; the iterator of the JSON value itself offers no such step for objects.
    return &(self->get_ref<Json::object_t&>().begin() + index)->second;
}

int CkJsonObject::Size() const {
    Json* self = ref_.node();
    return self != nullptr && self->is_object() ? static_cast<int>(self->size()) : 0;
}

// The member test also proves that the node exists and is an object, so it can be used without
// another check.
std::string CkJsonObject::NameAt(int index) const {
    if (member(index) == nullptr)
        return {};
    return (ref_.node()->get_ref<Json::object_t&>().begin() + index)->first;
}

std::string CkJsonObject::StringAt(int index) const { return detail::valueText(member(index)); }
int CkJsonObject::IntAt(int index) const { return detail::valueInt(member(index)); }
bool CkJsonObject::BoolAt(int index) const { return detail::valueBool(member(index)); }
int CkJsonObject::TypeAt(int index) const { return detail::valueType(member(index)); }

std::unique_ptr<CkJsonObject> CkJsonObject::ObjectAt(int index) const {
    Json* value = member(index);
    if (value == nullptr || !value->is_object())
        return nullptr;
    return std::unique_ptr<CkJsonObject>(new CkJsonObject(ref_.childNamed(NameAt(index))));
}

std::unique_ptr<CkJsonArray> CkJsonObject::ArrayAt(int index) const {
    Json* value = member(index);
    if (value == nullptr || !value->is_array())
        return nullptr;
    return std::unique_ptr<CkJsonArray>(new CkJsonArray(ref_.childNamed(NameAt(index))));
}

// Compares whole member names and knows no paths: "a.b" finds only a member with exactly that
// name. The search is linear.
int CkJsonObject::IndexOf(std::string_view name) const {
    Json* self = ref_.node();
    if (self == nullptr || !self->is_object())
        return -1;
    int position = 0;
    for (auto it = self->begin(); it != self->end(); ++it, ++position)
        if (it.key() == name)
            return position;
    return -1;
}

// A member that holds null counts as present; IsNullOf tells it apart from an absent one.
bool CkJsonObject::HasMember(std::string_view path) const { return ref_.find(path, i_, j_, k_) != nullptr; }

bool CkJsonObject::IsNullOf(std::string_view path) const {
    Json* value = ref_.find(path, i_, j_, k_);
    return value != nullptr && value->is_null();
}

std::string CkJsonObject::StringOf(std::string_view path) const { return detail::valueText(ref_.find(path, i_, j_, k_)); }
int CkJsonObject::IntOf(std::string_view path) const { return detail::valueInt(ref_.find(path, i_, j_, k_)); }
bool CkJsonObject::BoolOf(std::string_view path) const { return detail::valueBool(ref_.find(path, i_, j_, k_)); }
int CkJsonObject::TypeOf(std::string_view path) const { return detail::valueType(ref_.find(path, i_, j_, k_)); }

// An empty array gives 0, so -1 always means that the path leads to no array.
int CkJsonObject::SizeOfArray(std::string_view path) const {
    Json* value = ref_.find(path, i_, j_, k_);
    return value != nullptr && value->is_array() ? static_cast<int>(value->size()) : -1;
}

// The value is looked up first to check its type, then the path is resolved again to a location.
// The child is built on that location with the present I, J and K, so changing them later does not
// move it.
std::unique_ptr<CkJsonObject> CkJsonObject::ObjectOf(std::string_view path) const {
    Json* value = ref_.find(path, i_, j_, k_);
    detail::JsonLocation location;
    if (value == nullptr || !value->is_object() || !ref_.resolve(path, i_, j_, k_, location))
        return nullptr;
    return std::unique_ptr<CkJsonObject>(new CkJsonObject(ref_.child(std::move(location))));
}

std::unique_ptr<CkJsonArray> CkJsonObject::ArrayOf(std::string_view path) const {
    Json* value = ref_.find(path, i_, j_, k_);
    detail::JsonLocation location;
    if (value == nullptr || !value->is_array() || !ref_.resolve(path, i_, j_, k_, location))
        return nullptr;
    return std::unique_ptr<CkJsonArray>(new CkJsonArray(ref_.child(std::move(location))));
}

bool CkJsonObject::update(std::string_view path, Json value) {
    // The node is checked before make runs, because make can create members on the way to the
    // target.
    Json* self = ref_.node();
    if (self == nullptr || !self->is_object())
        return false;
    Json* target = ref_.make(path, i_, j_, k_);
    if (target == nullptr)
        return false;
    *target = std::move(value);
    return true;
}

bool CkJsonObject::UpdateString(std::string_view path, std::string_view value) { return update(path, std::string(value)); }
bool CkJsonObject::UpdateInt(std::string_view path, long long value) { return update(path, static_cast<std::int64_t>(value)); }

// The text is parsed before the path is touched, so a bad number leaves no half-made path behind.
bool CkJsonObject::UpdateNumber(std::string_view path, std::string_view numberText) {
    Json number;
    return detail::numberFromText(numberText, number) && update(path, std::move(number));
}

bool CkJsonObject::UpdateBool(std::string_view path, bool value) { return update(path, value); }
bool CkJsonObject::UpdateNull(std::string_view path) { return update(path, nullptr); }
bool CkJsonObject::UpdateNewObject(std::string_view path) { return update(path, Json::object()); }
bool CkJsonObject::UpdateNewArray(std::string_view path) { return update(path, Json::array()); }

// The name is taken literally and not as a path. When it is already there, only the value changes
// and index is ignored, so the member keeps its old position.
bool CkJsonObject::addAt(int index, std::string_view name, Json value) {
    Json* self = ref_.node();
    if (self == nullptr || !self->is_object())
        return false;
    std::string key(name);
    auto existing = self->find(key);
    if (existing != self->end()) {
        *existing = std::move(value);
        return true;
    }
    // ordered_json keeps members in a vector of pairs: rebuild to insert mid-way.
    if (index < 0 || static_cast<std::size_t>(index) >= self->size()) {
        (*self)[key] = std::move(value);
        return true;
    }
    // Members are moved over one by one with the new one slipped in at its turn: {a, b, c} with x
    // at index 1 becomes {a, x, b, c}. The index is below the size here, so the turn always comes.
    // Each step searches the names added so far, so the cost grows with the square of the size.
    Json rebuilt = Json::object();
    int position = 0;
    for (auto it = self->begin(); it != self->end(); ++it, ++position) {
        if (position == index)
            rebuilt[key] = std::move(value);
        rebuilt[it.key()] = std::move(it.value());
    }
    *self = std::move(rebuilt);
    return true;
}

bool CkJsonObject::AddStringAt(int index, std::string_view name, std::string_view value) {
    return addAt(index, name, std::string(value));
}
bool CkJsonObject::AddIntAt(int index, std::string_view name, long long value) {
    return addAt(index, name, static_cast<std::int64_t>(value));
}
bool CkJsonObject::AddNumberAt(int index, std::string_view name, std::string_view numberText) {
    Json number;
    return detail::numberFromText(numberText, number) && addAt(index, name, std::move(number));
}
bool CkJsonObject::AddBoolAt(int index, std::string_view name, bool value) { return addAt(index, name, value); }
bool CkJsonObject::AddNullAt(int index, std::string_view name) { return addAt(index, name, nullptr); }
bool CkJsonObject::AddObjectAt(int index, std::string_view name) { return addAt(index, name, Json::object()); }
bool CkJsonObject::AddArrayAt(int index, std::string_view name) { return addAt(index, name, Json::array()); }

// A name already present is replaced by an empty object where it stands, which drops its old
// content. The child is found by the literal name, so dots in it do not split it.
std::unique_ptr<CkJsonObject> CkJsonObject::AppendObject(std::string_view name) {
    if (!AddObjectAt(-1, name))
        return nullptr;
    return std::unique_ptr<CkJsonObject>(new CkJsonObject(ref_.childNamed(std::string(name))));
}

std::unique_ptr<CkJsonArray> CkJsonObject::AppendArray(std::string_view name) {
    if (!AddArrayAt(-1, name))
        return nullptr;
    return std::unique_ptr<CkJsonArray>(new CkJsonArray(ref_.childNamed(std::string(name))));
}

bool CkJsonObject::Delete(std::string_view name) {
    Json* self = ref_.node();
    return self != nullptr && self->is_object() && self->erase(std::string(name)) > 0;
}

// Removal goes through the name, which is copied out before the member is erased.
bool CkJsonObject::DeleteAt(int index) {
    if (member(index) == nullptr)
        return false;
    return Delete(NameAt(index));
}

void CkJsonObject::Clear() {
    // Does nothing when the place is gone. Otherwise the node becomes an empty object whatever it
    // held, and other objects sharing the document see that too.
    if (Json* self = ref_.node())
        *self = Json::object();
}

} // namespace orvik::kit
