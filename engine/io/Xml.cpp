// pugixml behind the engine's reader and our own writer.
#include "engine/io/Xml.h"

#include <pugixml.hpp>

namespace engine {
namespace {

pugi::xml_node wrap(pugi::xml_node_struct* n) {
    return pugi::xml_node(n);
}

void collectText(pugi::xml_node node, std::string& out) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            out += c.value();
        else if (c.type() == pugi::node_element)
            collectText(c, out);
    }
}

} // namespace

std::string_view XmlNode::name() const {
    return mNode ? wrap(mNode).name() : "";
}

bool XmlNode::hasAttribute(std::string_view name) const {
    if (!mNode)
        return false;
    for (pugi::xml_attribute a = wrap(mNode).first_attribute(); a; a = a.next_attribute())
        if (name == a.name())
            return true;
    return false;
}

std::optional<std::string> XmlNode::attribute(std::string_view name) const {
    if (!mNode)
        return std::nullopt;
    for (pugi::xml_attribute a = wrap(mNode).first_attribute(); a; a = a.next_attribute())
        if (name == a.name())
            return std::string(a.value());
    return std::nullopt;
}

std::string XmlNode::attribute(std::string_view name, std::string_view def) const {
    auto v = attribute(name);
    return v ? *v : std::string(def);
}

std::vector<std::pair<std::string, std::string>> XmlNode::attributes() const {
    std::vector<std::pair<std::string, std::string>> out;
    if (!mNode)
        return out;
    for (pugi::xml_attribute a = wrap(mNode).first_attribute(); a; a = a.next_attribute())
        out.emplace_back(a.name(), a.value());
    return out;
}

XmlNode XmlNode::child(std::string_view name) const {
    if (!mNode)
        return {};
    for (pugi::xml_node c = wrap(mNode).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && name == c.name())
            return XmlNode(c.internal_object());
    return {};
}

std::vector<XmlNode> XmlNode::children() const {
    std::vector<XmlNode> out;
    if (!mNode)
        return out;
    for (pugi::xml_node c = wrap(mNode).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            out.emplace_back(c.internal_object());
    return out;
}

std::vector<XmlNode> XmlNode::children(std::string_view name) const {
    std::vector<XmlNode> out;
    if (!mNode)
        return out;
    for (pugi::xml_node c = wrap(mNode).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && name == c.name())
            out.emplace_back(c.internal_object());
    return out;
}

std::string XmlNode::text() const {
    std::string out;
    if (mNode)
        collectText(wrap(mNode), out);
    return out;
}

XmlDocument::XmlDocument() : mDoc(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::parse(std::string_view text, const XmlLimits& limits) {
    mDoc->reset();
    mError.clear();
    if (text.size() > limits.maxBytes) {
        mError = "document too large";
        return false;
    }
    // Refuse deep nesting before the parser builds it: a start tag opens a level, an end tag
    // or an empty-element tag closes it. Comments, declarations and CDATA are skipped whole.
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<')
            continue;
        if (text.compare(i, 4, "<!--") == 0) {
            size_t end = text.find("-->", i + 4);
            if (end == std::string_view::npos)
                break;
            i = end + 2;
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            size_t end = text.find("]]>", i + 9);
            if (end == std::string_view::npos)
                break;
            i = end + 2;
        } else if (i + 1 < text.size() && (text[i + 1] == '?' || text[i + 1] == '!')) {
            continue;
        } else if (i + 1 < text.size() && text[i + 1] == '/') {
            --depth;
        } else {
            size_t end = text.find('>', i);
            if (end == std::string_view::npos)
                break;
            if (text[end - 1] != '/' && ++depth > limits.maxDepth) {
                mError = "document nested too deeply";
                return false;
            }
            i = end;
        }
    }
    pugi::xml_parse_result result =
        mDoc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        mError = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        mDoc->reset();
        return false;
    }
    return true;
}

XmlNode XmlDocument::root() const {
    pugi::xml_node e = mDoc->document_element();
    return e ? XmlNode(e.internal_object()) : XmlNode();
}

XmlNode XmlDocument::child(std::string_view name) const {
    for (pugi::xml_node c = mDoc->first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && name == c.name())
            return XmlNode(c.internal_object());
    return {};
}

std::string XmlWriter::escape(std::string_view value, bool attribute) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        case '\n':
            out += attribute ? "&#xA;" : "\n";
            break;
        case '\r':
            out += "&#xD;";
            break;
        case '\t':
            out += attribute ? "&#x9;" : "\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void XmlWriter::declaration() {
    mOut += "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
}

void XmlWriter::newline() {
    if (!mOut.empty())
        mOut += '\n';
    mOut.append(mStack.size() * 2, ' ');
}

void XmlWriter::closeStartTag() {
    if (mStartTagOpen) {
        mOut += '>';
        mStartTagOpen = false;
    }
}

void XmlWriter::startElement(std::string_view name) {
    closeStartTag();
    if (!mStack.empty())
        mStack.back().hasChildren = true;
    newline();
    mOut += '<';
    mOut += name;
    mStack.push_back({std::string(name)});
    mStartTagOpen = true;
}

void XmlWriter::attribute(std::string_view name, std::string_view value) {
    if (!mStartTagOpen)
        return;
    mOut += ' ';
    mOut += name;
    mOut += "=\"";
    mOut += escape(value, true);
    mOut += '"';
}

void XmlWriter::attribute(std::string_view name, int64_t value) {
    attribute(name, std::string_view(std::to_string(value)));
}

void XmlWriter::text(std::string_view value) {
    if (mStack.empty())
        return;
    closeStartTag();
    mStack.back().hasText = true;
    mOut += escape(value, false);
}

void XmlWriter::endElement() {
    if (mStack.empty())
        return;
    Open top = std::move(mStack.back());
    mStack.pop_back();
    if (mStartTagOpen) {
        mOut += " />";
        mStartTagOpen = false;
        return;
    }
    if (top.hasChildren && !top.hasText)
        newline();
    mOut += "</";
    mOut += top.name;
    mOut += '>';
}

std::string XmlWriter::finish() {
    while (!mStack.empty())
        endElement();
    std::string out = std::move(mOut);
    mOut.clear();
    return out;
}

} // namespace engine
