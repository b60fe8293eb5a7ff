#include "platform/gui/Clipboard.h"

#include "platform/gui/CFrame.h"
#include "platform/gui/text/Utf8.h"

#include <mutex>

namespace vstgui {

SharedPointer<CDataPackage> CDataPackage::fromText(const std::string& text) {
    auto package = makeOwned<CDataPackage>();
    package->add(kText, text.data(), text.size());
    return package;
}

void CDataPackage::add(Type type, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    items_.push_back({type, std::vector<unsigned char>(bytes, bytes + (bytes ? size : 0))});
}

uint32_t CDataPackage::getDataSize(uint32_t index) const {
    return index < items_.size() ? uint32_t(items_[index].bytes.size()) : 0;
}

IDataPackage::Type CDataPackage::getDataType(uint32_t index) const {
    return index < items_.size() ? items_[index].type : kError;
}

uint32_t CDataPackage::getData(uint32_t index, const void*& buffer, Type& type) const {
    if (index >= items_.size()) {
        buffer = nullptr;
        type = kError;
        return 0;
    }
    buffer = items_[index].bytes.data();
    type = items_[index].type;
    return uint32_t(items_[index].bytes.size());
}

std::optional<std::string> firstText(const IDataPackage* package) {
    if (!package)
        return std::nullopt;
    for (uint32_t i = 0; i < package->getCount(); ++i) {
        const void* buffer = nullptr;
        IDataPackage::Type type = IDataPackage::kError;
        const uint32_t size = package->getData(i, buffer, type);
        if (type == IDataPackage::kText)
            return std::string(static_cast<const char*>(buffer), size);
    }
    return std::nullopt;
}

namespace {

// The process's own copy: its items as plain bytes, so no toolkit object is shared
// between the UI threads of two hosts' editors.
struct LocalStore {
    std::mutex mutex;
    std::vector<std::pair<IDataPackage::Type, std::string>> items;
};

LocalStore& localStore() {
    static LocalStore store;
    return store;
}

SharedPointer<IDataPackage> localPackage() {
    auto& store = localStore();
    std::lock_guard<std::mutex> guard(store.mutex);
    auto package = makeOwned<CDataPackage>();
    for (const auto& [type, bytes] : store.items)
        package->add(type, bytes.data(), bytes.size());
    return package;
}

void setLocal(IDataPackage* package) {
    auto& store = localStore();
    std::lock_guard<std::mutex> guard(store.mutex);
    store.items.clear();
    for (uint32_t i = 0; package && i < package->getCount(); ++i) {
        const void* buffer = nullptr;
        IDataPackage::Type type = IDataPackage::kError;
        const uint32_t size = package->getData(i, buffer, type);
        if (type != IDataPackage::kError)
            store.items.emplace_back(type, std::string(static_cast<const char*>(buffer), size));
    }
}

} // namespace

namespace Clipboard {

void set(CFrame* frame, IDataPackage* package) {
    (void)frame;
    setLocal(package);
}

SharedPointer<IDataPackage> get(CFrame* frame) {
    (void)frame;
    return localPackage();
}

void setText(CFrame* frame, const std::string& text) { set(frame, CDataPackage::fromText(utf8::sanitize(text))); }

std::optional<std::string> getText(CFrame* frame) {
    auto text = firstText(get(frame).get());
    if (text)
        *text = utf8::sanitize(*text);
    return text;
}

} // namespace Clipboard

} // namespace vstgui
