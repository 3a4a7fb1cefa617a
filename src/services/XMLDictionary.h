#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

#include "platform/data/Dictionary.h"
#include "platform/data/Variant.h"
#include "platform/data/XmlDocument.h"
#include "platform/system/FolderItem.h"

// Our dictionary document: a tree of dictionaries and collections stored as
// an "xmldict" 1.1 XML document (or, when asked, as a property list 1.0), and
// read back by a lenient reader. The preferences file is one of these.
namespace XMLDictionary {

// The containers the writer's walk has written so far (by identity).
using WrittenList = std::unordered_set<const void*>;

// --- Writing ---

// The document tree of the dictionary with its layout text, without the
// document type line.
platform::XmlNodePtr ExportXML(const platform::DictionaryPtr& dictionary, bool propertyList);
// The whole text of the document, document type line included.
std::string ExportXMLString(const platform::DictionaryPtr& dictionary, bool propertyList);
// Saves the document's text to the file so that it holds either its old
// content or the whole new one; True only when the new content is safely there
// (else errno says why). The file is the player's alone (see
// FolderItem::Access::Private): the documents hold the players' names.
bool SaveXML(const platform::DictionaryPtr& dictionary, const platform::FolderItem& file,
             bool propertyList);
// Appends the pairs of a storage to an element, its pairs at depth 1.
void ParseStorage(const platform::Variant& storage, platform::XmlNode& element, bool propertyList);
// The walk: appends the pairs of a storage at the given depth; a container
// already written is left empty.
void ParseStorage(const platform::Variant& storage, platform::XmlNode& element,
                  WrittenList& written, int32_t depth, bool propertyList);
// Puts a line break and depth tabs before the node (in its parent) and, when
// closing, also as its last child.
void IndentNode(platform::XmlNode& node, int32_t depth, bool closing);

// --- Storage accessors: dictionaries and collections alike ---

// Entries of a dictionary or items of a collection; 0 for anything else.
int32_t StorageCount(const platform::Variant& storage);
// A dictionary's key number index (from 0); Nil for anything else.
platform::Variant StorageKey(const platform::Variant& storage, int32_t index);
// A dictionary's value number index (from 0), a collection's item index + 1; Nil otherwise.
platform::Variant StorageValue(const platform::Variant& storage, int32_t index);
// A dictionary's value under the key, or Nil.
platform::Variant StorageByKey(const platform::Variant& storage, const platform::Variant& key);
// Sets the value under a non-Nil key of a dictionary, or appends it to a collection.
void StoreValue(const platform::Variant& key, const platform::Variant& value,
                const platform::Variant& storage);

// --- Reading ---

// The largest document file that is read: thousands of times what the
// profiles and tables of any player take. A larger one is damaged, and is
// never read whole.
constexpr int64_t kLargestDocumentFile = 16LL * 1024 * 1024;

// What the lenient reader passed over in a document it read: elements it
// does not know, and what does not pair up in a dictionary (a second key in
// a row, a value without a key, a key without a value), at any depth.
struct Skipped {
    int32_t count = 0;
    std::string first;  // the name of the first element passed over
};

// Reads a document file into the dictionary; False when the file cannot be
// read (see kLargestDocumentFile) or the document is refused.
bool LoadXML(const platform::DictionaryPtr& dictionary, const platform::FolderItem& file);
// Cleans the text up, parses it and reads it into the dictionary. A text that
// is not well-formed writes one line to the debug log and gives False. What
// was passed over is added to `skipped` when given.
bool LoadXML(const platform::DictionaryPtr& dictionary, const std::string& text,
             Skipped* skipped = nullptr);
// Reads a parsed document of either kind into the dictionary; False when its
// root or version is refused.
bool LoadXML(const platform::DictionaryPtr& dictionary, const platform::XmlNode& document,
             Skipped* skipped = nullptr);
// Fills a dictionary or collection from the pairs among the element's children.
void ParseXML(const platform::XmlNode& element, const platform::Variant& storage,
              Skipped* skipped = nullptr);
// A node's text: its text children as they read, any other child as XML.
std::string NodeContents(const platform::XmlNode& node);

// --- The preferences file ---

// Whether the program that reads a preferences tree takes every entry of it.
using TakesWhole = std::function<bool(const platform::DictionaryPtr&)>;

// The tree stored in <preferences folder>/<folderName>/<baseName>.xml; an empty
// dictionary when there is none. A file that is there but cannot be read (or
// is larger than 16 MB, which is never read whole) is moved aside to the first free name of
// <baseName>.xml.bad, .bad-2, .bad-3,
// ..., so that the next save does not wipe it and no earlier damaged file is
// replaced; `keptAs`, when given, is then the path it is kept under ("" when
// nothing was moved). One that cannot be moved stays, and no save replaces it.
// A file that reads but yields less than it holds (the reader passed over
// part of it, or `takesWhole`, when given, says the tree holds more than the
// caller takes) is kept in the same way, and what was read of it comes back.
platform::DictionaryPtr PreferencesDataLoad(const std::string& baseName,
                                            const std::string& folderName,
                                            std::string* keptAs = nullptr,
                                            const TakesWhole& takesWhole = {});
// Why a preferences document was not saved, as the player is told: the
// folder it was to go into, and the cause.
struct SaveFailure {
    std::string folder;
    std::string reason;
};
// Stores the tree there, creating the folder when needed; False (and a line in
// the debug log, and the failure when asked for) when it could not be saved,
// or when the file there is a damaged one that loading had to leave in place
// and that still can neither be read nor moved aside.
bool PreferencesDataSave(const platform::DictionaryPtr& dictionary, const std::string& baseName,
                         const std::string& folderName, SaveFailure* failure = nullptr);
// Forgets the damaged files left in place (a new run of the program).
void ResetPreferencesFiles();

}  // namespace XMLDictionary
