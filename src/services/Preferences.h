#pragma once

#include "platform/data/Dictionary.h"

// The preferences file: the player profiles, which one is current, and both
// high-score tables, in "Pellworks/garbageGame.xml" of the preferences folder.
namespace SharedGameFunctions {

// Reads the file once at start-up, after the tables got their default rows:
// makes UserProfiles the stored profiles (in stored order), CurrentProfile
// the one stored by its ID (in any letter case; none when none matches) and
// each table the file holds. A table comes back with exactly
// ten rows: missing rows are the default rows of those places, extra rows are
// dropped. Entries that are no dictionaries are skipped. A file that cannot
// be read is moved aside (see PreferencesDataLoad), and the player is told
// so in a message box between two frames (at once where no loop runs),
// naming where it is kept. So is one read only in part: one that holds
// elements the reader does not know, or entries, or keys of a profile or
// row, that the game does not take; what was read of it is then saved in
// its place at once.
void LoadPrefs();
// LoadPrefs from a tree as the file holds it.
void LoadPrefsFrom(const platform::DictionaryPtr& prefs);
// The tree SavePrefs writes.
platform::DictionaryPtr PrefsAsDictionary();
// Writes the whole state to the file. When it could not be saved, the
// previous file stays whole, the debug log says why, and the player is told
// in a message box ("Your progress could not be saved to <folder>:
// <reason>."), once for any failures that come before the box does, and
// False comes back; the game plays on. The box is shown from the event loop
// between two frames (at once where no loop runs), and not at all when a
// save works before it comes.
bool SavePrefs();
// Forgets a failed save the player has not been told of yet (a new run of
// the program).
void ForgetUntoldSaveFailure();

}  // namespace SharedGameFunctions
