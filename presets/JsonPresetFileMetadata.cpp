// The describing members of a preset file, read without building the document: the
// library scan reads every preset of a library and needs none of the parameter values.
// The text is still checked whole, by the same rules as the document loader (strict
// JSON, UTF-8 strings, finite numbers, a nesting limit), so that the index holds
// exactly the files that open.

#include "presets/JsonPresetFile.h"

#include "core/StringUtils.h"
#include "platform/kit/CkFileAccess.h"
#include "platform/kit/FileSystem.h"
#include "platform/kit/JsonRef.h"
#include "presets/Preset.h"
#include "presets/SafeFileName.h"

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <locale.h>
#include <memory>
#include <vector>

namespace orvik {

namespace {

constexpr std::size_t kMaxMetadataTags = 5;

// The last occurrence of a top-level member wins, as in the loaded document.
struct TextMember {
    bool isText = false;
    std::string text;
};

struct Description {
    TextMember favorite, author, vendor, bank, notes;
    bool tagsIsList = false;
    std::vector<std::string> tags;
};

// A number's text as strtod reads it in the "C" locale, whatever the process locale.
double parseCNumber(const char* first, const char* last) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string token(first, last);
    return strtod_l(token.c_str(), nullptr, cLocale);
}

bool isHex(unsigned char c, int& value) {
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else
        return false;
    return true;
}

// Byte classes: what may stand unescaped in a string without further checks (printable
// ASCII but the quote and the backslash), and JSON's white space.
struct ByteClasses {
    bool plain[256] = {};
    bool space[256] = {};
    constexpr ByteClasses() {
        for (int c = 0x20; c < 0x80; ++c)
            plain[c] = c != '"' && c != '\\';
        space[static_cast<unsigned char>(' ')] = space[static_cast<unsigned char>('\t')] = true;
        space[static_cast<unsigned char>('\n')] = space[static_cast<unsigned char>('\r')] = true;
    }
};
constexpr ByteClasses kBytes;

// Walks one JSON text by the rules of the document loader: the grammar of RFC 8259, a
// byte-order mark allowed in front, strings of well-formed UTF-8 (no unpaired
// surrogate escapes), numbers that stay finite, at most kMaxJsonDepth levels, and a
// NUL byte taken as the end of the text. Only the top-level members the index uses are
// decoded; everything else is checked and passed over.
//
// The text's own closing NUL (a std::string always has one) ends every loop, so bytes
// are read without bounds checks: no rule accepts a NUL, and none reads past one.
class PresetSkimmer {
public:
    explicit PresetSkimmer(const std::string& text)
        : p_(reinterpret_cast<const unsigned char*>(text.c_str())), end_(p_ + text.size()) {}

    bool read(Description& out) {
        if (*p_ == 0xEF) {
            if (p_[1] != 0xBB || p_[2] != 0xBF)
                return false;
            p_ += 3;
        }
        skipSpace();
        std::string key;
        if (peek() != '{' || !readObject(&key, [&] { return readTopMember(key, out); }))
            return false;
        skipSpace();
        if (p_ == end_)
            return true;
        if (*p_ != 0)
            return false;
        // The loader stops at the NUL but refuses deep nesting anywhere in the text.
        return !kit::detail::exceedsJsonDepth(std::string_view(reinterpret_cast<const char*>(p_), end_ - p_));
    }

private:
    // The byte at the read position; 0 at the end (the loader's NUL ends the text too).
    unsigned char peek() const { return *p_; }

    // The hot loops step a local copy of the position: a byte read may alias the member.
    void skipSpace() {
        const unsigned char* q = p_;
        while (kBytes.space[*q])
            ++q;
        p_ = q;
    }

    void skipDigits() {
        const unsigned char* q = p_;
        while (isDigit(*q))
            ++q;
        p_ = q;
    }

    bool expect(unsigned char c) {
        if (peek() != c)
            return false;
        ++p_;
        return true;
    }

    // The members of the object at the read position: each member's value is left to
    // onMember, with its decoded name in key when key is given.
    template <typename OnMember>
    bool readObject(std::string* key, OnMember onMember) {
        if (!enter())
            return false;
        skipSpace();
        if (expect('}'))
            return leave();
        for (;;) {
            if (key != nullptr)
                key->clear();
            if (peek() != '"' || !readString(key))
                return false;
            skipSpace();
            if (!expect(':'))
                return false;
            skipSpace();
            if (!onMember())
                return false;
            skipSpace();
            if (expect('}'))
                return leave();
            if (!expect(','))
                return false;
            skipSpace();
        }
    }

    // The elements of the array at the read position, each left to onElement.
    template <typename OnElement>
    bool readArray(OnElement onElement) {
        if (!enter())
            return false;
        skipSpace();
        if (expect(']'))
            return leave();
        for (;;) {
            if (!onElement())
                return false;
            skipSpace();
            if (expect(']'))
                return leave();
            if (!expect(','))
                return false;
            skipSpace();
        }
    }

    bool readTopMember(const std::string& key, Description& out) {
        TextMember* text = key == "favorite" ? &out.favorite
                           : key == "author" ? &out.author
                           : key == "vendor" ? &out.vendor
                           : key == "bank"   ? &out.bank
                           : key == "notes"  ? &out.notes
                                             : nullptr;
        if (text != nullptr) {
            text->isText = peek() == '"';
            text->text.clear();
            return text->isText ? readString(&text->text) : skipValue();
        }
        if (key == "tags") {
            out.tagsIsList = peek() == '[';
            out.tags.clear();
            return out.tagsIsList ? readTags(out.tags) : skipValue();
        }
        return skipValue();
    }

    bool readTags(std::vector<std::string>& tags) {
        return readArray([&] {
            if (peek() != '"' || tags.size() == kMaxMetadataTags)
                return skipValue();
            std::string tag;
            if (!readString(&tag))
                return false;
            tags.push_back(std::move(tag));
            return true;
        });
    }

    bool enter() {
        ++p_;
        return ++depth_ <= kit::detail::kMaxJsonDepth;
    }
    bool leave() {
        --depth_;
        return true;
    }

    bool skipValue() {
        switch (peek()) {
        case '{':
            return skipObject();
        case '[':
            return skipArray();
        case '"':
            return readString(nullptr);
        case 't':
            return skipLiteral("true");
        case 'f':
            return skipLiteral("false");
        case 'n':
            return skipLiteral("null");
        default:
            return skipNumber();
        }
    }

    bool skipObject() {
        return readObject(nullptr, [this] { return skipValue(); });
    }

    bool skipArray() {
        return readArray([this] { return skipValue(); });
    }

    bool skipLiteral(std::string_view word) {
        for (char c : word)
            if (!expect(static_cast<unsigned char>(c)))
                return false;
        return true;
    }

    static bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, and finite once read as a double.
    bool skipNumber() {
        const unsigned char* first = p_;
        expect('-');
        const unsigned char* digits = p_;
        if (expect('0')) {
        } else if (isDigit(peek())) {
            skipDigits();
        } else {
            return false;
        }
        const long integerDigits = p_ - digits;
        if (expect('.')) {
            if (!isDigit(peek()))
                return false;
            skipDigits();
        }
        long exponent = 0;
        if (peek() == 'e' || peek() == 'E') {
            ++p_;
            const bool negative = peek() == '-';
            if (peek() == '+' || peek() == '-')
                ++p_;
            if (!isDigit(peek()))
                return false;
            while (isDigit(peek())) {
                if (exponent < 100000)
                    exponent = exponent * 10 + (*p_ - '0');
                ++p_;
            }
            if (negative)
                exponent = -exponent;
        }
        // Below 10^307 nothing can overflow; only a huge number needs reading.
        if (integerDigits + exponent <= 307)
            return true;
        return std::isfinite(parseCNumber(reinterpret_cast<const char*>(first), reinterpret_cast<const char*>(p_)));
    }

    // A string at the read position (on its opening quote); decoded into out when given.
    bool readString(std::string* out) {
        ++p_;
        for (;;) {
            const unsigned char* run = p_;
            const unsigned char* q = skipPlainWords(p_);
            while (kBytes.plain[*q])
                ++q;
            p_ = q;
            if (out != nullptr)
                out->append(reinterpret_cast<const char*>(run), p_ - run);
            const unsigned char c = *p_;
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c == '\\') {
                if (!readEscape(out))
                    return false;
            } else if (c < 0x20) {
                return false;
            } else {
                const unsigned char* start = p_;
                if (!skipUtf8())
                    return false;
                if (out != nullptr)
                    out->append(reinterpret_cast<const char*>(start), p_ - start);
            }
        }
    }

    // Passes eight plain string bytes at a time while whole words of the text remain:
    // none below 0x20 or above 0x7F, no quote, no backslash.
    const unsigned char* skipPlainWords(const unsigned char* q) const {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kHighs = 0x8080808080808080ull;
        const auto hasZeroByte = [](std::uint64_t w) { return (w - kOnes) & ~w & kHighs; };
        while (end_ - q >= 8) {
            std::uint64_t w;
            std::memcpy(&w, q, 8);
            const std::uint64_t special = (w & kHighs) | ((w - 0x20 * kOnes) & ~w & kHighs) |
                                          hasZeroByte(w ^ ('"' * kOnes)) | hasZeroByte(w ^ ('\\' * kOnes));
            if (special != 0)
                break;
            q += 8;
        }
        return q;
    }

    bool readHex4(std::uint32_t& cp) {
        cp = 0;
        for (int i = 0; i < 4; ++i, ++p_) {
            int v = 0;
            if (!isHex(*p_, v))
                return false;
            cp = (cp << 4) | static_cast<std::uint32_t>(v);
        }
        return true;
    }

    bool readEscape(std::string* out) {
        ++p_; // '\'
        const unsigned char c = *p_++;
        char plain = 0;
        switch (c) {
        case '"':
            plain = '"';
            break;
        case '\\':
            plain = '\\';
            break;
        case '/':
            plain = '/';
            break;
        case 'b':
            plain = '\b';
            break;
        case 'f':
            plain = '\f';
            break;
        case 'n':
            plain = '\n';
            break;
        case 'r':
            plain = '\r';
            break;
        case 't':
            plain = '\t';
            break;
        case 'u': {
            // One UTF-16 unit, or a surrogate pair written as two escapes.
            std::uint32_t high = 0;
            if (!readHex4(high) || (high >= 0xDC00 && high <= 0xDFFF))
                return false;
            char16_t units[2] = {static_cast<char16_t>(high), 0};
            std::size_t count = 1;
            if (high >= 0xD800 && high <= 0xDBFF) {
                std::uint32_t low = 0;
                if (!expect('\\') || !expect('u') || !readHex4(low) || low < 0xDC00 || low > 0xDFFF)
                    return false;
                units[1] = static_cast<char16_t>(low);
                count = 2;
            }
            // The text helper stops at a NUL; the JSON text keeps it.
            if (out != nullptr)
                *out += high == 0 ? std::string(1, '\0') : utf16ToUtf8(std::u16string_view(units, count));
            return true;
        }
        default:
            return false;
        }
        if (out != nullptr)
            out->push_back(plain);
        return true;
    }

    // One multi-byte UTF-8 character, well formed (no overlong forms, no surrogates,
    // nothing above U+10FFFF).
    bool skipUtf8() {
        // The well-formed sequences: lead bytes, continuation count, and the range of the
        // first continuation byte (the others are 0x80..0xBF).
        struct Lead {
            unsigned char first, last;
            int continuation;
            unsigned char low, high;
        };
        static constexpr Lead kLeads[] = {
            {0xC2, 0xDF, 1, 0x80, 0xBF}, {0xE0, 0xE0, 2, 0xA0, 0xBF}, {0xE1, 0xEC, 2, 0x80, 0xBF},
            {0xED, 0xED, 2, 0x80, 0x9F}, {0xEE, 0xEF, 2, 0x80, 0xBF}, {0xF0, 0xF0, 3, 0x90, 0xBF},
            {0xF1, 0xF3, 3, 0x80, 0xBF}, {0xF4, 0xF4, 3, 0x80, 0x8F},
        };
        const unsigned char lead = *p_;
        for (const Lead& form : kLeads) {
            if (lead < form.first || lead > form.last)
                continue;
            ++p_;
            unsigned char low = form.low;
            unsigned char high = form.high;
            for (int i = 0; i < form.continuation; ++i, ++p_) {
                if (*p_ < low || *p_ > high)
                    return false;
                low = 0x80;
                high = 0xBF;
            }
            return true;
        }
        return false;
    }

    const unsigned char* p_;
    const unsigned char* end_;
    int depth_ = 0;
};

} // namespace

Preset* parseJsonPresetMetadata(const std::string& text, std::string_view name) {
    Description read;
    if (!PresetSkimmer(text).read(read))
        return nullptr;
    auto preset = std::make_unique<Preset>();
    preset->setName(utf8Prefix(name, Preset::kNameLength));
    if (read.favorite.isText)
        preset->setFavorite(read.favorite.text == "yes" ? 1 : 0);
    if (read.author.isText)
        preset->setAuthor(read.author.text);
    if (read.vendor.isText)
        preset->setVendor(read.vendor.text);
    if (read.bank.isText)
        preset->setBank(read.bank.text);
    if (read.notes.isText)
        preset->setNotes(read.notes.text);
    if (read.tagsIsList)
        preset->setTags(read.tags);
    return preset.release();
}

Preset* loadJsonPresetMetadata(const std::string& path) {
    const auto text = kit::readTextFile(path, kMaxJsonPresetFileSize);
    if (!text)
        return nullptr;
    return parseJsonPresetMetadata(*text, kit::CkFileAccess().GetFileNameWithoutExtension(path));
}

} // namespace orvik
