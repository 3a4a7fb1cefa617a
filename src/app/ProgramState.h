#pragma once

// Puts every piece of program-wide state back as it is when the program
// starts: drops the application with its main window and the menu bar, and
// empties the shared game state (settings, profiles, high-score tables,
// awards, fonts, the resources folder found, the locale's answers), the
// widgets' and the plant objects' shared pictures and sounds, the two
// interface sounds and the diagnostics' settings and debug points. The back
// ends stay as installed (see platform::Backends). Every test fixture calls
// it before and after its test.
void ResetProgramState();
