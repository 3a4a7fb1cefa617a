/*
 * Wraps a platform sound that is either given at construction or kept as a file in waiting_ and
 * opened at the first Play or playLooping. Each start applies the effects volume and Panning
 * first.
 */
#include "audio/SoundEffectObject.h"

#include "audio/ProfileVolumes.h"

void SoundEffectObject::Constructor(std::shared_ptr<platform::Sound> s) {
    mySound = std::move(s);
    waiting_.reset();
}

void SoundEffectObject::OpenOnFirstPlay(const platform::FolderItem& f) {
    mySound.reset();
    waiting_ = f;
}

void SoundEffectObject::OpenIfWaiting() {
    // The file is opened at most once; if it cannot be read, mySound stays empty and every later
    // start plays nothing.
    if (waiting_) {
        mySound = platform::Sound::Open(*waiting_);
        waiting_.reset();
    }
}

void SoundEffectObject::Apply() {
    // Callers test mySound first, because this dereferences it without a check.
    mySound->Volume = currentEffectsVolume();
    mySound->Pan = Panning;
}

void SoundEffectObject::Play() {
    OpenIfWaiting();
    if (mySound) {
        Apply();
        mySound->Play();
    }
}

void SoundEffectObject::playLooping() {
    OpenIfWaiting();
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

SoundEffectPtr OpenAsSoundEffectOnFirstPlay(const platform::FolderItem& f) {
    auto effect = std::make_shared<SoundEffectObject>();
    effect->OpenOnFirstPlay(f);
    return effect;
}
