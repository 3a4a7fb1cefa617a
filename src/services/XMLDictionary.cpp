/*
 * Turns a tree of dictionaries and collections into XML text and reads such text back, in either
 * of two dialects: "xmldict" 1.1 or a property list 1.0. Writing starts in ExportXML, which lets
 * the recursive ParseStorage emit a key element and a value element for each entry, while
 * IndentNode inserts line-break-and-tab text nodes for the layout. ExportXMLString then inserts
 * the document type line, and SaveXML writes the result atomically. Reading cleans the text,
 * parses it, checks the root and its version, and lets ParseXML pair each key element with the
 * element after it through the storage accessors. The preferences pair finds the file under the
 * preferences folder, and loading moves a file it cannot read aside to "<baseName>.xml.bad".
 */
#include "services/XMLDictionary.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/DebugLog.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#ifndef SORTOMATICA_DTD_BASE
// The prefix of the xmldict document type's system identifier; the #ifndef lets a build define its
// own.
#define SORTOMATICA_DTD_BASE "https://www.example.org"
#endif

using platform::Collection;
using platform::CollectionPtr;
using platform::Dictionary;
using platform::DictionaryPtr;
using platform::Variant;
using platform::XmlNode;
using platform::XmlNodePtr;

namespace XMLDictionary {

namespace {

// The one line break of our documents: the platform's own.
constexpr const char* kLineEnd = "\n";
// Base64 lines of "data" and "file" elements are this long (the last one shorter).
constexpr size_t kBase64LineLength = 45;

// Indexed by a 6-bit value in Base64Encode; Base64Decode maps characters back by ranges in the
// same order rather than by searching this table.
const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The line that ExportXMLString places after the first line of the serialized text. Property lists
// get the public property-list declaration; every other document gets the xmldict 1.1 one, built
// on SORTOMATICA_DTD_BASE.
std::string DocumentTypeLine(bool propertyList) {
    if (propertyList) {
        return "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";
    }
    return std::string("<!DOCTYPE xmldict PUBLIC \"-//Ferncastle//DTD XMLDICT 1.1//EN\" \"") +
           SORTOMATICA_DTD_BASE + "/DTDs/XMLDictionary-1.1.dtd\">";
}

// The storage a variant holds, told apart by identity; nullptr for anything else.
const void* ContainerOf(const Variant& v) {
    // Identity is the address of the shared storage, so two Variants that wrap the same dictionary
    // give the same pointer; ParseStorage uses this to write each container once.
    if (const DictionaryPtr d = v.DictionaryValue()) {
        return d.get();
    }
    if (const CollectionPtr c = v.CollectionValue()) {
        return c.get();
    }
    return nullptr;
}

// A real as "-#.0##############": no leading zero, at least one decimal, at
// most fifteen. NaN is written as 0 and the infinities as the largest reals.
std::string RealText(double value) {
    // to_chars would write "nan" or "inf", which ReadNumber cannot read back, so these are turned
    // into plain digits first.
    if (std::isnan(value)) {
        value = 0;
    } else if (std::isinf(value)) {
        value = value > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    }
    // The largest double in fixed form with 15 decimals takes 309 digits, a point and 15 more, so
    // 400 bytes always suffice.
    char buffer[400];
    // The magnitude is formatted and the sign is added at the end. This means -0.0 gets no sign,
    // because -0.0 < 0 is false.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, 15);
    std::string digits(buffer, result.ptr);
    const size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    // Trailing zeros go, but one decimal stays: 2.5 gives "2.500000000000000", whose fraction
    // trims to "5", giving "2.5". The value 3 keeps "0" and gives "3.0", and 0.25 loses its whole
    // part and gives ".25".
    while (fraction.size() > 1 && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (fraction.empty()) {
        fraction = "0";
    }
    if (whole == "0") {
        whole.clear();
    }
    // For example, -0.5 is written as "-.5"; ReadNumber accepts this shape.
    return (value < 0 ? "-" : "") + whole + "." + fraction;
}

std::string ColorText(platform::Color color) {
    char buffer[16];
    // Uppercase hex without padding, so a value of 255 gives "#FF". Sixteen bytes hold "#", eight
    // digits and the terminator. ReadHex reads the form back.
    std::snprintf(buffer, sizeof buffer, "#%X", static_cast<unsigned>(color.value));
    return buffer;
}

std::string Base64Encode(const std::string& bytes) {
    std::string out;
    // Four characters for every started group of three bytes, so 100 bytes take 136 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Casting each char to uint8_t first keeps bytes above 0x7F from sign-extending into the
        // upper bits.
        const uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) |
                           uint8_t(bytes[i + 2]);
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += kBase64Alphabet[(n >> 6) & 63];
        out += kBase64Alphabet[n & 63];
    }
    // One leftover byte gives two characters and "=="; two leftover bytes give three characters
    // and "=".
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) {
            n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        }
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += rest == 2 ? kBase64Alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Decodes Base64, skipping every character outside the alphabet (line breaks,
// tabs, padding).
std::string Base64Decode(const std::string& text) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        int v = -1;
        if (c >= 'A' && c <= 'Z') {
            v = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            v = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            v = c - '0' + 52;
        } else if (c == '+') {
            v = 62;
        } else if (c == '/') {
            v = 63;
        }
        if (v < 0) {
            continue;
        }
        // Six bits come in per character. After four characters the 24 gathered bits leave as
        // three bytes, high byte first.
        bits = (bits << 6) | uint32_t(v);
        if (++count == 4) {
            out += char((bits >> 16) & 0xFF);
            out += char((bits >> 8) & 0xFF);
            out += char(bits & 0xFF);
            bits = 0;
            count = 0;
        }
    }
    // A tail of 2 characters holds 12 bits, which give one byte. A tail of 3 holds 18 bits, which
    // give two bytes. A single stray character carries only 6 bits and is dropped. Since '=' is
    // skipped, padding never affects the count.
    if (count == 2) {
        out += char((bits >> 4) & 0xFF);
    } else if (count == 3) {
        out += char((bits >> 10) & 0xFF);
        out += char((bits >> 2) & 0xFF);
    }
    return out;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The leading decimal number of a text (blanks, a sign, digits, a point and a
// fraction); 0 when there is none. Numbers beyond the range of a real stick to
// its ends.
double ReadNumber(const std::string& text) {
    // Leading blanks are skipped. The sign is only noted here and is applied after parsing, so
    // from_chars never sees it.
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t start = i;
    bool wholeDigitsNotZero = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Records whether the whole part is non-zero. This decides how an out-of-range result is
        // clamped: a huge whole part sticks at the largest double, while a long run of zeros after
        // the point underflows to 0.
        wholeDigitsNotZero = wholeDigitsNotZero || text[i] != '0';
        ++i;
    }
    size_t digits = i - start;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    // A text such as "-", "." or "abc" has no digits and reads as 0.
    if (digits == 0) {
        return 0;
    }
    double value = 0;
    // Only the scanned span is parsed, so trailing text is ignored. " -12.5kg" yields 12.5, which
    // becomes -12.5. An exponent such as "1e5" stops the scan at 'e' and gives 1.
    const auto result =
        std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        value = wholeDigitsNotZero ? std::numeric_limits<double>::max() : 0.0;
    } else if (result.ec != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

// The leading hexadecimal number of a text after an optional "#"; values
// beyond 32 bits stick at 0xFFFFFFFF.
uint32_t ReadHex(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    if (i < text.size() && text[i] == '#') {
        ++i;
    }
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            break;
        }
        // The value is clamped at every step, so it stays at most 0xFFFFFFFF and value*16+15 never
        // overflows 64 bits. "#1FFFFFFFF" sticks at 0xFFFFFFFF, and "" or "#" gives 0.
        value = std::min<uint64_t>(value * 16 + uint64_t(digit), 0xFFFFFFFFull);
    }
    return static_cast<uint32_t>(value);
}

// Reads 1 to `most` digits at `i` as a number within [low, high]; moves `i`
// past them. False when there are none, too many, or the number is out of range.
bool ReadPart(const std::string& text, size_t& i, size_t most, int low, int high) {
    // Too many digits fail the read rather than stop it: with most = 2, "123" is refused. On any
    // failure `i` is left where it was.
    size_t n = 0;
    int value = 0;
    while (i + n < text.size() && text[i + n] >= '0' && text[i + n] <= '9') {
        if (++n > most) {
            return false;
        }
        value = value * 10 + (text[i + n - 1] - '0');
    }
    if (n == 0 || value < low || value > high) {
        return false;
    }
    i += n;
    return true;
}

// A date from its text form "YYYY-MM-DD HH:MM:SS" (the time may be left out).
// A text of another shape, or with a part out of its range, gives the start of 1970.
platform::Date ReadDate(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    const size_t start = i;
    // The minus stays inside the substring passed on at the end, because `start` points before it.
    // This allows years below zero.
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    const auto separator = [&](char c) {
        if (i < text.size() && text[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    // Each part is checked only against its own range, so "2021-02-31" passes here and is left to
    // Variant's date conversion.
    if (!ReadPart(text, i, 6, 0, 999999) || !separator('-') || !ReadPart(text, i, 2, 1, 12) ||
        !separator('-') || !ReadPart(text, i, 2, 1, 31)) {
        return platform::Date{};
    }
    // The time is all or nothing. If any time part fails, as in "2020-01-02 25:00:00", `end` stays
    // after the day, and only the date is converted.
    size_t end = i;
    if (separator(' ') && ReadPart(text, i, 2, 0, 23) && separator(':') && ReadPart(text, i, 2, 0, 59) &&
        separator(':') && ReadPart(text, i, 2, 0, 59)) {
        end = i;
    }
    // Only the span that was read is converted, so anything after the date or time is dropped.
    return Variant(text.substr(start, end - start)).DateValue();
}

// Matches are replaced left to right without overlap, and the inserted text is not searched again:
// "a & b & c" becomes "a and b and c".
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, pos)) {
        out.append(text, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}

// Every CR LF, lone CR and lone LF becomes our line break.
std::string NormalizeLineBreaks(const std::string& text) {
    // "a\r\nb\rc\n" becomes "a\nb\nc\n". CR LF counts as one break, so the parser's line numbers
    // match the lines ParseErrorEntry counts in the cleaned text.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += kLineEnd;
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else if (text[i] == '\n') {
            out += kLineEnd;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The debug-log entry for a text that is not well-formed: the position, the
// parser's message and the offending line of the cleaned text.
std::string ParseErrorEntry(const std::string& position, const std::string& message,
                            const std::string& text) {
    // The field between the first and second colon of the position is read as the line number.
    // "input:12:5" gives 12, and a position without a colon gives 0, so no line is shown.
    int32_t n = 0;
    const size_t first = position.find(':');
    if (first != std::string::npos) {
        const size_t second = position.find(':', first + 1);
        const std::string part = position.substr(
            first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        n = platform::toInt(ReadNumber(part));
    }
    const std::string lineEnd = kLineEnd;
    // The number of lines is the number of breaks plus one, or 0 for empty text.
    const size_t parts = text.empty() ? 0 : 1 + [&] {
        size_t count = 0;
        for (size_t at = text.find(lineEnd); at != std::string::npos; at = text.find(lineEnd, at + 1)) {
            ++count;
        }
        return count;
    }();
    std::string line;
    // Only line numbers from 1 to the line count are looked up. This guarantees that the n - 1
    // breaks skipped below exist.
    if (n >= 1 && size_t(n) <= parts) {
        size_t begin = 0;
        for (int32_t k = 1; k < n; ++k) {
            begin = text.find(lineEnd, begin) + lineEnd.size();
        }
        const size_t end = text.find(lineEnd, begin);
        line = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        // At most 128 characters.
        size_t cut = 0;
        for (int k = 0; k < 128 && cut < line.size(); ++k) {
            platform::DecodeUtf8(line, cut);
        }
        // `cut` is a byte offset that is capped at the line's length before truncating.
        line.resize(std::min(cut, line.size()));
    }
    // A line that is empty, or out of range, is replaced by a note naming the position and the
    // line count.
    if (line.empty()) {
        line = "No Data in " + position + " of " + std::to_string(parts);
    }
    return position + ", " + message + ", \"" + line + "\"";
}

// The root's "version" attribute as a number; 0 when it has none.
double VersionOf(const XmlNode& root) {
    // "1.1" and "1.10" both read as 1.1. A root without a version reads as 0 and passes both
    // version checks in LoadXML.
    const std::optional<std::string> version = root.Attribute("version");
    return version ? ReadNumber(*version) : 0.0;
}

bool NameIs(const XmlNode& node, const char* name) {
    // Element names are compared without case, so "<DICT>" is read like "<dict>".
    return platform::EqualsIgnoreCase(node.Name(), name);
}

}  // namespace

// --- Writing ---

XmlNodePtr ExportXML(const DictionaryPtr& dictionary, bool propertyList) {
    XmlNodePtr document = XmlNode::CreateDocument();
    // A null dictionary becomes a Nil variant, whose StorageCount is 0, so the root is written
    // empty.
    const Variant storage = dictionary ? Variant(dictionary) : Variant();
    if (!propertyList) {
        XmlNodePtr root = XmlNode::CreateElement("xmldict");
        document->AppendChild(root);
        root->SetAttribute("version", "1.1");
        // In xmldict the pairs sit directly under the root; a property list puts them in a "dict"
        // inside "plist".
        ParseStorage(storage, *root, false);
        IndentNode(*root, 0, true);
    } else {
        XmlNodePtr root = XmlNode::CreateElement("plist");
        document->AppendChild(root);
        root->SetAttribute("version", "1.0");
        XmlNodePtr dict = XmlNode::CreateElement("dict");
        root->AppendChild(dict);
        ParseStorage(storage, *dict, true);
        IndentNode(*root, 0, true);
        // Both the plist root and its dict are laid out at depth 0. Their tags start lines at
        // column 0, and the pairs inside sit one tab in.
        IndentNode(*dict, 0, true);
    }
    // Ends the text with a line break.
    document->AppendChild(XmlNode::CreateText(kLineEnd));
    return document;
}

std::string ExportXMLString(const DictionaryPtr& dictionary, bool propertyList) {
    const std::string text = ExportXML(dictionary, propertyList)->ToXml();
    // The document type goes after the first line break of the serialized text. Text without any
    // break is returned without it.
    const size_t firstBreak = text.find(kLineEnd);
    if (firstBreak == std::string::npos) {
        return text;
    }
    const size_t split = firstBreak + std::strlen(kLineEnd);
    return text.substr(0, split) + DocumentTypeLine(propertyList) + kLineEnd + text.substr(split);
}

bool SaveXML(const DictionaryPtr& dictionary, const platform::FolderItem& file, bool propertyList) {
    // An invalid file item is refused before anything is written.
    if (!file.IsValid()) {
        return false;
    }
    return file.SaveAtomically(ExportXMLString(dictionary, propertyList));
}

void ParseStorage(const Variant& storage, XmlNode& element, bool propertyList) {
    // A new set per top-level call, so separate exports never share what counts as written. Depth
    // 1 gives top-level pairs one tab.
    WrittenList written;
    ParseStorage(storage, element, written, 1, propertyList);
}

void ParseStorage(const Variant& storage, XmlNode& element, WrittenList& written, int32_t depth,
                  bool propertyList) {
    if (const void* container = ContainerOf(storage)) {
        // A container met again, through a loop back to an ancestor or the same dictionary under
        // two keys, is written as an empty dict or array element. This keeps the walk finite.
        if (!written.insert(container).second) {
            return;
        }
    }
    const int32_t count = StorageCount(storage);
    for (int32_t i = 0; i < count; ++i) {
        const Variant key = StorageKey(storage, i);
        // Collections have no keys, so array items are written without key elements.
        if (!key.IsNil()) {
            XmlNodePtr keyElement = XmlNode::CreateElement("key");
            element.AppendChild(keyElement);
            keyElement->AppendChild(XmlNode::CreateText(key.StringValue()));
            IndentNode(*keyElement, depth, false);
        }

        const Variant value = StorageValue(storage, i);
        // The fallback for Nil and unknown kinds. Property lists have no null element, so they get
        // "false"; the same fallback covers colors, files and null container pointers in a
        // property list.
        std::string name = propertyList ? "false" : "null";
        std::string content;
        bool hasContent = false;
        std::string base64;
        bool lines = false;
        switch (value.GetKind()) {
            case Variant::Kind::Integer:
                name = "integer";
                content = std::to_string(value.IntegerValue());
                hasContent = true;
                break;
            case Variant::Kind::Double:
                name = "real";
                content = RealText(value.DoubleValue());
                hasContent = true;
                break;
            case Variant::Kind::Date:
                name = "date";
                // ReadDate reads this back only when the text has the "YYYY-MM-DD" shape,
                // optionally followed by " HH:MM:SS".
                content = value.StringValue();
                hasContent = true;
                break;
            case Variant::Kind::String:
                name = "string";
                content = value.StringValue();
                hasContent = true;
                break;
            case Variant::Kind::Boolean:
                // Booleans are empty elements whose name carries the value.
                name = value.BooleanValue() ? "true" : "false";
                break;
            case Variant::Kind::Color:
                if (!propertyList) {
                    name = "color";
                    content = ColorText(value.ColorValue());
                    hasContent = true;
                }
                break;
            case Variant::Kind::Dictionary:
                if (value.DictionaryValue()) {
                    name = "dict";
                }
                break;
            case Variant::Kind::Collection:
                if (value.CollectionValue()) {
                    name = "array";
                }
                break;
            case Variant::Kind::Bytes:
                name = "data";
                // Written as a series of text lines, 45 characters each: 100 bytes give 136
                // characters, split into lines of 45, 45, 45 and 1.
                base64 = Base64Encode(value.BytesValue().data);
                lines = true;
                break;
            case Variant::Kind::FolderItem:
                if (!propertyList && value.FolderItemValue()) {
                    name = "file";
                    // The item's path text is written in Base64, and the reader later accepts it
                    // only when it starts with "/".
                    base64 = Base64Encode(value.FolderItemValue()->Path());
                    lines = true;
                }
                break;
            default:
                break;
        }

        XmlNodePtr valueElement = XmlNode::CreateElement(name);
        if (hasContent) {
            valueElement->AppendChild(XmlNode::CreateText(content));
        }
        if (name == "dict" || name == "array") {
            // Nested pairs go one tab deeper than this element's own tag.
            ParseStorage(value, *valueElement, written, depth + 1, propertyList);
        }
        if (lines) {
            for (size_t at = 0; at < base64.size(); at += kBase64LineLength) {
                XmlNodePtr line = XmlNode::CreateText(base64.substr(at, kBase64LineLength));
                valueElement->AppendChild(line);
                // Each Base64 line starts on a new line at the element's own depth.
                IndentNode(*line, depth, false);
            }
        }
        // The element has to be in its parent before IndentNode, which inserts the break before it
        // in that parent.
        element.AppendChild(valueElement);
        // Elements that can hold children get a break before their closing tag, so it lines up
        // with the opening tag; this holds even when they are empty.
        const bool closing = name == "dict" || name == "array" || name == "data" || name == "file";
        IndentNode(*valueElement, depth, closing);
    }
}

void IndentNode(XmlNode& node, int32_t depth, bool closing) {
    std::string layout = kLineEnd;
    // A negative depth is treated as 0. A node without a parent gets only the closing break.
    layout.append(size_t(std::max<int32_t>(depth, 0)), '\t');
    if (XmlNode* parent = node.Parent()) {
        parent->InsertBefore(XmlNode::CreateText(layout), &node);
    }
    if (closing) {
        node.AppendChild(XmlNode::CreateText(layout));
    }
}

// --- Storage accessors ---

int32_t StorageCount(const Variant& storage) {
    if (const DictionaryPtr d = storage.DictionaryValue()) {
        return d->Count();
    }
    if (const CollectionPtr c = storage.CollectionValue()) {
        return c->Count();
    }
    return 0;
}

Variant StorageKey(const Variant& storage, int32_t index) {
    if (const DictionaryPtr d = storage.DictionaryValue()) {
        if (index >= 0 && index < d->Count()) {
            // Keys exist only for dictionaries, and an out-of-range index gives Nil rather than
            // failing.
            return d->Key(index);
        }
    }
    return Variant();
}

Variant StorageValue(const Variant& storage, int32_t index) {
    if (const DictionaryPtr d = storage.DictionaryValue()) {
        if (index >= 0 && index < d->Count()) {
            return d->ValueAt(index);
        }
    } else if (const CollectionPtr c = storage.CollectionValue()) {
        if (index >= 0 && index < c->Count()) {
            return c->Item(index + 1);
        }
    }
    return Variant();
}

Variant StorageByKey(const Variant& storage, const Variant& key) {
    if (const DictionaryPtr d = storage.DictionaryValue()) {
        // Gives Nil when the key is missing. ParseXML relies on this to decide between merging
        // into an existing dictionary and creating a new one.
        return d->Lookup(key, Variant());
    }
    return Variant();
}

void StoreValue(const Variant& key, const Variant& value, const Variant& storage) {
    if (const DictionaryPtr d = storage.DictionaryValue()) {
        // A value with no key before it is dropped in a dictionary. In a collection the key is
        // ignored and the value is appended.
        if (!key.IsNil()) {
            d->SetValue(key, value);
        }
    } else if (const CollectionPtr c = storage.CollectionValue()) {
        c->Add(value);
    }
}

// --- Reading ---

bool LoadXML(const DictionaryPtr& dictionary, const platform::FolderItem& file) {
    if (!dictionary || !file.IsValid()) {
        return false;
    }
    // The whole file is read as one text; a failed read gives False.
    const std::optional<std::string> text = file.ReadAll();
    if (!text) {
        return false;
    }
    return LoadXML(dictionary, *text);
}

bool LoadXML(const DictionaryPtr& dictionary, const std::string& text) {
    if (!dictionary) {
        return false;
    }
    // Line breaks are normalized first, so the error line comes from the text that was parsed.
    // Only the exact "<br />" form is removed. A bare " & " with a space on each side would make
    // the XML ill-formed, so "Fish & Chips" becomes "Fish and Chips", while "&amp;" is left alone.
    std::string cleaned = NormalizeLineBreaks(text);
    cleaned = ReplaceAll(cleaned, "<br />", "");
    cleaned = ReplaceAll(cleaned, " & ", " and ");
    platform::XmlParseError error;
    const XmlNodePtr document = platform::XmlDocument::Parse(cleaned, error);
    if (!document) {
        platform::DebugLog::Write(ParseErrorEntry(error.Position(), error.message, cleaned));
        return false;
    }
    return LoadXML(dictionary, *document);
}

bool LoadXML(const DictionaryPtr& dictionary, const XmlNode& document) {
    if (!dictionary) {
        return false;
    }
    const XmlNodePtr root = document.FirstElementChild();
    if (!root) {
        return false;
    }
    // Each False return below comes before ParseXML, so a refused document leaves the dictionary
    // untouched.
    if (NameIs(*root, "plist")) {
        const XmlNodePtr first = root->FirstElementChild();
        if (!first || !NameIs(*first, "dict")) {
            return false;
        }
        // Property lists above version 1.0 are refused. Any other root, whatever its name, is read
        // as xmldict up to version 1.1.
        if (VersionOf(*root) > 1.0) {
            return false;
        }
        // Reading merges: entries already in the dictionary stay unless the document has the same
        // key.
        ParseXML(*first, Variant(dictionary));
        return true;
    }
    if (VersionOf(*root) > 1.1) {
        return false;
    }
    ParseXML(*root, Variant(dictionary));
    return true;
}

void ParseXML(const XmlNode& element, const Variant& storage) {
    // Holds a key until the next element uses it. Two keys in a row lose both: the second one
    // falls into the value chain, matches no kind, and clears the first. The value after them then
    // has no key and is dropped from a dictionary.
    Variant pendingKey;
    for (const XmlNodePtr& child : element.Children()) {
        if (!child->IsElement()) {
            continue;
        }
        if (NameIs(*child, "key") && pendingKey.IsNil()) {
            pendingKey = Variant(NodeContents(*child));
            continue;
        }
        Variant value;
        bool store = true;
        if (NameIs(*child, "null")) {
            value = Variant();
        } else if (NameIs(*child, "integer")) {
            // Read as a real and then converted with platform::toInt.
            value = Variant(platform::toInt(ReadNumber(NodeContents(*child))));
        } else if (NameIs(*child, "real")) {
            value = Variant(ReadNumber(NodeContents(*child)));
        } else if (NameIs(*child, "date")) {
            value = Variant(ReadDate(NodeContents(*child)));
        } else if (NameIs(*child, "string")) {
            value = Variant(NodeContents(*child));
        } else if (NameIs(*child, "dict")) {
            // A nested dict merges into the dictionary already stored under the same key, so
            // loading over a filled tree updates nested entries rather than replacing them. Inside
            // a collection the lookup gives Nil, and a new dictionary is made.
            DictionaryPtr dict = StorageByKey(storage, pendingKey).DictionaryValue();
            if (!dict) {
                dict = Dictionary::Create();
            }
            ParseXML(*child, Variant(dict));
            value = Variant(dict);
        } else if (NameIs(*child, "array")) {
            // Arrays are always built anew and replace any stored under the key.
            const CollectionPtr collection = Collection::Create();
            ParseXML(*child, Variant(collection));
            value = Variant(collection);
        } else if (NameIs(*child, "data")) {
            std::string bytes = Base64Decode(NodeContents(*child));
            // Content that decodes to nothing gives Nil rather than empty bytes.
            value = bytes.empty() ? Variant() : Variant(platform::Bytes{std::move(bytes)});
        } else if (NameIs(*child, "file")) {
            // Only an absolute path names an item; the item is not looked at.
            const std::string path = Base64Decode(NodeContents(*child));
            value = !path.empty() && path[0] == '/' ? Variant(platform::FolderItem(path)) : Variant();
        } else if (NameIs(*child, "true")) {
            value = Variant(true);
        } else if (NameIs(*child, "false")) {
            value = Variant(false);
        } else if (NameIs(*child, "color")) {
            // "#FF" reads as 255; see ReadHex for clamping.
            value = Variant(platform::Color{ReadHex(NodeContents(*child))});
        } else {
            store = false;
        }
        if (store) {
            StoreValue(pendingKey, value, storage);
        }
        // Cleared after every element that is not a pending key, stored or not, so a key never
        // carries past an unknown element.
        pendingKey = Variant();
    }
}

std::string NodeContents(const XmlNode& node) {
    std::string out;
    for (const XmlNodePtr& child : node.Children()) {
        if (child->GetType() == XmlNode::Type::Text) {
            out += child->Value();
        } else {
            // Markup inside a value is kept as text: "<string>a<b/>c</string>" reads as "a<b/>c".
            out += child->ToXml();
        }
    }
    return out;
}

// --- The preferences file ---

DictionaryPtr PreferencesDataLoad(const std::string& baseName, const std::string& folderName) {
    // The result is never null; a missing folder or file gives an empty dictionary.
    DictionaryPtr dictionary = Dictionary::Create();
    const platform::FolderItem folder = platform::FolderItem::PreferencesFolder().Child(folderName);
    if (!folder.IsValid() || !folder.Exists()) {
        return dictionary;
    }
    const platform::FolderItem file = folder.Child(baseName + ".xml");
    if (!file.IsValid() || !file.Exists()) {
        return dictionary;
    }
    // Every False path of LoadXML returns before ParseXML, so after a failure the dictionary
    // returned below is still empty.
    if (LoadXML(dictionary, file)) {
        return dictionary;
    }
    // Read as missing, but kept: the next save must not wipe what the player had.
    const platform::FolderItem aside = folder.Child(baseName + ".xml.bad");
    const bool moved = aside.IsValid() && std::rename(file.Path().c_str(), aside.Path().c_str()) == 0;
    if (moved) {
        platform::DebugLog::Write("Preferences file " + file.Path() +
                                  " could not be read; it is kept as " + aside.Path());
    } else {
        // errno is read right after the failed rename, before logging can change it.
        const std::string why = aside.IsValid() ? std::strerror(errno) : "no name for the copy";
        platform::DebugLog::Write("Preferences file " + file.Path() +
                                  " could not be read, nor moved aside: " + why);
    }
    return dictionary;
}

bool PreferencesDataSave(const DictionaryPtr& dictionary, const std::string& baseName,
                         const std::string& folderName) {
    const platform::FolderItem folder = platform::FolderItem::PreferencesFolder().Child(folderName);
    // When the folder is invalid, `file` is only used to choose the path shown in the log line.
    const platform::FolderItem file = folder.IsValid() ? folder.Child(baseName + ".xml") : folder;
    // The order matters: the folder must be valid, and must exist or be created, before SaveXML
    // runs. The first step that fails skips the rest.
    const bool saved = folder.IsValid() && (folder.Exists() || folder.CreateAsFolder()) &&
                       SaveXML(dictionary, file, false);
    if (!saved) {
        platform::DebugLog::Write("Preferences could not be saved to " +
                                  (file.IsValid() ? file.Path() : folderName + "/" + baseName + ".xml"));
    }
    return saved;
}

}  // namespace XMLDictionary
