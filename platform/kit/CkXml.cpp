/*
 * Wraps nodes of a pugixml tree as element objects that can be read, edited, searched, serialised
 * and replaced by parsing. Each object pairs a shared pointer to the document with a raw node
 * pointer; the node's memory belongs to the document, so the two must always be set together.
 * Child lookups and NewChild hand out further objects on the same tree, so an edit through one is
 * seen through the others. Loading builds a separate document and switches only the object it is
 * called on.
 */
#include "platform/kit/CkXml.h"

#include "platform/kit/FileSystem.h"

#include <pugixml.hpp>

namespace orvik::kit {

namespace {

// Character data, CDATA sections and the predefined entities; no DOCTYPE node, no
// processing instructions, no comments kept.
constexpr unsigned int kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol |
                                       pugi::parse_wconv_attribute;

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, std::size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

// pugixml takes NUL-terminated strings, which a string_view does not promise, hence the copy. It
// copies names and values into the tree, so a temporary is enough.
std::string asString(std::string_view text) { return std::string(text); }

} // namespace

CkXml::CkXml() : document_(std::make_shared<pugi::xml_document>()) {
    node_ = document_->append_child(pugi::node_element).internal_object();
}

CkXml::CkXml(std::shared_ptr<pugi::xml_document> document, pugi::xml_node_struct* node)
    : document_(std::move(document)), node_(node) {}

CkXml::~CkXml() = default;

std::string CkXml::get_Tag() const { return pugi::xml_node(node_).name(); }

void CkXml::put_Tag(std::string_view tag) { pugi::xml_node(node_).set_name(asString(tag).c_str()); }

std::string CkXml::get_Content() const { return pugi::xml_node(node_).text().get(); }

void CkXml::put_Content(std::string_view text) { pugi::xml_node(node_).text().set(asString(text).c_str()); }

int CkXml::get_NumChildren() const {
    int count = 0;
    for (pugi::xml_node child = pugi::xml_node(node_).first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            ++count;
    return count;
}

std::unique_ptr<CkXml> CkXml::NewChild(std::string_view tag, std::string_view content) {
    pugi::xml_node child = pugi::xml_node(node_).append_child(asString(tag).c_str());
    if (!child)
        return nullptr;
    // Without a text node the element serialises as an empty tag.
    if (!content.empty())
        child.text().set(asString(content).c_str());
    return std::unique_ptr<CkXml>(new CkXml(document_, child.internal_object()));
}

bool CkXml::AddAttribute(std::string_view name, std::string_view value) {
    pugi::xml_attribute attribute = pugi::xml_node(node_).append_attribute(asString(name).c_str());
    return attribute && attribute.set_value(asString(value).c_str());
}

// A missing attribute and an empty value both give ""; HasAttribute tells them apart.
std::string CkXml::GetAttrValue(std::string_view name) const {
    return pugi::xml_node(node_).attribute(asString(name).c_str()).value();
}

bool CkXml::HasAttribute(std::string_view name) const {
    return static_cast<bool>(pugi::xml_node(node_).attribute(asString(name).c_str()));
}

std::unique_ptr<CkXml> CkXml::GetChild(int index) const {
    if (index < 0)
        return nullptr;
    for (pugi::xml_node child = pugi::xml_node(node_).first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        // Only elements use up the index: for index 1 the first element compares 1 and leaves 0,
        // and the second matches.
        if (index-- == 0)
            return std::unique_ptr<CkXml>(new CkXml(document_, child.internal_object()));
    }
    return nullptr;
}

std::unique_ptr<CkXml> CkXml::GetChildWithAttr(std::string_view tag, std::string_view attrName,
                                               std::string_view attrValue) const {
    const std::string wanted = asString(tag);
    const std::string attribute = asString(attrName);
    for (pugi::xml_node child = pugi::xml_node(node_).child(wanted.c_str()); child;
         child = child.next_sibling(wanted.c_str())) {
        pugi::xml_attribute found = child.attribute(attribute.c_str());
        // Testing found first keeps an empty attrValue from matching an element that lacks the
        // attribute.
        if (found && attrValue == found.value())
            return std::unique_ptr<CkXml>(new CkXml(document_, child.internal_object()));
    }
    return nullptr;
}

std::string CkXml::GetXml() const {
    StringWriter writer;
    pugi::xml_node node(node_);
    // Printing a node writes no declaration, so it is put in front here, and only for the
    // document's top element.
    if (node == document_->document_element())
        writer.text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    node.print(writer, "    ", pugi::format_indent, pugi::encoding_utf8);
    return writer.text;
}

bool CkXml::LoadXml(std::string_view text) {
    if (text.size() > maxXmlSize_)
        return false;
    // Parsing into a new document keeps the current tree intact on failure.
    auto document = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result result =
        document->load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_auto);
    pugi::xml_node root = document->document_element();
    if (!result || !root)
        return false;
    // Objects handed out earlier still hold the old document, so their nodes stay valid.
    document_ = std::move(document);
    node_ = root.internal_object();
    return true;
}

bool CkXml::LoadXmlFile(const std::string& path) {
    // The limit also goes to the read, and LoadXml checks the size again.
    const auto text = readTextFile(path, maxXmlSize_);
    return text && LoadXml(*text);
}

} // namespace orvik::kit
