#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class XmlNode;
using XmlNodePtr = std::shared_ptr<XmlNode>;

// One node of an XML document tree: the document itself, an element with its
// attributes and children, or a text, CDATA, comment or processing-instruction
// node. The game's document readers and writers work on this tree and never
// see the XML library behind it.
class XmlNode {
public:
    enum class Type { Document, Element, Text, CData, Comment, ProcessingInstruction };

    XmlNode(Type type, std::string name, std::string value);
    ~XmlNode();
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;

    static XmlNodePtr CreateDocument();
    static XmlNodePtr CreateElement(std::string name);
    static XmlNodePtr CreateText(std::string text);

    Type GetType() const { return type_; }
    bool IsElement() const { return type_ == Type::Element; }
    // An element's name, a processing instruction's target; "" otherwise.
    const std::string& Name() const { return name_; }
    // The text of a text, CDATA or comment node, a processing instruction's content.
    const std::string& Value() const { return value_; }
    // The node holding this one, or nullptr.
    XmlNode* Parent() const { return parent_; }

    const std::vector<XmlNodePtr>& Children() const { return children_; }
    // The first child that is an element, or nullptr.
    XmlNodePtr FirstElementChild() const;
    // Appends a node that has no parent yet.
    void AppendChild(XmlNodePtr child);
    // Inserts a node that has no parent yet right before `before`, one of this
    // node's children (at the end when it is none of them).
    void InsertBefore(XmlNodePtr child, const XmlNode* before);

    // An attribute's value by its exact name.
    std::optional<std::string> Attribute(std::string_view name) const;
    // Sets an attribute; a new one goes after the others.
    void SetAttribute(const std::string& name, const std::string& value);
    const std::vector<std::pair<std::string, std::string>>& Attributes() const {
        return attributes_;
    }

    // The node as XML text, written exactly as built: no whitespace is added,
    // an element without children is an empty-element tag, text and attribute
    // values are escaped ("&", "<", ">", and '"' in attributes; a carriage
    // return, and tabs and line feeds in attributes, as character references
    // so that they survive reading), characters XML 1.0 forbids are left out
    // and bytes that are no UTF-8 become U+FFFD. A document starts with the
    // XML declaration <?xml version="1.0" encoding="UTF-8"?>.
    std::string ToXml() const;

private:
    void write(std::string& out) const;

    Type type_;
    std::string name_;
    std::string value_;
    XmlNode* parent_ = nullptr;
    std::vector<XmlNodePtr> children_;
    std::vector<std::pair<std::string, std::string>> attributes_;
};

// Where and why a text is not well-formed XML.
struct XmlParseError {
    size_t offset = 0;  // bytes from the start of the text
    int line = 0;       // from 1; lines end at line feeds
    int column = 0;     // from 1, in bytes
    std::string message;

    // "line:<line>:<column>".
    std::string Position() const;
};

// Reads XML documents.
class XmlDocument {
public:
    // Elements nested deeper than this are refused, so that no file can
    // exhaust the stack of the code that walks the tree.
    static constexpr int kMaxDepth = 256;

    // Parses a whole document held in memory as UTF-8. Text nodes made only of
    // whitespace are kept, as are comments, CDATA sections and processing
    // instructions; the XML declaration and the document type declaration are
    // skipped. No DTD is ever read and nothing is ever fetched: only the five
    // predefined entities and character references are expanded, and any other
    // entity reference stays in the text as written. A text that is not
    // well-formed (including bytes that are no UTF-8, characters XML forbids,
    // a bare "&", text or a second element beside the root) gives nullptr and
    // the error.
    static XmlNodePtr Parse(const std::string& text, XmlParseError& error);
};

}  // namespace platform
