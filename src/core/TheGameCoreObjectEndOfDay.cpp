// The end of a day and the game core's answers to the dialogs it opens.
#include "audio/MusicPlayerInterface.h"
#include "core/TheGameCoreObject.h"
#include "services/Preferences.h"

void TheGameCoreObject::EndGame(bool immediate) {
    // For now only the immediate end: the preferences saved and the music
    // stopped, once a day.
    if (!immediate || dayEndedAtOnce) {
        return;
    }
    dayEndedAtOnce = true;
    SharedGameFunctions::SavePrefs();
    if (MusicPlayer) {
        MusicPlayer->Stop();
    }
}

void TheGameCoreObject::CreateReport() {}

void TheGameCoreObject::Event_handleDialogResponse(std::shared_ptr<DialogResponse> r) {}
