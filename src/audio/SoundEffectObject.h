#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/audio/Sound.h"
#include "platform/base/CountedObject.h"
#include "platform/system/FolderItem.h"

// A sound effect: one sound of the sounds folder, played at the current
// profile's effects volume and with a stereo pan of its own. Level and pan
// are set on every start, so a new effects volume reaches each effect at its
// next start, never one that already plays.
class SoundEffectObject : public platform::CountedObject {
public:
    virtual ~SoundEffectObject() = default;

    // The sound; empty for an effect whose file was missing or no sound,
    // which then plays nothing, and for one not yet started that opens its
    // file on its first start (OpenAsSoundEffectOnFirstPlay).
    std::shared_ptr<platform::Sound> mySound;
    // -100 (full left) through 0 (centred) to 100 (full right); the trucks
    // play theirs at 50.
    int32_t Panning = 0;

    virtual void Constructor(std::shared_ptr<platform::Sound> s);
    // The file the first start opens (see OpenAsSoundEffectOnFirstPlay).
    void OpenOnFirstPlay(const platform::FolderItem& f);
    // Starts the sound once at the effects volume and Panning.
    virtual void Play();
    virtual void Stop();
    virtual bool isPlaying();
    // Starts the sound looping until Stop.
    virtual void playLooping();

private:
    void Apply();
    // Opens the file the first start waits for, once.
    void OpenIfWaiting();

    std::optional<platform::FolderItem> waiting_;
};

using SoundEffectPtr = std::shared_ptr<SoundEffectObject>;

// Plays the effect, where the owner has one yet.
inline void PlaySound(const SoundEffectPtr& sound) {
    if (sound) {
        sound->Play();
    }
}

// The effect in a sound file. A file that is missing or is no sound still
// gives an effect, one that plays nothing, so every owner may play what it
// loaded without a test.
SoundEffectPtr OpenAsSoundEffect(const platform::FolderItem& f);
// The same effect, its file read and decoded only when it is first started:
// the plant's effects take no memory until they sound, and none while the
// day's first screen stands over the plant. An effect that never sounds
// never reads its file.
SoundEffectPtr OpenAsSoundEffectOnFirstPlay(const platform::FolderItem& f);
