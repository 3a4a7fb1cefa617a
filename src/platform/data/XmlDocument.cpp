/*
 * Parses XML text into a tree of XmlNode objects and writes such a tree back out as XML. Parse
 * runs in a fixed order: first a character check, then pugixml in a tolerant mode, then a markup
 * walk that rejects what pugixml let through, and only then a copy of pugixml's nodes into XmlNode
 * trees with a depth limit. Any failure fills an XmlParseError with a byte offset turned into a
 * line and column, and returns null. Nodes own their children through shared pointers, and each
 * child keeps a raw pointer back to its parent that AppendChild, InsertBefore and the destructor
 * keep up to date. Writing filters out bytes XML cannot hold and escapes by context.
 */
#include "platform/data/XmlDocument.h"

#include "platform/base/Text.h"

#include <algorithm>
#include <unordered_set>

#include <pugixml.hpp>

namespace platform {

namespace {

// Decodes one UTF-8 sequence at `pos`; False for a byte that starts no valid
// sequence (then `pos` is left where it was).
bool DecodeStrict(std::string_view s, size_t& pos, char32_t& cp) {
    // Remembers the start so a failed decode can be undone and the caller can choose how far to
    // skip.
    const size_t start = pos;
    cp = DecodeUtf8(s, pos);
    // A result of 0xFFFD that used up only one byte counts as a bad byte. A 0xFFFD that took more
    // than one byte is accepted as an ordinary character.
    if (cp == 0xFFFD && pos == start + 1) {
        pos = start;
        return false;
    }
    return true;
}

// The characters XML 1.0 allows in a document.
bool IsXmlChar(char32_t c) {
    // Leaves out control characters other than tab, LF and CR. It also leaves out 0xD800 to 0xDFFF
    // and 0xFFFE and 0xFFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Text escapes &, <, > and CR. Attribute also escapes the double quote, tab and LF. Raw only
// filters characters and does no escaping.
enum class EscapeMode { Text, Attribute, Raw };

// Appends a value as XML: only allowed characters, valid UTF-8, escaped as the mode asks.
void AppendValue(std::string& out, std::string_view value, EscapeMode mode) {
    size_t pos = 0;
    while (pos < value.size()) {
        const size_t start = pos;
        char32_t c = 0;
        // For an invalid byte, the fixed replacement bytes are written and exactly one input byte
        // is skipped, so the next byte is decoded on its own.
        if (!DecodeStrict(value, pos, c)) {
            out += "\xEF\xBF\xBD";
            pos = start + 1;
            continue;
        }
        // A character XML forbids is dropped without a trace. DecodeStrict has already moved pos
        // past it.
        if (!IsXmlChar(c)) {
            continue;
        }
        if (mode != EscapeMode::Raw) {
            switch (c) {
                case '&':
                    out += "&amp;";
                    continue;
                case '<':
                    out += "&lt;";
                    continue;
                case '>':
                    out += "&gt;";
                    continue;
                // CR is written as a reference so that a reader's line-end normalization
                // (parse_eol when this file reads it back) keeps it as CR instead of turning it
                // into LF.
                case '\r':
                    out += "&#13;";
                    continue;
                default:
                    break;
            }
            if (mode == EscapeMode::Attribute) {
                if (c == '"') {
                    out += "&quot;";
                    continue;
                }
                // Tab and LF in attribute values are written as references because attribute
                // normalization (parse_wconv_attribute) would otherwise turn them into spaces.
                if (c == '\t') {
                    out += "&#9;";
                    continue;
                }
                if (c == '\n') {
                    out += "&#10;";
                    continue;
                }
            }
        }
        // A valid, unescaped character is copied as its original bytes.
        out.append(value.substr(start, pos - start));
    }
}

// Finds `token` from `from`; npos when it is not there.
size_t FindFrom(std::string_view text, std::string_view token, size_t from) {
    return from > text.size() ? std::string_view::npos : text.find(token, from);
}

// pos must be at most text.size(), because string_view::compare throws past the end. Each caller
// passes 0 or an index below the size.
bool StartsAt(std::string_view text, size_t pos, std::string_view token) {
    return text.compare(pos, token.size(), token) == 0;
}

bool IsNameStart(unsigned char c) {
    // Every byte from 0x80 up is accepted, so names with multibyte UTF-8 letters pass without
    // being decoded.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameChar(unsigned char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// What the tolerant parser lets through but XML forbids: a byte offset and why.
struct Fault {
    // Byte offset into the checked text. ErrorAt turns it into a line and column.
    size_t offset;
    std::string message;
};

// Every character must be UTF-8 and allowed by XML 1.0.
std::optional<Fault> CheckCharacters(std::string_view text) {
    // Stops at the first bad character. This runs before pugixml sees the text.
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = pos;
        char32_t c = 0;
        if (!DecodeStrict(text, pos, c)) {
            return Fault{start, "Invalid UTF-8 sequence"};
        }
        if (!IsXmlChar(c)) {
            return Fault{start, "Character not allowed in XML"};
        }
    }
    return std::nullopt;
}

// Checks the reference at `pos` (an "&"); on success moves `pos` past its ";".
std::optional<Fault> CheckReference(std::string_view text, size_t& pos) {
    const size_t start = pos;
    size_t i = pos + 1;
    // A numeric reference takes a decimal form, or a hex form with a lowercase "x". "&#X41;"
    // therefore finds no digits and is reported as malformed.
    if (i < text.size() && text[i] == '#') {
        ++i;
        int base = 10;
        if (i < text.size() && text[i] == 'x') {
            base = 16;
            ++i;
        }
        const size_t digitsStart = i;
        uint32_t value = 0;
        for (; i < text.size(); ++i) {
            const char ch = text[i];
            int digit = -1;
            if (ch >= '0' && ch <= '9') {
                digit = ch - '0';
            } else if (base == 16 && ch >= 'a' && ch <= 'f') {
                digit = ch - 'a' + 10;
            } else if (base == 16 && ch >= 'A' && ch <= 'F') {
                digit = ch - 'A' + 10;
            }
            if (digit < 0) {
                break;
            }
            // The value is clamped at 0x110000 so a long run of digits cannot overflow. Since
            // 0x110000 fails IsXmlChar, an oversized value is still rejected. For example,
            // "&#x41;" gives 0x41 and passes, and pos ends just after the ";".
            value = std::min<uint32_t>(value * base + digit, 0x110000);
        }
        if (i == digitsStart || i >= text.size() || text[i] != ';') {
            return Fault{start, "Malformed character reference"};
        }
        if (!IsXmlChar(value)) {
            return Fault{start, "Reference to a character not allowed in XML"};
        }
        pos = i + 1;
        return std::nullopt;
    }
    // For a named reference only the shape is checked: a name start, name characters, then ";".
    // Whether the entity is defined is not checked.
    if (i >= text.size() || !IsNameStart(static_cast<unsigned char>(text[i]))) {
        return Fault{start, "'&' that starts no reference"};
    }
    while (i < text.size() && IsNameChar(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    if (i >= text.size() || text[i] != ';') {
        return Fault{start, "'&' that starts no reference"};
    }
    pos = i + 1;
    return std::nullopt;
}

// Skips a document type declaration starting at `pos`; npos when it never ends.
size_t SkipDoctype(std::string_view text, size_t pos) {
    bool inSubset = false;
    // pos points at "<!", so scanning starts after those two characters.
    size_t i = pos + 2;
    while (i < text.size()) {
        const char c = text[i];
        // Quoted literals are skipped whole, so a ">" or "[" inside quotes neither ends the
        // declaration nor opens the subset.
        if (c == '"' || c == '\'') {
            const size_t end = text.find(c, i + 1);
            if (end == std::string_view::npos) {
                return end;
            }
            i = end + 1;
        } else if (inSubset && StartsAt(text, i, "<!--")) {
            const size_t end = FindFrom(text, "-->", i + 4);
            if (end == std::string_view::npos) {
                return end;
            }
            i = end + 3;
        } else if (inSubset && StartsAt(text, i, "<?")) {
            const size_t end = FindFrom(text, "?>", i + 2);
            if (end == std::string_view::npos) {
                return end;
            }
            i = end + 2;
        } else if (c == '[') {
            inSubset = true;
            ++i;
        } else if (c == ']') {
            inSubset = false;
            ++i;
        } else if (c == '>' && !inSubset) {
            return i + 1;
        } else {
            ++i;
        }
    }
    return std::string_view::npos;
}

// Walks the markup for what the tolerant parser accepts and XML does not: a
// bare "&" or a reference to a forbidden character, "<" in an attribute value,
// text beside the root element, and a second root element.
std::optional<Fault> CheckMarkup(std::string_view text) {
    // This runs only after pugixml has accepted the text, so tags are taken as balanced and depth
    // counting holds. A leading marker sequence is skipped so it is not counted as text outside
    // the root.
    size_t i = StartsAt(text, 0, "\xEF\xBB\xBF") ? 3 : 0;
    int depth = 0;
    bool rootSeen = false;
    const auto unterminated = [](size_t at) { return Fault{at, "Unterminated markup"}; };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '<') {
            size_t end = 0;
            if (StartsAt(text, i, "<!--")) {
                end = FindFrom(text, "-->", i + 4);
                if (end == std::string_view::npos) {
                    return unterminated(i);
                }
                i = end + 3;
            } else if (StartsAt(text, i, "<![CDATA[")) {
                if (depth == 0) {
                    return Fault{i, "CDATA outside the document element"};
                }
                end = FindFrom(text, "]]>", i + 9);
                if (end == std::string_view::npos) {
                    return unterminated(i);
                }
                i = end + 3;
            } else if (StartsAt(text, i, "<?")) {
                end = FindFrom(text, "?>", i + 2);
                if (end == std::string_view::npos) {
                    return unterminated(i);
                }
                i = end + 2;
            } else if (StartsAt(text, i, "<!")) {
                // A "<!" that is neither a comment nor CDATA is treated as a document type
                // declaration. It is allowed only before the root element.
                if (depth > 0 || rootSeen) {
                    return Fault{i, "Document type declaration out of place"};
                }
                const size_t start = i;
                i = SkipDoctype(text, i);
                if (i == std::string_view::npos) {
                    return unterminated(start);
                }
            } else if (StartsAt(text, i, "</")) {
                end = text.find('>', i);
                if (end == std::string_view::npos) {
                    return unterminated(i);
                }
                // Closing tags only lower the depth. Name matching was left to pugixml.
                --depth;
                i = end + 1;
            } else {
                if (depth == 0 && rootSeen) {
                    return Fault{i, "Junk after document element"};
                }
                const size_t start = i;
                ++i;
                char quote = 0;
                // The scan to the tag's ">" ignores any ">" inside quotes. Inside quotes, "<" is
                // refused and each "&" must start a valid reference.
                while (i < text.size() && (quote != 0 || text[i] != '>')) {
                    const char t = text[i];
                    if (quote != 0) {
                        if (t == quote) {
                            quote = 0;
                        } else if (t == '<') {
                            return Fault{i, "'<' in an attribute value"};
                        } else if (t == '&') {
                            if (auto fault = CheckReference(text, i)) {
                                return fault;
                            }
                            // CheckReference has already moved i past the ";", so the ++i below is
                            // skipped.
                            continue;
                        }
                    } else if (t == '"' || t == '\'') {
                        quote = t;
                    }
                    ++i;
                }
                if (i >= text.size()) {
                    return unterminated(start);
                }
                // A "/" just before ">" marks an empty element, which does not open a level. In
                // `<a b="x/">` the byte before ">" is the closing quote, so the depth still rises.
                if (text[i - 1] != '/') {
                    ++depth;
                }
                rootSeen = true;
                ++i;
            }
        } else if (c == '&') {
            // At depth 0 a reference is text outside the root. Inside the root, a good reference
            // moves i itself.
            if (depth == 0) {
                return Fault{i, "Text outside the document element"};
            }
            if (auto fault = CheckReference(text, i)) {
                return fault;
            }
        } else {
            // Only space, tab, CR and LF may stand beside the root element.
            if (depth == 0 && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                return Fault{i, rootSeen ? "Junk after document element"
                                         : "Text outside the document element"};
            }
            ++i;
        }
    }
    return std::nullopt;
}

XmlParseError ErrorAt(std::string_view text, size_t offset, std::string message) {
    XmlParseError error;
    error.offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, error.offset);
    // Lines and columns start at 1, and the column counts bytes. For text "a\nbc" and offset 3,
    // there is one newline before the offset, so the line is 2, and the column is 3 − 2 + 1 = 2.
    error.line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    const size_t lineStart = before.rfind('\n');
    error.column =
        static_cast<int>(error.offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1)) +
        1;
    error.message = std::move(message);
    return error;
}

// Copies the children of a parsed node into our tree; false (and the error)
// when elements are nested too deeply or an element repeats an attribute.
bool CopyChildren(const pugi::xml_node& from, XmlNode& to, int depth, std::string_view text,
                  XmlParseError& error) {
    for (const pugi::xml_node& child : from.children()) {
        switch (child.type()) {
            case pugi::node_element: {
                const size_t offset =
                    static_cast<size_t>(std::max<ptrdiff_t>(child.offset_debug(), 0));
                // The document's own children are at depth 1, so kMaxDepth is the deepest element
                // level allowed.
                if (depth + 1 > XmlDocument::kMaxDepth) {
                    error = ErrorAt(text, offset, "Elements nested too deeply");
                    return false;
                }
                XmlNodePtr element = XmlNode::CreateElement(child.name());
                // The views point into pugixml's memory, which stays alive for this call. A
                // repeated name fails the whole parse instead of letting SetAttribute overwrite
                // the earlier value.
                std::unordered_set<std::string_view> names;
                for (const pugi::xml_attribute& attribute : child.attributes()) {
                    if (!names.insert(attribute.name()).second) {
                        error = ErrorAt(text, offset, "Duplicate attribute");
                        return false;
                    }
                    element->SetAttribute(attribute.name(), attribute.value());
                }
                // Children are copied before the element is attached. A failure deep in the tree
                // therefore stops all copying and the partial tree is thrown away.
                if (!CopyChildren(child, *element, depth + 1, text, error)) {
                    return false;
                }
                to.AppendChild(std::move(element));
                break;
            }
            case pugi::node_pcdata:
                to.AppendChild(std::make_shared<XmlNode>(XmlNode::Type::Text, "", child.value()));
                break;
            case pugi::node_cdata:
                to.AppendChild(std::make_shared<XmlNode>(XmlNode::Type::CData, "", child.value()));
                break;
            case pugi::node_comment:
                to.AppendChild(
                    std::make_shared<XmlNode>(XmlNode::Type::Comment, "", child.value()));
                break;
            case pugi::node_pi:
                to.AppendChild(std::make_shared<XmlNode>(XmlNode::Type::ProcessingInstruction,
                                                         child.name(), child.value()));
                break;
            // Node kinds not listed above, such as a document type declaration, are not copied.
            default:
                break;
        }
    }
    return true;
}

}  // namespace

XmlNode::XmlNode(Type type, std::string name, std::string value)
    : type_(type), name_(std::move(name)), value_(std::move(value)) {}

// Clearing the children's parent pointers keeps a child still held elsewhere from pointing at a
// destroyed node. It also lets that child be appended to another parent.
XmlNode::~XmlNode() {
    for (const XmlNodePtr& child : children_) {
        child->parent_ = nullptr;
    }
}

XmlNodePtr XmlNode::CreateDocument() {
    return std::make_shared<XmlNode>(Type::Document, "", "");
}

XmlNodePtr XmlNode::CreateElement(std::string name) {
    return std::make_shared<XmlNode>(Type::Element, std::move(name), "");
}

XmlNodePtr XmlNode::CreateText(std::string text) {
    return std::make_shared<XmlNode>(Type::Text, "", std::move(text));
}

XmlNodePtr XmlNode::FirstElementChild() const {
    for (const XmlNodePtr& child : children_) {
        if (child->IsElement()) {
            return child;
        }
    }
    return nullptr;
}

void XmlNode::AppendChild(XmlNodePtr child) {
    // Null, a node that already has a parent, and the node itself are silently ignored. So a node
    // sits in at most one child list.
    if (!child || child->parent_ != nullptr || child.get() == this) {
        return;
    }
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void XmlNode::InsertBefore(XmlNodePtr child, const XmlNode* before) {
    if (!child || child->parent_ != nullptr || child.get() == this) {
        return;
    }
    child->parent_ = this;
    // When before is not a child, or is null, the new child goes at the end, as with AppendChild.
    const auto at = std::find_if(children_.begin(), children_.end(),
                                 [&](const XmlNodePtr& c) { return c.get() == before; });
    children_.insert(at, std::move(child));
}

// Names are matched case-sensitively by a linear scan over attributes kept in insertion order.
std::optional<std::string> XmlNode::Attribute(std::string_view name) const {
    for (const auto& [key, value] : attributes_) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

void XmlNode::SetAttribute(const std::string& name, const std::string& value) {
    // An existing name keeps its place and gets the new value. A new name is added at the end.
    for (auto& [key, old] : attributes_) {
        if (key == name) {
            old = value;
            return;
        }
    }
    attributes_.emplace_back(name, value);
}

std::string XmlNode::ToXml() const {
    std::string out;
    write(out);
    return out;
}

void XmlNode::write(std::string& out) const {
    switch (type_) {
        case Type::Document:
            // The declaration always names UTF-8 because AppendValue writes only valid UTF-8.
            out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
            for (const XmlNodePtr& child : children_) {
                child->write(out);
            }
            break;
        case Type::Element:
            out += '<';
            // Element and attribute names are written unescaped, so they must already be valid
            // names. Only forbidden characters are filtered out of them.
            AppendValue(out, name_, EscapeMode::Raw);
            for (const auto& [key, value] : attributes_) {
                out += ' ';
                AppendValue(out, key, EscapeMode::Raw);
                out += "=\"";
                AppendValue(out, value, EscapeMode::Attribute);
                out += '"';
            }
            // An element with no children is written as an empty-element tag, even when it once
            // had an explicit end tag.
            if (children_.empty()) {
                out += "/>";
                break;
            }
            out += '>';
            for (const XmlNodePtr& child : children_) {
                child->write(out);
            }
            out += "</";
            AppendValue(out, name_, EscapeMode::Raw);
            out += '>';
            break;
        case Type::Text:
            AppendValue(out, value_, EscapeMode::Text);
            break;
        case Type::CData: {
            // A "]]>" inside is split over two sections.
            std::string_view rest = value_;
            out += "<![CDATA[";
            // "]]>" cannot appear inside one CDATA section. For "a]]>b" the output is
            // "<![CDATA[a]]]]><![CDATA[>b]]>", which reads back as "a]]" followed by ">b".
            for (size_t end = rest.find("]]>"); end != std::string_view::npos;
                 end = rest.find("]]>")) {
                AppendValue(out, rest.substr(0, end + 2), EscapeMode::Raw);
                out += "]]><![CDATA[";
                rest.remove_prefix(end + 2);
            }
            AppendValue(out, rest, EscapeMode::Raw);
            out += "]]>";
            break;
        }
        case Type::Comment:
            out += "<!--";
            AppendValue(out, value_, EscapeMode::Raw);
            out += "-->";
            break;
        case Type::ProcessingInstruction:
            out += "<?";
            AppendValue(out, name_, EscapeMode::Raw);
            // The space is written only when there is data, so a bare target gives "<?name?>".
            if (!value_.empty()) {
                out += ' ';
                AppendValue(out, value_, EscapeMode::Raw);
            }
            out += "?>";
            break;
    }
}

std::string XmlParseError::Position() const {
    // The format is "line:L:C", for example "line:2:5".
    return "line:" + std::to_string(line) + ":" + std::to_string(column);
}

XmlNodePtr XmlDocument::Parse(const std::string& text, XmlParseError& error) {
    // A character check first means pugixml only ever sees valid UTF-8 holding allowed characters.
    if (auto fault = CheckCharacters(text)) {
        error = ErrorAt(text, fault->offset, fault->message);
        return nullptr;
    }
    pugi::xml_document parsed;
    // Whitespace-only text nodes, comments, processing instructions and CDATA are kept. Line ends
    // are normalized and whitespace in attributes becomes spaces. The writer escapes CR, tab and
    // LF to match these options.
    const unsigned int options = pugi::parse_cdata | pugi::parse_escapes |
                                 pugi::parse_wconv_attribute | pugi::parse_eol |
                                 pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi;
    const pugi::xml_parse_result result =
        parsed.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    // pugixml's own errors are reported before the stricter markup checks, which assume the text
    // is well-formed.
    if (!result) {
        error = ErrorAt(text, static_cast<size_t>(std::max<ptrdiff_t>(result.offset, 0)),
                        result.description());
        return nullptr;
    }
    if (auto fault = CheckMarkup(text)) {
        error = ErrorAt(text, fault->offset, fault->message);
        return nullptr;
    }
    // On success the tree is returned and error is left as it was. On failure error holds the
    // first problem found.
    XmlNodePtr document = XmlNode::CreateDocument();
    if (!CopyChildren(parsed, *document, 0, text, error)) {
        return nullptr;
    }
    return document;
}

}  // namespace platform
