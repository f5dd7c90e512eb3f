// The XML wrapper: the caps that protect against damaged files, and the writer's format.
#include "engine/io/Xml.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(XmlTest, DepthAndSizeCapsRefuseDocuments) {
    // Builds a chain of elements, each inside the last: nested(2) gives <a><a></a></a>.
    auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i)
            s += "<a>";
        for (int i = 0; i < depth; ++i)
            s += "</a>";
        return s;
    };
    XmlLimits limits;
    // The limit itself is still allowed: eight levels pass and nine are refused.
    limits.maxDepth = 8;
    XmlDocument doc;
    EXPECT_TRUE(doc.parse(nested(8), limits));
    EXPECT_FALSE(doc.parse(nested(9), limits));
    EXPECT_EQ(doc.error(), "document nested too deeply");
    // The document held a tree from the parse before; a refused one leaves no root, so old content
    // cannot be mistaken for new.
    EXPECT_FALSE(doc.root());

    // Empty elements, comments and CDATA do not count as levels.
    EXPECT_TRUE(doc.parse("<a><!-- <b><b><b><b><b><b><b><b><b> --><c /><c /><c /><c /><c /><c />"
                          "<c /><c /><c /><![CDATA[<x><x><x><x><x><x><x><x><x>]]></a>",
                          limits));
    // The comment and the CDATA section each hold nine opening tags, one more than the limit, and
    // the nine empty elements are siblings. The real depth is two.
    EXPECT_EQ(doc.root().children("c").size(), 9u);

    // Markup characters inside attribute values end no tag: "/>" hides no level, and ">" in
    // an empty element adds none.
    std::string hidden, shallow = "<a>";
    // Nine real levels. A scan that took the quoted "/>" for the end of an empty element would
    // count none of them and let the document through.
    for (int i = 0; i < 9; ++i)
        hidden += "<a v=\"/>\">";
    for (int i = 0; i < 9; ++i)
        hidden += "</a>";
    // Sixty siblings, just two levels deep. A scan that stopped at the quoted ">" would miss the
    // closing "/>" and count each one as left open, soon passing eight.
    for (int i = 0; i < 60; ++i)
        shallow += "<b v=\"a > b\" w='/>' />";
    shallow += "</a>";
    EXPECT_FALSE(doc.parse(hidden, limits));
    EXPECT_EQ(doc.error(), "document nested too deeply");
    EXPECT_TRUE(doc.parse(shallow, limits)) << doc.error();
    EXPECT_EQ(doc.root().children("b").size(), 60u);

    // The cap covers the whole document, markup included: the text alone is 16 bytes, but with its
    // tags it comes to 23.
    limits.maxBytes = 16;
    EXPECT_FALSE(doc.parse("<a>0123456789abcdef</a>", limits));
    EXPECT_EQ(doc.error(), "document too large");

    EXPECT_FALSE(doc.parse("<a><b></a>"));
    EXPECT_FALSE(doc.error().empty());
}

TEST(XmlTest, ReaderAnswersPresenceAndText) {
    XmlDocument doc;
    ASSERT_TRUE(doc.parse(R"(<root a="1" empty=""><item>x &lt; <b>y</b></item><item /></root>)"));
    XmlNode root = doc.root();
    EXPECT_EQ(root.attribute("a"), "1");
    // An attribute that is present but empty differs from a missing one, which gives nullopt or
    // the caller's default.
    EXPECT_EQ(root.attribute("empty"), "");
    EXPECT_EQ(root.attribute("missing"), std::nullopt);
    EXPECT_EQ(root.attribute("missing", "def"), "def");
    // Of two items the first is taken. Its text includes that of nested elements, "x < " and then
    // "y", with the entity decoded.
    EXPECT_EQ(root.child("item").text(), "x < y");
    EXPECT_FALSE(root.child("nothing"));
    EXPECT_FALSE(root.child("nothing").child("deeper")); // null nodes chain safely
    EXPECT_EQ(root.child("nothing").attribute("a"), std::nullopt);
}

TEST(XmlTest, WriterIndentsTwoSpacesClosesEmptyElementsAndEscapes) {
    XmlWriter w;
    w.declaration();
    w.startElement("save");
    // Attributes belong to the element started last, so they are written before its text or
    // children.
    w.attribute("version", 3);
    w.attribute("ok", true);
    w.startElement("name");
    w.text("Tom & \"Jerry\" <3");
    w.endElement();
    w.startElement("list");
    w.startElement("item");
    // Attribute values also escape double quotes and line breaks. A raw line break would be read
    // back as a space under XML's attribute rules, so it is written as a character reference.
    w.attribute("note", "a\"b<c>&\nd");
    w.endElement();
    w.endElement();
    w.startElement("empty");
    std::string out = w.finish(); // closes what is still open
    EXPECT_EQ(out, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                   "<save version=\"3\" ok=\"true\">\n"
                   "  <name>Tom &amp; \"Jerry\" &lt;3</name>\n"
                   "  <list>\n"
                   "    <item note=\"a&quot;b&lt;c&gt;&amp;&#xA;d\" />\n"
                   "  </list>\n"
                   "  <empty />\n"
                   "</save>");

    // What it writes reads back to the same values.
    XmlDocument doc;
    ASSERT_TRUE(doc.parse(out));
    EXPECT_EQ(doc.root().child("name").text(), "Tom & \"Jerry\" <3");
    EXPECT_EQ(doc.root().child("list").child("item").attribute("note"), "a\"b<c>&\nd");
}
