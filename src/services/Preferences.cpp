#include "services/Preferences.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Text.h"
#include "platform/data/Dictionary.h"
#include "platform/desktop/Alert.h"
#include "platform/desktop/EventLoop.h"
#include "services/HighScoreLineItem.h"
#include "services/HighScores.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"
#include "services/XMLDictionary.h"

using platform::Dictionary;
using platform::DictionaryPtr;
using platform::Variant;

namespace SharedGameFunctions {

namespace {

const char* const kBaseName = "garbageGame";
const char* const kFolderName = "Pellworks";

// The dictionaries of a section, in the order of their keys as numbers ("2"
// before "10"); keys that are no numbers come after, in stored order. Values
// that are no dictionaries are left out.
std::vector<DictionaryPtr> EntriesInOrder(const DictionaryPtr& section) {
    struct Entry {
        std::string digits;  // without leading zeros; empty for "0"
        bool numeric;
        DictionaryPtr value;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < section->Count(); ++i) {
        DictionaryPtr value = section->ValueAt(i).DictionaryValue();
        if (!value) {
            continue;
        }
        const Variant& key = section->Key(i);
        std::string text = key.StringValue();
        bool numeric = !text.empty() && std::all_of(text.begin(), text.end(),
                                                    [](char c) { return c >= '0' && c <= '9'; });
        if (key.GetKind() == Variant::Kind::Integer || key.GetKind() == Variant::Kind::Int64) {
            numeric = key.Int64Value() >= 0;
        }
        if (numeric) {
            text.erase(0, std::min(text.find_first_not_of('0'), text.size()));
        }
        entries.push_back(Entry{std::move(text), numeric, std::move(value)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.numeric != b.numeric) {
            return a.numeric;
        }
        if (!a.numeric) {
            return false;
        }
        if (a.digits.size() != b.digits.size()) {
            return a.digits.size() < b.digits.size();
        }
        return a.digits < b.digits;
    });
    std::vector<DictionaryPtr> values;
    values.reserve(entries.size());
    for (Entry& entry : entries) {
        values.push_back(std::move(entry.value));
    }
    return values;
}

// Replaces a table with the rows stored under `key`, made up to ten rows.
void LoadTable(const DictionaryPtr& prefs, const char* key,
               std::vector<std::shared_ptr<HighScoreLineItem>>& table) {
    const DictionaryPtr section = prefs->Lookup(key, Variant()).DictionaryValue();
    if (!section) {
        return;
    }
    std::vector<std::shared_ptr<HighScoreLineItem>> rows;
    for (const DictionaryPtr& entry : EntriesInOrder(section)) {
        if (rows.size() == size_t(kHighScoreRows)) {
            break;
        }
        rows.push_back(std::make_shared<HighScoreLineItem>(entry));
    }
    while (rows.size() < size_t(kHighScoreRows)) {
        rows.push_back(DefaultHighScoreRow(static_cast<int>(rows.size())));
    }
    table = std::move(rows);
}

DictionaryPtr TableAsDictionary(const std::vector<std::shared_ptr<HighScoreLineItem>>& table) {
    DictionaryPtr section = Dictionary::Create();
    int32_t position = 0;
    for (const auto& row : table) {
        if (row) {
            section->SetValue(position++, row->asDictionary());
        }
    }
    return section;
}

// The message of a failed save the player has not been told of yet ("" when
// none), and which run of the program it belongs to.
std::string gUntoldFailure;
int gRun = 0;

// Shows the box of the failed save not yet told, if there still is one.
void TellUntoldFailure() {
    if (gUntoldFailure.empty()) {
        return;
    }
    platform::AlertRequest box;
    box.icon = platform::AlertIcon::Caution;
    box.title = ApplicationName;
    box.message = std::move(gUntoldFailure);
    box.detail = "You can play on; the game tries again at its next save.";
    gUntoldFailure.clear();
    platform::Alert::Run(box);
}

// Tells the player between two frames, where a modal box cannot cut a frame
// or a dialog's answer in half (at once where no loop runs); not at all
// once a new run of the program has begun.
void TellBetweenFrames(std::function<void()> tell) {
    if (platform::EventLoop* loop = platform::EventLoop::Current()) {
        loop->AddTimer(0, [run = gRun, tell = std::move(tell)] {
            if (run == gRun) {
                tell();
            }
        });
    } else {
        tell();
    }
}

// A save failed: the player is told between two frames. Failures that come
// before the box share it, and the newest cause is the one it names.
void TellSaveFailed(const XMLDictionary::SaveFailure& failure) {
    const bool boxComing = !gUntoldFailure.empty();
    gUntoldFailure =
        "Your progress could not be saved to " + failure.folder + ": " + failure.reason + ".";
    if (!boxComing) {
        TellBetweenFrames(TellUntoldFailure);
    }
}

// How the game takes a tree read from the file: whether it takes any
// profile or row of it, and whether it takes all of it. It takes its four
// keys with values of their kinds, the entries of a section that are
// dictionaries, and in those the keys a profile or a row writes itself (in
// any letter case).
struct Taken {
    bool some = false;
    bool all = true;
};

Taken TakenFrom(const DictionaryPtr& prefs) {
    static const DictionaryPtr profileKeys = UserProfileObject().AsDictionary();
    static const DictionaryPtr rowKeys = DefaultHighScoreRow(0)->asDictionary();
    Taken taken;
    // A section: a dictionary of entries, each a dictionary of known keys.
    const auto takeSection = [&taken](const Variant& value, const DictionaryPtr& keys) {
        const DictionaryPtr section = value.DictionaryValue();
        if (!section) {
            return false;
        }
        bool all = true;
        for (int i = 0; i < section->Count(); ++i) {
            const DictionaryPtr entry = section->ValueAt(i).DictionaryValue();
            if (!entry) {
                all = false;
                continue;
            }
            taken.some = true;
            for (int k = 0; k < entry->Count(); ++k) {
                all = all && keys->HasKey(entry->Key(k));
            }
        }
        return all;
    };
    for (int i = 0; i < prefs->Count(); ++i) {
        const std::string key = prefs->Key(i).StringValue();
        const Variant& value = prefs->ValueAt(i);
        bool took = false;
        if (platform::EqualsIgnoreCase(key, "UserProfiles")) {
            took = takeSection(value, profileKeys);
        } else if (platform::EqualsIgnoreCase(key, "careerHighScores") ||
                   platform::EqualsIgnoreCase(key, "endlessHighScores")) {
            took = takeSection(value, rowKeys);
        } else if (platform::EqualsIgnoreCase(key, "CurrentProfile")) {
            took = !value.IsNil() && !value.DictionaryValue() && !value.CollectionValue();
        }
        taken.all = taken.all && took;
    }
    return taken;
}

// The file could not be read, or only in part, at the start and is kept
// under another name: the player, who now sees the game as on its first day
// or with only part of what they had, is told why and where the file is,
// between two frames.
void TellKeptAside(const std::string& keptAs, bool afresh) {
    platform::AlertRequest box;
    box.icon = platform::AlertIcon::Caution;
    box.title = ApplicationName;
    box.message = "Your saved players could not be read.";
    box.detail = "The file they were in is kept as " + keptAs + ", untouched. " +
                 (afresh ? "The game starts afresh, with no players, awards or high scores."
                         : "The game could read only part of it, and goes on with that part, "
                           "which it saves in the file's place.");
    TellBetweenFrames([box] { platform::Alert::Run(box); });
}

}  // namespace

void LoadPrefs() {
    std::string keptAs;
    const DictionaryPtr prefs = XMLDictionary::PreferencesDataLoad(
        kBaseName, kFolderName, &keptAs,
        [](const DictionaryPtr& read) { return TakenFrom(read).all; });
    LoadPrefsFrom(prefs);
    if (keptAs.empty()) {
        return;
    }
    const bool afresh = !TakenFrom(prefs).some;
    TellKeptAside(keptAs, afresh);
    if (!afresh) {
        // What could be read takes the file's place at once, so that the
        // next start finds it there too.
        SavePrefs();
    }
}

void LoadPrefsFrom(const DictionaryPtr& prefs) {
    // What the file holds replaces what the lists held (a second start-up
    // in one process must not find the profiles twice).
    UserProfiles.clear();
    CurrentProfile.reset();

    if (const DictionaryPtr profiles = prefs->Lookup("UserProfiles", Variant()).DictionaryValue()) {
        const Variant current = prefs->Lookup("CurrentProfile", Variant());
        const bool hasCurrent =
            !current.IsNil() && !current.DictionaryValue() && !current.CollectionValue();
        const std::string currentID = current.StringValue();
        for (const DictionaryPtr& entry : EntriesInOrder(profiles)) {
            auto profile = std::make_shared<UserProfileObject>(entry);
            UserProfiles.push_back(profile);
            if (hasCurrent && platform::EqualsIgnoreCase(profile->ID, currentID)) {
                CurrentProfile = profile;
            }
        }
    }
    LoadTable(prefs, "careerHighScores", highScoreCareer);
    LoadTable(prefs, "endlessHighScores", highScoreEndless);
}

DictionaryPtr PrefsAsDictionary() {
    DictionaryPtr root = Dictionary::Create();
    DictionaryPtr profiles = Dictionary::Create();
    int32_t position = 0;
    for (const auto& profile : UserProfiles) {
        if (profile) {
            profiles->SetValue(position++, profile->AsDictionary());
        }
    }
    root->SetValue("UserProfiles", profiles);
    if (CurrentProfile) {
        root->SetValue("CurrentProfile", CurrentProfile->ID);
    }
    root->SetValue("careerHighScores", TableAsDictionary(highScoreCareer));
    root->SetValue("endlessHighScores", TableAsDictionary(highScoreEndless));
    return root;
}

bool SavePrefs() {
    XMLDictionary::SaveFailure failure;
    if (XMLDictionary::PreferencesDataSave(PrefsAsDictionary(), kBaseName, kFolderName, &failure)) {
        // Saved after all: a box still to come would tell of a loss that is not.
        gUntoldFailure.clear();
        return true;
    }
    TellSaveFailed(failure);
    return false;
}

void ForgetUntoldSaveFailure() {
    gUntoldFailure.clear();
    ++gRun;
}

}  // namespace SharedGameFunctions
