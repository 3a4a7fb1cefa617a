#pragma once

#include <cstdint>

// The volumes the player chose, as every sound and song of the game reads
// them: 0 to 100, and 100 while there is no current profile.
int32_t currentEffectsVolume();
int32_t currentMusicVolume();
