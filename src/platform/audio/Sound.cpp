#include "platform/audio/Sound.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/system/DebugLog.h"
#include "platform/system/FolderItem.h"

namespace platform {

namespace {

// 0..100 to the mixer's 0..128.
int MixerVolume(int volume) {
    return std::clamp(volume, 0, 100) * AudioBackend::kMaxVolume / 100;
}

}  // namespace

std::shared_ptr<Sound> Sound::Open(const FolderItem& file) {
    AudioDevice::Loaded loaded = AudioDevice::Load(file, false, "Sound: cannot open ");
    if (!loaded.clip) {
        return nullptr;
    }
    return std::make_shared<Sound>(std::move(loaded.backend), std::move(loaded.clip));
}

Sound::Sound(std::shared_ptr<AudioBackend> backend, std::shared_ptr<AudioClip> clip)
    : backend_(std::move(backend)), clip_(std::move(clip)) {}

Sound::~Sound() {
    // A looping sound must not go on after its owner let go of it.
    Stop();
}

void Sound::Play() {
    Start(false);
}

void Sound::PlayLooping() {
    Start(true);
}

void Sound::Start(bool looping) {
    const int channel = IsPlaying() ? channel_ : backend_->FreeChannel();
    if (channel < 0) {
        return;
    }
    // Level and pan go to the channel before the sound starts on it. The pan
    // turns the far side down; the near side stays at full level.
    const int pan = std::clamp(Pan, -100, 100);
    const int left = pan > 0 ? 255 * (100 - pan) / 100 : 255;
    const int right = pan < 0 ? 255 * (100 + pan) / 100 : 255;
    backend_->SetChannelVolume(channel, MixerVolume(Volume));
    backend_->SetChannelPanning(channel, left, right);
    channel_ = backend_->PlayChannel(channel, *clip_, looping) ? channel : -1;
}

void Sound::Stop() {
    if (IsPlaying()) {
        backend_->HaltChannel(channel_);
    }
}

bool Sound::IsPlaying() const {
    // The channel may have gone on to another sound since.
    return channel_ >= 0 && backend_->ChannelPlaying(channel_, *clip_);
}

}  // namespace platform
