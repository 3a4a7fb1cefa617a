// Our dictionary documents, written: the tree with its layout, the storage
// accessors the walks share.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "diagnostics/BuildSettings.h"
#include "platform/data/Base64.h"
#include "services/XMLDictionary.h"
#include "services/XMLDictionaryText.h"

using platform::CollectionPtr;
using platform::DictionaryPtr;
using platform::Variant;
using platform::XmlNode;
using platform::XmlNodePtr;
using XMLDictionary::text::kLineEnd;

namespace XMLDictionary {

namespace {

// Base64 lines of "data" and "file" elements are this long (the last one shorter).
constexpr size_t kBase64LineLength = 45;

// Property lists get their standard public DTD; other documents get the xmldict 1.1 DTD under
// BuildSettings::DtdBase().
std::string DocumentTypeLine(bool propertyList) {
    if (propertyList) {
        return "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";
    }
    return std::string("<!DOCTYPE xmldict PUBLIC \"-//Ferncastle//DTD XMLDICT 1.1//EN\" \"") +
           BuildSettings::DtdBase() + "/DTDs/XMLDictionary-1.1.dtd\">";
}

// The storage a variant holds, told apart by identity; nullptr for anything else.
const void* ContainerOf(const Variant& v) {
    // Dictionaries and collections are identified by address, so ParseStorage can recognise a
    // container it has already written.
    if (const DictionaryPtr d = v.DictionaryValue()) {
        return d.get();
    }
    if (const CollectionPtr c = v.CollectionValue()) {
        return c.get();
    }
    return nullptr;
}

}  // namespace

// --- Writing ---

XmlNodePtr ExportXML(const DictionaryPtr& dictionary, bool propertyList) {
    XmlNodePtr document = XmlNode::CreateDocument();
    // A null dictionary gives an empty root element, since StorageCount of nil is 0.
    const Variant storage = dictionary ? Variant(dictionary) : Variant();
    if (!propertyList) {
        XmlNodePtr root = XmlNode::CreateElement("xmldict");
        document->AppendChild(root);
        root->SetAttribute("version", "1.1");
        ParseStorage(storage, *root, false);
        // Indenting the root inserts a line break before it and one before its end tag. In a
        // property list the dict is indented the same way at depth 0, so its entries, written at
        // depth 1, sit one tab in while </dict> stays flush left.
        IndentNode(*root, 0, true);
    } else {
        XmlNodePtr root = XmlNode::CreateElement("plist");
        document->AppendChild(root);
        root->SetAttribute("version", "1.0");
        XmlNodePtr dict = XmlNode::CreateElement("dict");
        root->AppendChild(dict);
        ParseStorage(storage, *dict, true);
        IndentNode(*root, 0, true);
        IndentNode(*dict, 0, true);
    }
    // A final line break ends the document text after the root.
    document->AppendChild(XmlNode::CreateText(kLineEnd));
    return document;
}

std::string ExportXMLString(const DictionaryPtr& dictionary, bool propertyList) {
    const std::string text = ExportXML(dictionary, propertyList)->ToXml();
    // The first break in the text is the layout IndentNode put before the root, so the doctype
    // line lands just ahead of the root element; with no break the text is returned without a
    // doctype.
    const size_t firstBreak = text.find(kLineEnd);
    if (firstBreak == std::string::npos) {
        return text;
    }
    const size_t split = firstBreak + std::strlen(kLineEnd);
    return text.substr(0, split) + DocumentTypeLine(propertyList) + kLineEnd + text.substr(split);
}

bool SaveXML(const DictionaryPtr& dictionary, const platform::FolderItem& file, bool propertyList) {
    if (!file.IsValid()) {
        // errno tells the caller why an invalid file failed; otherwise the result comes from
        // SaveAtomically.
        errno = EINVAL;
        return false;
    }
    return file.SaveAtomically(ExportXMLString(dictionary, propertyList),
                               platform::FolderItem::Access::Private);
}

void ParseStorage(const Variant& storage, XmlNode& element, bool propertyList) {
    // Each top-level write starts with an empty written set and puts entries at depth 1.
    WrittenList written;
    ParseStorage(storage, element, written, 1, propertyList);
}

void ParseStorage(const Variant& storage, XmlNode& element, WrittenList& written, int32_t depth,
                  bool propertyList) {
    if (const void* container = ContainerOf(storage)) {
        // A container already written anywhere in the tree, not only among ancestors, is left
        // empty the second time, which also ends reference cycles; its element still appears, as
        // an empty dict or array.
        if (!written.insert(container).second) {
            return;
        }
    }
    const int32_t count = StorageCount(storage);
    for (int32_t i = 0; i < count; ++i) {
        const Variant key = StorageKey(storage, i);
        // Collection entries have nil keys, so only dictionary entries get a key element.
        if (!key.IsNil()) {
            XmlNodePtr keyElement = XmlNode::CreateElement("key");
            element.AppendChild(keyElement);
            keyElement->AppendChild(XmlNode::CreateText(key.StringValue()));
            IndentNode(*keyElement, depth, false);
        }

        const Variant value = StorageValue(storage, i);
        // Values with no element of their own, such as nil, nil containers, and colours or files
        // in a property list, become null, or false in a property list, which has no null element.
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
                content = text::RealText(value.DoubleValue());
                hasContent = true;
                break;
            case Variant::Kind::Date:
                name = "date";
                content = text::DateText(value.DateValue(), propertyList);
                hasContent = true;
                break;
            case Variant::Kind::String:
                name = "string";
                content = value.StringValue();
                hasContent = true;
                break;
            case Variant::Kind::Boolean:
                name = value.BooleanValue() ? "true" : "false";
                break;
            case Variant::Kind::Color:
                if (!propertyList) {
                    name = "color";
                    content = text::ColorText(value.ColorValue());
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
                base64 = platform::Base64::Encode(value.BytesValue().data);
                lines = true;
                break;
            case Variant::Kind::FolderItem:
                if (!propertyList && value.FolderItemValue()) {
                    name = "file";
                    base64 = platform::Base64::Encode(value.FolderItemValue()->Path());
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
        // The children of a nested container are written one level deeper, so their lines carry
        // depth + 1 tabs.
        if (name == "dict" || name == "array") {
            ParseStorage(value, *valueElement, written, depth + 1, propertyList);
        }
        if (lines) {
            // Base64 goes in 45-character text lines, each starting on its own line at the
            // element's depth; 100 characters give lines of 45, 45 and 10.
            for (size_t at = 0; at < base64.size(); at += kBase64LineLength) {
                XmlNodePtr line = XmlNode::CreateText(base64.substr(at, kBase64LineLength));
                valueElement->AppendChild(line);
                IndentNode(*line, depth, false);
            }
        }
        // The element is appended before IndentNode because IndentNode inserts the layout text
        // into the parent; the key and line nodes above follow the same order.
        element.AppendChild(valueElement);
        // Containers and base64 elements get their end tag on its own line at the start tag's
        // depth, as in "\n\t<data>\n\tQUJD\n\t</data>" at depth 1.
        const bool closing = name == "dict" || name == "array" || name == "data" || name == "file";
        IndentNode(*valueElement, depth, closing);
    }
}

void IndentNode(XmlNode& node, int32_t depth, bool closing) {
    std::string layout = kLineEnd;
    // Negative depths are taken as 0; a node with no parent gets only its closing layout.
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
        // Indices are 0-based; an out-of-range index, or any storage other than a dictionary,
        // gives nil.
        if (index >= 0 && index < d->Count()) {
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
            // Collection items are numbered from 1, so index 0 maps to item 1.
            return c->Item(index + 1);
        }
    }
    return Variant();
}

Variant StorageByKey(const Variant& storage, const Variant& key) {
    if (const DictionaryPtr d = storage.DictionaryValue()) {
        // Gives nil when the key is missing or the storage is not a dictionary.
        return d->Lookup(key, Variant());
    }
    return Variant();
}

void StoreValue(const Variant& key, const Variant& value, const Variant& storage) {
    if (const DictionaryPtr d = storage.DictionaryValue()) {
        // A dictionary drops values with nil keys, a collection appends and ignores the key, and
        // any other storage keeps nothing.
        if (!key.IsNil()) {
            d->SetValue(key, value);
        }
    } else if (const CollectionPtr c = storage.CollectionValue()) {
        c->Add(value);
    }
}

}  // namespace XMLDictionary
