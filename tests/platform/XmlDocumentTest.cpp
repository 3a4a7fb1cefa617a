/*
 * Checks XmlDocument::Parse against XML's well-formedness rules, the tree it builds, where it
 * reports an error and its nesting limit. It also checks that the text ToXml writes for a tree
 * built by hand reads back the same. Parse returns the document node, or null with XmlParseError
 * filled in, and the root element is the document's first element child.
 */
#include "platform/data/XmlDocument.h"

#include <gtest/gtest.h>

#include <string>

using platform::XmlDocument;
using platform::XmlNode;
using platform::XmlNodePtr;
using platform::XmlParseError;

// The accepted cases show that a DOCTYPE's internal subset is scanned past quoted values and
// comments, so the '>' in 'x>y' and the ']' in the comment don't end it. The refused cases cover a
// bare or empty '&', '<' or '&' in attribute values, a repeated attribute, broken or out-of-range
// UTF-8, characters XML excludes, anything after the root and a DOCTYPE after it.
TEST(XmlDocument, RefusesWhatXmlForbidsEvenWhereTheParserIsTolerant) {
    struct Case {
        std::string text;
        bool wellFormed;
    };
    const Case cases[] = {
        {"<a/>", true},
        {"\xEF\xBB\xBF<a/>\n", true},
        {"<?xml version=\"1.0\"?>\n<!-- c -->\n<a>&amp;&lt;&#65;&#x42;&nbsp;</a>\n<?pi x?>\n",
         true},
        {"<!DOCTYPE a [<!ENTITY e 'x>y'> <!-- ] --> ]><a/>", true},
        {"<a><![CDATA[<&>]]><!-- & < --></a>", true},
        {"", false},
        {"   ", false},
        {"<a", false},
        {"<a><b></a>", false},
        {"<a/>junk", false},
        {"junk<a/>", false},
        {"<a/><b/>", false},
        {"<a/>&amp;", false},
        {"<a>Salt&Pepper</a>", false},
        {"<a>&;</a>", false},
        {"<a>&#;</a>", false},
        {"<a>&#0;</a>", false},
        {"<a>&#xD800;</a>", false},
        {"<a>&#99999999999999999999;</a>", false},
        {"<a x='<'/>", false},
        {"<a x='&'/>", false},
        {"<a x='1' x='2'/>", false},
        {"<a>\xC3\x28</a>", false},          // broken sequence
        {"<a>\xC0\xAF</a>", false},          // overlong
        {"<a>\xED\xA0\x80</a>", false},      // surrogate
        {"<a>\xF4\x90\x80\x80</a>", false},  // beyond U+10FFFF
        {"<a>\x01</a>", false},
        {"<a>\xEF\xBF\xBE</a>", false},  // U+FFFE
        {std::string("<a>\0</a>", 8), false},
        {"<a/><!DOCTYPE a>", false},
    };
    for (const Case& c : cases) {
        XmlParseError error;
        const XmlNodePtr doc = XmlDocument::Parse(c.text, error);
        EXPECT_EQ(doc != nullptr, c.wellFormed) << c.text;
        // Every refusal must give a reason and a line counted from 1.
        if (!doc) {
            EXPECT_FALSE(error.message.empty()) << c.text;
            EXPECT_GE(error.line, 1) << c.text;
        }
    }
}

// &amp;, &lt; and &#13; are expanded, but &e; stays as written even though the DOCTYPE declares e.
// Text made only of blanks is kept as a child of its own.
TEST(XmlDocument, KeepsWhitespaceAndExpandsOnlyThePredefinedReferences) {
    XmlParseError error;
    const XmlNodePtr doc = XmlDocument::Parse(
        "<!DOCTYPE r [<!ENTITY e 'E'>]><r a=\"1&amp;2\"> <b/>\t&e;&#13;&lt;</r>", error);
    ASSERT_TRUE(doc) << error.message;
    const XmlNodePtr root = doc->FirstElementChild();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name(), "r");
    EXPECT_EQ(root->Attribute("a"), "1&2");
    // Attribute names are matched with their case.
    EXPECT_FALSE(root->Attribute("A"));
    ASSERT_EQ(root->Children().size(), 3u);
    EXPECT_EQ(root->Children()[0]->Value(), " ");
    EXPECT_TRUE(root->Children()[1]->IsElement());
    EXPECT_EQ(root->Children()[2]->Value(), "\t&e;\r<");
    // Parent() gives a raw pointer to the owning node, so it equals root.get().
    EXPECT_EQ(root->Children()[1]->Parent(), root.get());
}

// "<a>\n" takes bytes 0 to 3 and "  <b>\n" takes 4 to 9, so the third line starts at 10 and its
// '&' sits at 14. That is the zero-based offset, and column 5 counted from 1.
TEST(XmlDocument, ReportsWhereTheErrorIs) {
    XmlParseError error;
    EXPECT_FALSE(XmlDocument::Parse("<a>\n  <b>\n  x & y\n</b></a>", error));
    EXPECT_EQ(error.line, 3);
    EXPECT_EQ(error.column, 5);
    EXPECT_EQ(error.offset, 14u);
    EXPECT_EQ(error.Position(), "line:3:5");
}

TEST(XmlDocument, RefusesElementsNestedTooDeeply) {
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += "<a>";
        }
        for (int i = 0; i < depth; ++i) {
            text += "</a>";
        }
        return text;
    };
    XmlParseError error;
    // Exactly kMaxDepth levels parse; one more is refused with this message, and so is a far
    // deeper document.
    EXPECT_TRUE(XmlDocument::Parse(nested(XmlDocument::kMaxDepth), error));
    EXPECT_FALSE(XmlDocument::Parse(nested(XmlDocument::kMaxDepth + 1), error));
    EXPECT_EQ(error.message, "Elements nested too deeply");
    EXPECT_FALSE(XmlDocument::Parse(nested(200000), error));
}

TEST(XmlDocument, WritesTheTreeExactlyAsBuilt) {
    const XmlNodePtr doc = XmlNode::CreateDocument();
    const XmlNodePtr root = XmlNode::CreateElement("r");
    doc->AppendChild(root);
    // Quote, '<', '&' and '>' are written as entities, and tab and newline as character references
    // so that a reader's attribute normalisation keeps them; the \x02 byte is not written at all.
    root->SetAttribute("v", "a\"<&>\t\n\x02");
    root->AppendChild(XmlNode::CreateElement("empty"));
    const XmlNodePtr withText = XmlNode::CreateElement("t");
    // An element whose only child is empty text is written open and closed, while one with no
    // children is written self-closed.
    withText->AppendChild(XmlNode::CreateText(""));
    root->AppendChild(withText);
    // A CDATA value holding "]]>" is split across two sections: "]]" ends the first and ">" begins
    // the second.
    root->AppendChild(std::make_shared<XmlNode>(XmlNode::Type::CData, "", "x]]>y"));
    root->AppendChild(std::make_shared<XmlNode>(XmlNode::Type::Comment, "", " c "));
    root->AppendChild(std::make_shared<XmlNode>(XmlNode::Type::ProcessingInstruction, "pi", "d"));
    // InsertBefore puts the line feed just ahead of withText, so it falls after <empty/>.
    root->InsertBefore(XmlNode::CreateText("\n"), withText.get());
    doc->AppendChild(XmlNode::CreateText("\n"));

    const std::string text = doc->ToXml();
    // No line breaks or indentation are added: the only literal newlines are the text nodes put
    // in.
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r "
              "v=\"a&quot;&lt;&amp;&gt;&#9;&#10;\"><empty/>\n"
              "<t></t><![CDATA[x]]]]><![CDATA[>y]]><!-- c --><?pi d?></r>\n");

    // What it writes reads back the same.
    XmlParseError error;
    const XmlNodePtr back = XmlDocument::Parse(text, error);
    ASSERT_TRUE(back) << error.message;
    // The tab and newline come back from their references, and the control byte stays absent.
    EXPECT_EQ(back->FirstElementChild()->Attribute("v"), "a\"<&>\t\n");
}
