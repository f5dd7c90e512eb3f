// The one wrapper around the XML library: a reader with presence tests and caps on size and
// depth, and an indenting writer. Nothing here throws; a document that cannot be read answers
// false with a reason.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
} // namespace pugi

namespace engine {

struct XmlLimits {
    size_t maxBytes = 16u * 1024u * 1024u;
    int maxDepth = 64;
};

class XmlNode {
  public:
    XmlNode() = default;
    explicit XmlNode(pugi::xml_node_struct* node) : mNode(node) {}

    explicit operator bool() const { return mNode != nullptr; }
    std::string_view name() const;

    bool hasAttribute(std::string_view name) const;
    // The attribute's value, or none when the element has no such attribute.
    std::optional<std::string> attribute(std::string_view name) const;
    std::string attribute(std::string_view name, std::string_view def) const;
    std::vector<std::pair<std::string, std::string>> attributes() const;

    // First element child with that name, or a null node.
    XmlNode child(std::string_view name) const;
    // Element children (all of them, or those with the name), in document order.
    std::vector<XmlNode> children() const;
    std::vector<XmlNode> children(std::string_view name) const;
    // All text inside the element, markup removed, escapes resolved.
    std::string text() const;

  private:
    pugi::xml_node_struct* mNode = nullptr;
};

class XmlDocument {
  public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    bool parse(std::string_view text, const XmlLimits& limits = {});
    const std::string& error() const { return mError; }
    // The document element, or a null node.
    XmlNode root() const;
    // The top-level element with that name, or a null node.
    XmlNode child(std::string_view name) const;

  private:
    std::unique_ptr<pugi::xml_document> mDoc;
    std::string mError;
};

// Writes one element per line, two spaces per level, UTF-8, with the XML declaration first.
// Empty elements close as `<name a="1" />`; an element holding only text stays on one line.
class XmlWriter {
  public:
    void declaration();
    void startElement(std::string_view name);
    void attribute(std::string_view name, std::string_view value);
    void attribute(std::string_view name, const char* value) {
        attribute(name, std::string_view(value));
    }
    void attribute(std::string_view name, const std::string& value) {
        attribute(name, std::string_view(value));
    }
    void attribute(std::string_view name, int64_t value);
    void attribute(std::string_view name, int value) {
        attribute(name, static_cast<int64_t>(value));
    }
    void attribute(std::string_view name, bool value) {
        attribute(name, std::string_view(value ? "true" : "false"));
    }
    void text(std::string_view value);
    void endElement();
    // Closes every open element and answers the document.
    std::string finish();

    static std::string escape(std::string_view value, bool attribute);

  private:
    struct Open {
        std::string name;
        bool hasChildren = false;
        bool hasText = false;
    };
    void closeStartTag();
    void newline();
    std::string mOut;
    std::vector<Open> mStack;
    bool mStartTagOpen = false;
};

} // namespace engine
