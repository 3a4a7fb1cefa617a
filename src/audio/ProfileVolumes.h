#pragma once

#include <cstdint>

// What the current profile says about sound, as every sound and song of the
// game reads it. The volumes run 0 to 100, and are 100 while there is no
// current profile.
int32_t currentEffectsVolume();
int32_t currentMusicVolume();
// Whether the player's own music program plays instead of the game's music
// (the profile's useiTunes); False while there is no current profile.
bool currentUsesiTunes();
