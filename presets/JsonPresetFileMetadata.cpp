// The describing members of a preset file, read without building the document: the
// library scan reads every preset of a library and needs none of the parameter values.
// The text is still checked whole, by the same rules as the document loader (strict
// JSON, UTF-8 strings, finite numbers, a nesting limit), so that the index holds
// exactly the files that open.

#include "presets/JsonPresetFile.h"

#include "platform/kit/CkFileAccess.h"
#include "platform/kit/FileSystem.h"
#include "platform/kit/JsonRef.h"
#include "presets/Preset.h"
#include "presets/SafeFileName.h"

#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <memory>
#include <vector>

namespace orvik {

namespace {

constexpr std::size_t kMaxTags = 5;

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

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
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
        if (peek() != '{' || !readTopObject(out))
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

    bool readTopObject(Description& out) {
        ++p_; // '{'
        depth_ = 1;
        skipSpace();
        if (expect('}'))
            return true;
        std::string key;
        for (;;) {
            key.clear();
            if (peek() != '"' || !readString(&key))
                return false;
            skipSpace();
            if (!expect(':'))
                return false;
            skipSpace();
            if (!readTopMember(key, out))
                return false;
            skipSpace();
            if (expect('}'))
                return true;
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
        if (!enter())
            return false;
        skipSpace();
        if (expect(']'))
            return leave();
        std::string tag;
        for (;;) {
            if (peek() == '"' && tags.size() < kMaxTags) {
                tag.clear();
                if (!readString(&tag))
                    return false;
                tags.push_back(tag);
            } else if (!skipValue()) {
                return false;
            }
            skipSpace();
            if (expect(']'))
                return leave();
            if (!expect(','))
                return false;
            skipSpace();
        }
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
        if (!enter())
            return false;
        skipSpace();
        if (expect('}'))
            return leave();
        for (;;) {
            if (peek() != '"' || !readString(nullptr))
                return false;
            skipSpace();
            if (!expect(':'))
                return false;
            skipSpace();
            if (!skipValue())
                return false;
            skipSpace();
            if (expect('}'))
                return leave();
            if (!expect(','))
                return false;
            skipSpace();
        }
    }

    bool skipArray() {
        if (!enter())
            return false;
        skipSpace();
        if (expect(']'))
            return leave();
        for (;;) {
            if (!skipValue())
                return false;
            skipSpace();
            if (expect(']'))
                return leave();
            if (!expect(','))
                return false;
            skipSpace();
        }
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
            const unsigned char* q = p_;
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
            std::uint32_t cp = 0;
            if (!readHex4(cp))
                return false;
            if (cp >= 0xDC00 && cp <= 0xDFFF)
                return false;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                std::uint32_t low = 0;
                if (!expect('\\') || !expect('u') || !readHex4(low) || low < 0xDC00 || low > 0xDFFF)
                    return false;
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            if (out != nullptr)
                appendUtf8(*out, cp);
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
        const unsigned char lead = *p_;
        int continuation = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuation = 1;
        } else if (lead == 0xE0) {
            continuation = 2;
            low = 0xA0;
        } else if (lead >= 0xE1 && lead <= 0xEC) {
            continuation = 2;
        } else if (lead == 0xED) {
            continuation = 2;
            high = 0x9F;
        } else if (lead >= 0xEE && lead <= 0xEF) {
            continuation = 2;
        } else if (lead == 0xF0) {
            continuation = 3;
            low = 0x90;
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            continuation = 3;
        } else if (lead == 0xF4) {
            continuation = 3;
            high = 0x8F;
        } else {
            return false;
        }
        ++p_;
        for (int i = 0; i < continuation; ++i, ++p_) {
            if (*p_ < low || *p_ > high)
                return false;
            low = 0x80;
            high = 0xBF;
        }
        return true;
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
