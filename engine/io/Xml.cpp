// pugixml behind the engine's reader and our own writer.
#include "engine/io/Xml.h"

#include <pugixml.hpp>

namespace engine {
namespace {

// Reads XML through pugixml and writes indented XML through a small stack-based writer.
// XmlDocument owns the parsed tree, and each XmlNode is only a pointer into it, wrapped again for
// every query; a null node gives empty answers, so lookups can be chained without tests. Parsing
// checks the size first and the depth last, and empties the tree on failure. The writer appends to
// one string and leaves the newest start tag open until text, a child or the end decides how it
// closes.
pugi::xml_node wrap(pugi::xml_node_struct* n) {
    return pugi::xml_node(n);
}

// Goes down into child elements in document order, so "a<b>c</b>d" gives "acd"; comments and
// processing instructions add nothing. The recursion is bounded by the depth limit that parse
// enforces.
void collectText(pugi::xml_node node, std::string& out) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            out += c.value();
        else if (c.type() == pugi::node_element)
            collectText(c, out);
    }
}

// Walks the tree without recursion; answers true as soon as an element lies deeper than
// `maxDepth` (the document element being at depth 1).
bool exceedsDepth(const pugi::xml_document& doc, int maxDepth) {
    int depth = 0;
    pugi::xml_node node = doc.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            // An element is counted on entry. With a limit of 2, the innermost element of
            // "<a><b><c/></b></a>" brings the count to 3 and ends the walk.
            if (++depth > maxDepth)
                return true;
            if (pugi::xml_node first = node.first_child()) {
                node = first;
                continue;
            }
            // An element without children is left at once, so its level is given back here and not
            // in the climb below.
            --depth;
        }
        // Up until a node has a next sibling, leaving an element level per step.
        while (node && !node.next_sibling()) {
            // Moving to a parent means all its children are done, so its level is given back too.
            // The document node is no element and changes nothing; its parent is null, which ends
            // both loops.
            node = node.parent();
            if (node.type() == pugi::node_element)
                --depth;
        }
        if (node)
            node = node.next_sibling();
    }
    return false;
}

} // namespace

// The view points into the document's memory and must not be used after the document is parsed
// again or destroyed.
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
    // The default stands in for a missing attribute only; one that is present but empty answers an
    // empty string.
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
    // Looks at direct children only, not at deeper descendants.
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

// The constructor, destructor and moves are defined here because the header only forward-declares
// pugi::xml_document, and unique_ptr needs the full type to delete it.
XmlDocument::XmlDocument() : mDoc(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;
// The tree stays where it is on the heap, so nodes taken before a move remain valid. The
// moved-from document has no tree and may only be assigned to or destroyed.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::parse(std::string_view text, const XmlLimits& limits) {
    // Drops the previous tree, so every XmlNode taken from it dangles from here on, even if this
    // parse fails.
    mDoc->reset();
    mError.clear();
    if (text.size() > limits.maxBytes) {
        mError = "document too large";
        return false;
    }
    // The parser copies the text, so the caller's buffer need not outlive the call. The default
    // options drop text that is only white space between tags.
    pugi::xml_parse_result result =
        mDoc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        mError = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        // pugixml keeps what it had parsed before an error; the reset makes root() answer a null
        // node instead of a partial tree.
        mDoc->reset();
        return false;
    }
    // The depth is read from the parser's own tree: only it knows where a tag really ends
    // (a ">" or "/>" inside an attribute value, a comment or CDATA ends nothing). The parser
    // and this walk keep no stack of their own, so a deep document costs only its nodes;
    // what is refused here is what the loaders would otherwise recurse through.
    if (exceedsDepth(*mDoc, limits.maxDepth)) {
        mError = "document nested too deeply";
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
    // Working byte by byte is fine for UTF-8: the bytes of a multi-byte character are all above
    // the ASCII range and fall through to the default.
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
            // A reader turns a raw line break or tab in an attribute value into a space, so these
            // are written as character references. In element text they survive as they are.
            out += attribute ? "&#xA;" : "\n";
            break;
        case '\r':
            // Escaped in text as well, because XML readers turn a raw carriage return into a line
            // feed.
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
    // The indent follows the number of open elements, so callers must change the stack before or
    // after this call on purpose: startElement calls it before its push, endElement after its pop,
    // and both tags of an element line up.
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
    // Marks the parent, so that its end tag goes on a line of its own.
    if (!mStack.empty())
        mStack.back().hasChildren = true;
    newline();
    mOut += '<';
    mOut += name;
    mStack.push_back({std::string(name)});
    mStartTagOpen = true;
}

void XmlWriter::attribute(std::string_view name, std::string_view value) {
    // Attributes fit only while the start tag is open; after text or a child they are ignored.
    if (!mStartTagOpen)
        return;
    mOut += ' ';
    mOut += name;
    mOut += "=\"";
    mOut += escape(value, true);
    mOut += '"';
}

void XmlWriter::attribute(std::string_view name, int64_t value) {
    // The temporary string lives until the end of the whole call, so the view into it stays valid.
    attribute(name, std::string_view(std::to_string(value)));
}

void XmlWriter::text(std::string_view value) {
    if (mStack.empty())
        return;
    // Even an empty value closes the start tag, so the element ends as "<a></a>" and not as "<a
    // />".
    closeStartTag();
    mStack.back().hasText = true;
    mOut += escape(value, false);
}

void XmlWriter::endElement() {
    if (mStack.empty())
        return;
    Open top = std::move(mStack.back());
    mStack.pop_back();
    // A start tag that is still open means neither text nor a child followed.
    if (mStartTagOpen) {
        mOut += " />";
        mStartTagOpen = false;
        return;
    }
    // An element that holds text gets no line break before its end tag, since the break would
    // become part of its content.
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
    // A moved-from string has no guaranteed content; clearing it lets the writer start a new
    // document.
    mOut.clear();
    return out;
}

} // namespace engine
