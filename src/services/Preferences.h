#pragma once

// The preferences file: the player profiles, which one is current, and both
// high-score tables, in "Pellworks/garbageGame.xml" of the preferences folder.
namespace SharedGameFunctions {

// Reads the file once at start-up, after the tables got their default rows:
// makes UserProfiles the stored profiles (in stored order), CurrentProfile
// the one stored by its ID (in any letter case; none when none matches) and
// each table the file holds. A table comes back with exactly
// ten rows: missing rows are the default rows of those places, extra rows are
// dropped. Entries that are no dictionaries are skipped.
void LoadPrefs();
// Writes the whole state to the file; False (and a line in the debug log)
// when it could not be saved, in which case the previous file stays whole.
bool SavePrefs();

}  // namespace SharedGameFunctions
