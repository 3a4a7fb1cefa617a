// Where a preferences document lives and what happens when it cannot be read
// or written.
#include <cerrno>
#include <cstring>
#include <optional>
#include <map>

#include "platform/system/DebugLog.h"
#include "services/XMLDictionary.h"

using platform::Dictionary;
using platform::DictionaryPtr;
using platform::FolderItem;

namespace XMLDictionary {

namespace {

// Damaged preferences files that could be neither read nor moved aside in
// this run, with what judged them: a save over one would lose what the
// player had.
std::map<std::string, TakesWhole> gLeftInPlace;

// Why the file cannot be read, in words, from ReadAll's error.
std::string WhyNotRead(int error) {
    return error == EFBIG ? "it is larger than 16 MB"
                          : FolderItem::WhyNotRead(error, kLargestDocumentFile);
}

// Reads the document in the file into the dictionary; "" when it did, and
// whole, else why not, and nothing when there is no file at all (nor one a
// link leads to). A loop of links is there, and cannot be read. A document
// that reads but yields less than it holds (the reader passed over part of
// it, or the game cannot take all of it) stays in the dictionary as far as
// it was read, and is as damaged as one that cannot be read: a save would
// lose the rest.
std::optional<std::string> ReadDocument(const DictionaryPtr& dictionary, const FolderItem& file,
                                        const TakesWhole& takesWhole) {
    const std::optional<std::string> text = file.ReadAll(kLargestDocumentFile);
    if (!text) {
        const int error = errno;
        if (error == ENOENT) {
            return std::nullopt;
        }
        return WhyNotRead(error);
    }
    Skipped skipped;
    if (!LoadXML(dictionary, *text, &skipped)) {
        return "it holds no document the game can read";
    }
    if (skipped.count > 0) {
        return "the game reads only part of it: it does not know <" + skipped.first + ">" +
               (skipped.count > 1 ? " and " + std::to_string(skipped.count - 1) + " more" : "");
    }
    if (takesWhole && !takesWhole(dictionary)) {
        return "the game reads only part of it: it does not know some of its entries";
    }
    return "";
}

// Moves the damaged file aside and says so (and why it could not be read)
// in the debug log; `aside` is then where it went. When it cannot be moved,
// it is remembered, so that no save takes its place, and the reason comes
// back ("" when it moved).
std::string KeepDamagedFile(const FolderItem& file, const std::string& damage,
                            FolderItem& aside, const TakesWhole& takesWhole = {}) {
    const std::string why = file.MoveAsideAsDamaged(aside);
    if (why.empty()) {
        gLeftInPlace.erase(file.Path());
        platform::DebugLog::Write("Preferences file " + file.Path() + " could not be read (" +
                                  damage + "); it is kept as " + aside.Path());
    } else {
        gLeftInPlace[file.Path()] = takesWhole;
    }
    return why;
}

// Whether a save may take the place of the file. Not while it is a damaged
// file that loading had to leave where it was, unless it has gone since, reads
// now, or can be moved aside now; nor while it is, or a link leads to, no
// regular file (a pipe, a device, a loop of links, however late it came),
// which is moved aside first. "" when it may, else why not.
std::string WhyNotReplace(const FolderItem& file) {
    FolderItem aside;
    if (const int refusal = file.WhyNotSavable(); refusal != 0) {
        return KeepDamagedFile(file, WhyNotRead(refusal), aside);
    }
    const auto left = gLeftInPlace.find(file.Path());
    if (left == gLeftInPlace.end()) {
        return "";
    }
    const TakesWhole takesWhole = left->second;
    const std::optional<std::string> damage = ReadDocument(Dictionary::Create(), file, takesWhole);
    if (!damage || damage->empty()) {
        gLeftInPlace.erase(file.Path());
        return "";
    }
    return KeepDamagedFile(file, *damage, aside, takesWhole);
}

}  // namespace

// --- The preferences file ---

DictionaryPtr PreferencesDataLoad(const std::string& baseName, const std::string& folderName,
                                  std::string* keptAs, const TakesWhole& takesWhole) {
    DictionaryPtr dictionary = Dictionary::Create();
    if (keptAs != nullptr) {
        keptAs->clear();
    }
    const FolderItem folder = FolderItem::PreferencesFolder().Child(folderName);
    if (!folder.IsValid() || !folder.Exists()) {
        return dictionary;
    }
    const FolderItem file = folder.Child(baseName + ".xml");
    if (!file.IsValid()) {
        return dictionary;
    }
    const std::optional<std::string> damage = ReadDocument(dictionary, file, takesWhole);
    if (!damage || damage->empty()) {
        gLeftInPlace.erase(file.Path());
        return dictionary;
    }
    // Read as missing (or as far as it could be), but kept: the next save
    // must not wipe what the player had.
    FolderItem aside;
    const std::string why = KeepDamagedFile(file, *damage, aside, takesWhole);
    if (why.empty() && keptAs != nullptr) {
        *keptAs = aside.Path();
    }
    if (!why.empty()) {
        platform::DebugLog::Write("Preferences file " + file.Path() +
                                  " could not be read, nor moved aside: " + why +
                                  "; the game does not save over it until it is moved away or "
                                  "can be read");
    }
    return dictionary;
}

bool PreferencesDataSave(const DictionaryPtr& dictionary, const std::string& baseName,
                         const std::string& folderName, SaveFailure* failure) {
    const FolderItem folder = FolderItem::PreferencesFolder().Child(folderName);
    const FolderItem file = folder.IsValid() ? folder.Child(baseName + ".xml") : folder;
    const auto failed = [&](const std::string& reason) {
        if (failure != nullptr) {
            failure->folder = folder.IsValid() ? folder.Path() : folderName;
            failure->reason = reason;
        }
        return false;
    };
    if (const std::string why = file.IsValid() ? WhyNotReplace(file) : ""; !why.empty()) {
        platform::DebugLog::Write("Preferences not saved: " + file.Path() +
                                  " could not be read, nor moved aside: " + why +
                                  "; it stays as it is until it is moved away or can be read");
        return failed("the damaged file " + file.Name() + " there cannot be moved aside (" + why +
                      ")");
    }
    const bool saved = folder.IsValid() && (folder.Exists() || folder.CreateAsFolder()) &&
                       SaveXML(dictionary, file, false);
    if (saved) {
        return true;
    }
    const std::string reason =
        folder.IsValid() ? std::strerror(errno) : "there is no preferences folder";
    platform::DebugLog::Write(
        "Preferences could not be saved to " +
        (file.IsValid() ? file.Path() : folderName + "/" + baseName + ".xml") + ": " + reason);
    return failed(reason);
}

void ResetPreferencesFiles() {
    gLeftInPlace.clear();
}

}  // namespace XMLDictionary
