#pragma once

#include "platform/gui/CBaseObject.h"
#include "platform/gui/CBitmap.h"

#include <string>

namespace vstgui {

class COptionMenu;

// One entry of an option menu: a title, or a separator, or the title of a submenu. An
// entry may be checked, disabled, or a section title (shown, never chosen).
class CMenuItem : public CBaseObject {
public:
    enum Flags : int32_t {
        kNoFlags = 0,
        kDisabled = 1 << 0,
        kTitle = 1 << 1,
        kChecked = 1 << 2,
        kSeparator = 1 << 3,
    };

    // The title "-" makes a separator.
    explicit CMenuItem(const std::string& title, int32_t flags = kNoFlags, int32_t tag = -1);
    // An entry that opens a submenu; the entry holds one reference to it.
    CMenuItem(const std::string& title, COptionMenu* submenu);
    ~CMenuItem() override;
    CMenuItem(const CMenuItem&) = delete;
    CMenuItem& operator=(const CMenuItem&) = delete;

    void setTitle(const std::string& title);
    const std::string& getTitle() const { return title_; }
    void setSubmenu(COptionMenu* submenu);
    COptionMenu* getSubmenu() const { return submenu_; }
    bool hasSubmenu() const { return submenu_ != nullptr; }
    void setEnabled(bool state) { setFlag(kDisabled, !state); }
    bool isEnabled() const { return !(flags_ & kDisabled); }
    void setChecked(bool state) { setFlag(kChecked, state); }
    bool isChecked() const { return (flags_ & kChecked) != 0; }
    void setIsTitle(bool state) { setFlag(kTitle, state); }
    bool isTitle() const { return (flags_ & kTitle) != 0; }
    void setIsSeparator(bool state) { setFlag(kSeparator, state); }
    bool isSeparator() const { return (flags_ & kSeparator) != 0; }
    void setTag(int32_t tag) { tag_ = tag; }
    int32_t getTag() const { return tag_; }
    void setIcon(CBitmap* icon) { icon_ = icon; }
    CBitmap* getIcon() const { return icon_.get(); }
    int32_t getFlags() const { return flags_; }
    // Whether the user can choose it: enabled, no separator, no title, no submenu.
    bool isSelectable() const { return isEnabled() && !isSeparator() && !isTitle() && !hasSubmenu(); }

private:
    void setFlag(int32_t flag, bool state) { flags_ = state ? (flags_ | flag) : (flags_ & ~flag); }

    std::string title_;
    int32_t flags_ = kNoFlags;
    int32_t tag_ = -1;
    COptionMenu* submenu_ = nullptr; // one reference held
    SharedPointer<CBitmap> icon_;
};

} // namespace vstgui
