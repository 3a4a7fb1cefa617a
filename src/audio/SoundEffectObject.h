#pragma once

#include <cstdint>
#include <memory>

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
    // which then plays nothing.
    std::shared_ptr<platform::Sound> mySound;
    // -100 (full left) through 0 (centred) to 100 (full right); the trucks
    // play theirs at 50.
    int32_t Panning = 0;

    virtual void Constructor(std::shared_ptr<platform::Sound> s);
    // Starts the sound once at the effects volume and Panning.
    virtual void Play();
    virtual void Stop();
    virtual bool isPlaying();
    // Starts the sound looping until Stop.
    virtual void playLooping();

private:
    void Apply();
};

using SoundEffectPtr = std::shared_ptr<SoundEffectObject>;

// The effect in a sound file. A file that is missing or is no sound still
// gives an effect, one that plays nothing, so every owner may play what it
// loaded without a test.
SoundEffectPtr OpenAsSoundEffect(const platform::FolderItem& f);
