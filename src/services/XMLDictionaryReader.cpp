// Our dictionary documents, read back leniently.
#include <algorithm>
#include <optional>

#include "platform/base/Numbers.h"
#include "platform/base/Text.h"
#include "platform/data/Base64.h"
#include "platform/system/DebugLog.h"
#include "services/XMLDictionary.h"
#include "services/XMLDictionaryText.h"

using platform::Collection;
using platform::CollectionPtr;
using platform::Dictionary;
using platform::DictionaryPtr;
using platform::Variant;
using platform::XmlNode;
using platform::XmlNodePtr;
using XMLDictionary::text::kLineEnd;
using XMLDictionary::text::ReadNumber;

namespace XMLDictionary {

namespace {

// Replaces every non-overlapping occurrence of from, scanning left to right and resuming after
// each match, so inserted text is never searched again; " & " in "a & b & c" with " and " gives "a
// and b and c".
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
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += kLineEnd;
            // A CR directly followed by LF is one break: the LF is consumed here so "a\r\nb"
            // yields a single kLineEnd, not two.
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
// parser's message and the offending line of the cleaned text (the log
// escapes its control characters).
std::string ParseErrorEntry(const std::string& position, const std::string& message,
                            const std::string& text) {
    // n is the line number read from the text between the first and second colons of position;
    // with no colon it stays 0 and no line is quoted.
    int32_t n = 0;
    const size_t first = position.find(':');
    if (first != std::string::npos) {
        const size_t second = position.find(':', first + 1);
        const std::string part = position.substr(
            first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        n = platform::toInt(ReadNumber(part));
    }
    const std::string lineEnd = kLineEnd;
    // parts counts lines as line breaks plus one, and is 0 for an empty text; "a\nb\nc" has 3.
    const size_t parts = text.empty() ? 0 : 1 + [&] {
        size_t count = 0;
        for (size_t at = text.find(lineEnd); at != std::string::npos;
             at = text.find(lineEnd, at + 1)) {
            ++count;
        }
        return count;
    }();
    std::string line;
    // The range check also lets every find in the loop below succeed, since line n starts after
    // n-1 breaks; for position "x:3:7" on "a\nb\nc", begin ends at 4 and the line is "c".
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
        line.resize(std::min(cut, line.size()));
    }
    // A line number out of range, or an empty line, gives a placeholder naming the position and
    // the line count instead of an empty quote.
    if (line.empty()) {
        line = "No Data in " + position + " of " + std::to_string(parts);
    }
    return position + ", " + message + ", \"" + line + "\"";
}

// The root's "version" attribute as a number; 0 when it has none.
double VersionOf(const XmlNode& root) {
    const std::optional<std::string> version = root.Attribute("version");
    return version ? ReadNumber(*version) : 0.0;
}

// Element names compare without case, so "Dict" and "DICT" both match "dict".
bool NameIs(const XmlNode& node, const char* name) {
    return platform::EqualsIgnoreCase(node.Name(), name);
}

// Notes an element that the reader passed over.
void Skip(Skipped* skipped, const XmlNode& element) {
    if (skipped == nullptr) {
        return;
    }
    // Every skipped element is counted, but only the first one's name is kept.
    if (skipped->count++ == 0) {
        skipped->first = element.Name();
    }
}

}  // namespace

// --- Reading ---

bool LoadXML(const DictionaryPtr& dictionary, const platform::FolderItem& file) {
    // Reads at most kLargestDocumentFile; skipped elements go unreported because no Skipped is
    // passed on.
    if (!dictionary || !file.IsValid()) {
        return false;
    }
    const std::optional<std::string> text = file.ReadAll(kLargestDocumentFile);
    if (!text) {
        return false;
    }
    return LoadXML(dictionary, *text);
}

bool LoadXML(const DictionaryPtr& dictionary, const std::string& text, Skipped* skipped) {
    if (!dictionary) {
        return false;
    }
    // Line breaks are unified before the replacements, and the error entry quotes this cleaned
    // text so its line numbers match what the parser saw. Turning " & " into " and " lets a
    // blank-surrounded ampersand, which is not well-formed XML, parse.
    std::string cleaned = NormalizeLineBreaks(text);
    cleaned = ReplaceAll(cleaned, "<br />", "");
    cleaned = ReplaceAll(cleaned, " & ", " and ");
    platform::XmlParseError error;
    const XmlNodePtr document = platform::XmlDocument::Parse(cleaned, error);
    if (!document) {
        platform::DebugLog::Write(ParseErrorEntry(error.Position(), error.message, cleaned));
        return false;
    }
    return LoadXML(dictionary, *document, skipped);
}

bool LoadXML(const DictionaryPtr& dictionary, const XmlNode& document, Skipped* skipped) {
    if (!dictionary) {
        return false;
    }
    // The root is the first element child of the document; its values are merged into the given
    // dictionary through StoreValue rather than replacing its contents.
    const XmlNodePtr root = document.FirstElementChild();
    if (!root) {
        return false;
    }
    // A property list must start with a dict element and have a version of at most 1.0; a missing
    // version reads as 0 and passes. Other documents accept versions up to 1.1, and the root's own
    // children are the entries.
    if (NameIs(*root, "plist")) {
        const XmlNodePtr first = root->FirstElementChild();
        if (!first || !NameIs(*first, "dict")) {
            return false;
        }
        if (VersionOf(*root) > 1.0) {
            return false;
        }
        ParseXML(*first, Variant(dictionary), skipped);
        // Only the first dictionary of a property list is read.
        for (const XmlNodePtr& child : root->Children()) {
            if (child->IsElement() && child != first) {
                Skip(skipped, *child);
            }
        }
        // Success is reported even when elements were skipped; callers learn of them only through
        // skipped.
        return true;
    }
    if (VersionOf(*root) > 1.1) {
        return false;
    }
    ParseXML(*root, Variant(dictionary), skipped);
    return true;
}

void ParseXML(const XmlNode& element, const Variant& storage, Skipped* skipped) {
    // A collection takes values without keys and ignores keys; a dictionary
    // drops what does not pair up.
    const bool keyed = storage.DictionaryValue() != nullptr;
    // pendingKey holds the contents of the last unpaired key element; it is cleared after every
    // non-key element, so a key pairs only with the element right after it.
    Variant pendingKey;
    XmlNodePtr pendingKeyElement;
    for (const XmlNodePtr& child : element.Children()) {
        if (!child->IsElement()) {
            continue;
        }
        // A key while another key is pending is not taken here: it falls through as an unknown
        // element, is counted as skipped in a dictionary, and clears the earlier key as well.
        if (NameIs(*child, "key") && pendingKey.IsNil()) {
            pendingKey = Variant(NodeContents(*child));
            pendingKeyElement = child;
            continue;
        }
        Variant value;
        bool store = true;
        if (NameIs(*child, "null")) {
            value = Variant();
        } else if (NameIs(*child, "integer")) {
            value = Variant(platform::toInt(ReadNumber(NodeContents(*child))));
        } else if (NameIs(*child, "real")) {
            value = Variant(ReadNumber(NodeContents(*child)));
        } else if (NameIs(*child, "date")) {
            value = Variant(text::ReadDate(NodeContents(*child)));
        } else if (NameIs(*child, "string")) {
            value = Variant(NodeContents(*child));
        } else if (NameIs(*child, "dict")) {
            // In a dictionary, a nested dict whose key already holds a dictionary is parsed into
            // that one, so loading merges nested dictionaries; arrays are always built anew and
            // replace the old value.
            DictionaryPtr dict = StorageByKey(storage, pendingKey).DictionaryValue();
            if (!dict) {
                dict = Dictionary::Create();
            }
            ParseXML(*child, Variant(dict), skipped);
            value = Variant(dict);
        } else if (NameIs(*child, "array")) {
            const CollectionPtr collection = Collection::Create();
            ParseXML(*child, Variant(collection), skipped);
            value = Variant(collection);
        } else if (NameIs(*child, "data")) {
            std::string bytes = platform::Base64::Decode(NodeContents(*child));
            // Base64 that decodes to nothing is stored as nil rather than as empty bytes.
            value = bytes.empty() ? Variant() : Variant(platform::Bytes{std::move(bytes)});
        } else if (NameIs(*child, "file")) {
            // Only an absolute path names an item; the item is not looked at.
            const std::string path = platform::Base64::Decode(NodeContents(*child));
            value =
                !path.empty() && path[0] == '/' ? Variant(platform::FolderItem(path)) : Variant();
        } else if (NameIs(*child, "true")) {
            value = Variant(true);
        } else if (NameIs(*child, "false")) {
            value = Variant(false);
        } else if (NameIs(*child, "color")) {
            value = Variant(platform::Color{text::ReadHex(NodeContents(*child))});
        } else {
            store = false;
        }
        // A known value is stored when it has a key or the storage is a collection; otherwise it
        // counts as skipped, except that key elements inside a collection are passed over without
        // being counted.
        if (store && (!keyed || !pendingKey.IsNil())) {
            StoreValue(pendingKey, value, storage);
        } else if (keyed || !NameIs(*child, "key")) {
            Skip(skipped, *child);
        }
        pendingKey = Variant();
        pendingKeyElement.reset();
    }
    // A key left unpaired at the end of a dictionary counts as skipped.
    if (pendingKeyElement && keyed) {
        Skip(skipped, *pendingKeyElement);
    }
}

// Text children are joined as they are and any other child is written back as XML, so markup
// inside a string element survives as text.
std::string NodeContents(const XmlNode& node) {
    std::string out;
    for (const XmlNodePtr& child : node.Children()) {
        if (child->GetType() == XmlNode::Type::Text) {
            out += child->Value();
        } else {
            out += child->ToXml();
        }
    }
    return out;
}

}  // namespace XMLDictionary
