#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Backends.h"
#include "platform/audio/AudioDevice.h"
#include "platform/system/FolderItem.h"

// Sound files made by the tests themselves, in a folder of their own that
// goes when the test ends.
class AudioScratchFolder {
public:
    AudioScratchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/sortomatica-audio-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            folder_ = platform::FolderItem(pattern);
        }
    }
    ~AudioScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_.Path(), ignored);
    }
    AudioScratchFolder(const AudioScratchFolder&) = delete;
    AudioScratchFolder& operator=(const AudioScratchFolder&) = delete;

    const std::string& Path() const { return folder_.Path(); }
    platform::FolderItem File(const std::string& name) const { return folder_.Child(name); }

    // A mono 16-bit WAV of a soft tone, `milliseconds` long.
    platform::FolderItem Wav(const std::string& name, int milliseconds) const {
        constexpr int kRate = 22050;
        const uint32_t samples = static_cast<uint32_t>(kRate) * milliseconds / 1000;
        std::string bytes;
        auto put = [&bytes](uint32_t value, int size) {
            for (int i = 0; i < size; ++i) {
                bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
            }
        };
        bytes += "RIFF";
        put(36 + samples * 2, 4);
        bytes += "WAVEfmt ";
        put(16, 4);
        put(1, 2);  // PCM
        put(1, 2);  // mono
        put(kRate, 4);
        put(kRate * 2, 4);
        put(2, 2);
        put(16, 2);
        bytes += "data";
        put(samples * 2, 4);
        for (uint32_t i = 0; i < samples; ++i) {
            const auto sample = static_cast<int16_t>(2000 * std::sin(i * 0.06));
            put(static_cast<uint16_t>(sample), 2);
        }
        return Bytes(name, bytes);
    }

    platform::FolderItem Bytes(const std::string& name, const std::string& bytes) const {
        const platform::FolderItem file = File(name);
        file.SaveAtomically(bytes);
        return file;
    }

private:
    platform::FolderItem folder_;
};

// The test back ends with the given mixer in place.
inline platform::BackendChoice TestBackendsWith(std::shared_ptr<platform::AudioBackend> mixer) {
    platform::BackendChoice choice = platform::BackendChoice::Test();
    choice.audio = std::move(mixer);
    return choice;
}

// Opens the audio device with the given SDL driver for the life of a test,
// on the test back ends (the device is opened anew on entry and on exit).
// Nothing opened on the device may outlive it.
class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            old_ = old;
        }
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        backends_.emplace();
    }
    ~ScopedAudioDriver() {
        backends_.reset();
        if (old_) {
            ::setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        } else {
            ::unsetenv("SDL_AUDIODRIVER");
        }
    }
    ScopedAudioDriver(const ScopedAudioDriver&) = delete;
    ScopedAudioDriver& operator=(const ScopedAudioDriver&) = delete;

private:
    std::optional<std::string> old_;
    std::optional<platform::BackendGuard> backends_;
};
