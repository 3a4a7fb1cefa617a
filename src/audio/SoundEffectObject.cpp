#include "audio/SoundEffectObject.h"

#include "audio/ProfileVolumes.h"

void SoundEffectObject::Constructor(std::shared_ptr<platform::Sound> s) {
    mySound = std::move(s);
}

void SoundEffectObject::Apply() {
    mySound->Volume = currentEffectsVolume();
    mySound->Pan = Panning;
}

void SoundEffectObject::Play() {
    if (mySound) {
        Apply();
        mySound->Play();
    }
}

void SoundEffectObject::playLooping() {
    if (mySound) {
        Apply();
        mySound->PlayLooping();
    }
}

void SoundEffectObject::Stop() {
    if (mySound) {
        mySound->Stop();
    }
}

bool SoundEffectObject::isPlaying() {
    return mySound && mySound->IsPlaying();
}

SoundEffectPtr OpenAsSoundEffect(const platform::FolderItem& f) {
    auto effect = std::make_shared<SoundEffectObject>();
    effect->Constructor(platform::Sound::Open(f));
    return effect;
}
