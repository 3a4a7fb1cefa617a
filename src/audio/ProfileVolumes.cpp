/*
 * Each setting is read anew from SharedGameFunctions::CurrentProfile on every call, so a profile
 * switch counts at the next sound or song; a null profile also turns the music-program choice off.
 */
#include "audio/ProfileVolumes.h"

#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"

// Without a current profile the game plays at full volume.

int32_t currentEffectsVolume() {
    const auto& profile = SharedGameFunctions::CurrentProfile;
    return profile ? profile->effectsVolume : 100;
}

int32_t currentMusicVolume() {
    const auto& profile = SharedGameFunctions::CurrentProfile;
    return profile ? profile->musicVolume : 100;
}

bool currentUsesiTunes() {
    const auto& profile = SharedGameFunctions::CurrentProfile;
    return profile && profile->useiTunes;
}
