// Where a preferences document lives and what happens when it cannot be read
// or written.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/DebugLog.h"
#include "services/XMLDictionary.h"

using platform::Dictionary;
using platform::DictionaryPtr;

namespace XMLDictionary {

// --- The preferences file ---

DictionaryPtr PreferencesDataLoad(const std::string& baseName, const std::string& folderName) {
    DictionaryPtr dictionary = Dictionary::Create();
    const platform::FolderItem folder = platform::FolderItem::PreferencesFolder().Child(folderName);
    if (!folder.IsValid() || !folder.Exists()) {
        return dictionary;
    }
    const platform::FolderItem file = folder.Child(baseName + ".xml");
    if (!file.IsValid() || !file.Exists()) {
        return dictionary;
    }
    if (LoadXML(dictionary, file)) {
        return dictionary;
    }
    // Read as missing, but kept: the next save must not wipe what the player had.
    const platform::FolderItem aside = folder.Child(baseName + ".xml.bad");
    const bool moved =
        aside.IsValid() && std::rename(file.Path().c_str(), aside.Path().c_str()) == 0;
    if (moved) {
        platform::DebugLog::Write("Preferences file " + file.Path() +
                                  " could not be read; it is kept as " + aside.Path());
    } else {
        const std::string why = aside.IsValid() ? std::strerror(errno) : "no name for the copy";
        platform::DebugLog::Write("Preferences file " + file.Path() +
                                  " could not be read, nor moved aside: " + why);
    }
    return dictionary;
}

bool PreferencesDataSave(const DictionaryPtr& dictionary, const std::string& baseName,
                         const std::string& folderName) {
    const platform::FolderItem folder = platform::FolderItem::PreferencesFolder().Child(folderName);
    const platform::FolderItem file = folder.IsValid() ? folder.Child(baseName + ".xml") : folder;
    const bool saved = folder.IsValid() && (folder.Exists() || folder.CreateAsFolder()) &&
                       SaveXML(dictionary, file, false);
    if (!saved) {
        platform::DebugLog::Write(
            "Preferences could not be saved to " +
            (file.IsValid() ? file.Path() : folderName + "/" + baseName + ".xml"));
    }
    return saved;
}

}  // namespace XMLDictionary
