/*
 * Splits a menu description into a tree of entries, character by character, and hands out running
 * item numbers. Characters gather in a token, and a blank turns the token into an item or opens a
 * submenu. Items go to the open submenu if there is one, else to the top level; a submenu joins
 * the result when it closes.
 */
#include "editor/MenuString.h"

#include <cstdlib>
#include <limits>

namespace orvik {

namespace {

// Cuts at most kMaxTitleLength bytes without splitting a UTF-8 character.
std::string shownText(std::string_view raw) {
    std::string text(raw);
    for (char& c : text)
        if (c == '_')
            c = ' ';
    if (text.size() > MenuStringEntry::kMaxTitleLength) {
        std::size_t cut = MenuStringEntry::kMaxTitleLength;
        // text[cut] is the first byte to be dropped. If a two-byte character fills bytes 30 and
        // 31, byte 31 is a continuation byte, so the cut moves back to 30.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    return text;
}

// A decimal integer as the C library reads one: optional sign, digits; 0 when none.
int32_t readNumber(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        // Clamping after each digit keeps n far from overflowing 64 bits. Reading stops at the
        // first other character: "-12dB" gives -12.
        if (n > std::numeric_limits<int32_t>::max())
            n = std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(negative ? -n : n);
}

// Good for one string: read moves the result out and does not reset the numbering. "#More a:5 b @c
// " gives submenu "More" with items 0 and 1, then top-level item 2.
class MenuStringReader {
public:
    explicit MenuStringReader(ItemRemap* valueToItem) : valueToItem_(valueToItem) {}

    ParsedMenuString read(std::string_view text) {
        for (char c : text) {
            if (c == '\t')
                continue;
            if (c == ' ') {
                endToken();
                continue;
            }
            if (c == '@' && token_.empty() && submenuOpen_) {
                closeSubmenu();
                continue;
            }
            token_.push_back(c);
        }
        // An unclosed submenu still shows the items that were numbered in it.
        if (submenuOpen_)
            closeSubmenu();
        result_.itemCount = nextNumber_;
        return std::move(result_);
    }

private:
    void endToken() {
        // Submenus do not nest: inside one, a token starting with "#" becomes an item that keeps
        // the sign.
        if (!submenuOpen_ && !token_.empty() && (token_[0] == '#' || token_[0] == '@')) {
            submenu_ = MenuStringEntry{};
            submenu_.kind = MenuStringEntry::Kind::Submenu;
            submenu_.title = shownText(std::string_view(token_).substr(1));
            submenu_.toggleStyle = token_[0] == '#';
            submenuOpen_ = true;
        } else {
            (submenuOpen_ ? submenu_.items : result_.entries).push_back(makeItem(token_));
        }
        token_.clear();
    }

    void closeSubmenu() {
        result_.entries.push_back(std::move(submenu_));
        submenu_ = MenuStringEntry{};
        submenuOpen_ = false;
    }

    MenuStringEntry makeItem(std::string_view token) {
        MenuStringEntry item;
        // Separators return before the numbering, so they use up no number.
        if (token == "-") {
            item.kind = MenuStringEntry::Kind::Separator;
            item.title = "-";
            return item;
        }
        // The first colon splits the token.
        const std::size_t colon = token.find(':');
        if (colon != std::string_view::npos) {
            item.hasValue = true;
            item.value = readNumber(token.substr(colon + 1));
            token = token.substr(0, colon);
        }
        item.title = shownText(token);
        item.number = nextNumber_++;
        if (item.hasValue && valueToItem_)
            valueToItem_->emplace(item.value, item.number);
        return item;
    }

    ItemRemap* valueToItem_;
    ParsedMenuString result_;
    MenuStringEntry submenu_;
    bool submenuOpen_ = false;
    std::string token_;
    int32_t nextNumber_ = 0;
};

} // namespace

ParsedMenuString parseMenuString(std::string_view text, ItemRemap* valueToItem) {
    return MenuStringReader(valueToItem).read(text);
}

} // namespace orvik
