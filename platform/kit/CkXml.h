#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
class xml_node_struct;
} // namespace pugi

namespace orvik::kit {

// The kit's XML element: a node of a document tree shared by every element object
// handed out for it, so a child stays valid after its parent object is gone. A new
// object is the root of a new, empty document. Text is always UTF-8.
//
// Parsing never reads a DTD and never expands an entity beyond the five predefined ones
// and character references, so a document cannot pull in files or grow without bound;
// documents above MaxXmlSize bytes are refused before parsing.
class CkXml {
public:
    // Far above any patch document; a larger file is not one.
    static constexpr std::size_t kDefaultMaxXmlSize = 8u * 1024u * 1024u;

    CkXml();
    ~CkXml();
    CkXml(const CkXml&) = delete;
    CkXml& operator=(const CkXml&) = delete;

    void put_Utf8(bool) {}
    void put_MaxXmlSize(std::size_t bytes) { maxXmlSize_ = bytes; }

    std::string get_Tag() const;
    void put_Tag(std::string_view tag);
    // The element's text: its first run of character data ("" for none).
    std::string get_Content() const;
    void put_Content(std::string_view text);
    int get_NumChildren() const;

    // Appends a child element with the text (none when empty) and returns it.
    std::unique_ptr<CkXml> NewChild(std::string_view tag, std::string_view content);
    bool AddAttribute(std::string_view name, std::string_view value);
    // The attribute's value; "" when the element has none of that name.
    std::string GetAttrValue(std::string_view name) const;
    bool HasAttribute(std::string_view name) const;
    // Child by position (elements only, document order); null outside 0..NumChildren-1.
    std::unique_ptr<CkXml> GetChild(int index) const;
    // The first child element with that tag whose attribute has exactly that value.
    std::unique_ptr<CkXml> GetChildWithAttr(std::string_view tag, std::string_view attrName,
                                            std::string_view attrValue) const;

    // The element serialised with its subtree, indented; for a document's root the XML
    // declaration (version 1.0, utf-8) comes first.
    std::string GetXml() const;
    // Replace this object by the root of the parsed document. False (and nothing changed)
    // for text that is too large, not well-formed, or holds no element.
    bool LoadXml(std::string_view text);
    bool LoadXmlFile(const std::string& path);

private:
    CkXml(std::shared_ptr<pugi::xml_document> document, pugi::xml_node_struct* node);

    std::shared_ptr<pugi::xml_document> document_;
    pugi::xml_node_struct* node_ = nullptr;
    std::size_t maxXmlSize_ = kDefaultMaxXmlSize;
};

} // namespace orvik::kit
