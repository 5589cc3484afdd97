// The XML reader: whole text content at any depth of nesting.
#include "platform/storage/xml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Nests a million elements, each with an x before its child and a y after the child's end tag. A
// walk that recursed once per level would probably exhaust the stack.
TEST(Xml, TextContentGathersNestedTextAtAnyDepthInDocumentOrder) {
    constexpr int kDepth = 1000000;
    std::string text;
    text.reserve(kDepth * 8);
    for (int i = 0; i < kDepth; ++i) text += "<e>x";
    text += "<![CDATA[deepest]]>";
    for (int i = 0; i < kDepth; ++i) text += "</e>y";
    pugi::xml_document doc;
    text.erase(text.size() - 1);  // no loose text after the root
    ASSERT_TRUE(engine::xml::parse(doc, text).ok);
    const std::string content = engine::xml::textContent(doc.document_element());
    // An x per level, 7 CDATA letters and a y from all but the outermost: 2 * 999999 + 8 =
    // 2000006.
    ASSERT_EQ(content.size(), static_cast<std::size_t>(2 * (kDepth - 1) + 7 + 1));
    EXPECT_EQ(content.substr(0, 3), "xxx");
    EXPECT_EQ(content.substr(kDepth, 7), "deepest");
    EXPECT_EQ(content.substr(content.size() - 3), "yyy");

    pugi::xml_document small;
    // The comment is dropped, the entity decoded, and spaces beside tags kept.
    ASSERT_TRUE(engine::xml::parse(small, "<a> one <b>two<c/>&amp;</b><!-- no --> three</a>").ok);
    EXPECT_EQ(engine::xml::textContent(small.document_element()), " one two& three");
}

}  // namespace
