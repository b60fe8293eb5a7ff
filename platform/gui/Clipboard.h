#pragma once

#include "platform/gui/CBaseObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vstgui {

class CFrame;

// Data handed between views and other programs: an ordered list of typed items.
class IDataPackage : public CBaseObject {
public:
    enum Type : int32_t {
        kFilePath = 0, // UTF-8 path
        kText = 1,     // UTF-8 text
        kBinary = 2,
        kError = -1,
    };
    virtual uint32_t getCount() const = 0;
    virtual uint32_t getDataSize(uint32_t index) const = 0;
    virtual Type getDataType(uint32_t index) const = 0;
    // Points buffer at the item's bytes (valid while the package lives); returns their
    // count, 0 with kError for an index out of range.
    virtual uint32_t getData(uint32_t index, const void*& buffer, Type& type) const = 0;
};

// A package that holds copies of its items.
class CDataPackage : public IDataPackage {
public:
    CDataPackage() = default;
    static SharedPointer<CDataPackage> fromText(const std::string& text);

    void add(Type type, const void* data, std::size_t size);
    uint32_t getCount() const override { return uint32_t(items_.size()); }
    uint32_t getDataSize(uint32_t index) const override;
    Type getDataType(uint32_t index) const override;
    uint32_t getData(uint32_t index, const void*& buffer, Type& type) const override;

private:
    struct Item {
        Type type;
        std::vector<unsigned char> bytes;
    };
    std::vector<Item> items_;
};

// The first text item of a package; none without one.
std::optional<std::string> firstText(const IDataPackage* package);

// The desktop clipboard. A frame open in an X11 window offers what is copied as the
// CLIPBOARD selection, so other programs can paste it, and reads other programs' text from
// there; every frame also keeps the last copy in the process, which serves when there is
// no window or display. UI thread only.
namespace Clipboard {
// Replaces the clipboard's content; null empties it.
void set(CFrame* frame, IDataPackage* package);
// What can be pasted now; an empty package when nothing can.
SharedPointer<IDataPackage> get(CFrame* frame);
void setText(CFrame* frame, const std::string& text);
// The first text item; none when the clipboard holds no text.
std::optional<std::string> getText(CFrame* frame);
} // namespace Clipboard

} // namespace vstgui
