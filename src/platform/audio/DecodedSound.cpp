// Decoding a whole file through SDL2_mixer.
#include "platform/audio/DecodedSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <memory>

#include "platform/audio/Mp3Wave.h"
#include "platform/audio/SoundFileCheck.h"
#include "platform/audio/SoundModule.h"

namespace platform {

namespace {

std::optional<DecodedSound> failure(std::string* error, const std::string& what) {
    if (error) {
        *error = what;
    }
    return std::nullopt;
}

// The file decoded whole by the mixer, read as the game reads it: a WAV as
// it is, an MP3 through our own decoder. Nothing, with the reason in
// `error`, when that fails.
Mix_Chunk* LoadWhole(const FolderItem& file, std::string* error) {
    std::string whyNot;
    const std::optional<std::string> read = sound_module::Program().readFile(
        file.Path(), int64_t(kMostSoundFileBytes), FolderItem::OnEnding::ReadOn, &whyNot);
    if (!read) {
        failure(error, whyNot);
        return nullptr;
    }
    const auto bytes = std::make_shared<const std::string>(*read);
    SDL_RWops* stream = SoundFileCheck::Of(*bytes).kind == SoundFileCheck::Kind::Mp3
                            ? OpenMp3AsWave(bytes, file.Path(), error)
                            : SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
    if (stream == nullptr) {
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 1);
    if (chunk == nullptr) {
        failure(error, Mix_GetError());
    }
    return chunk;
}

}  // namespace

std::optional<DecodedSound> DecodedSound::Read(const FolderItem& file, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return failure(error, SDL_GetError());
    }
    // The mixer converts what it loads to the device's format. The device is
    // opened as the game's mixer opens it, so that an open mixer is shared,
    // not reopened.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        const std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return failure(error, reason);
    }
    std::optional<DecodedSound> decoded;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_S16SYS) {
        failure(error, "the mixer does not play 16-bit samples");
    } else if (Mix_Chunk* chunk = LoadWhole(file, error)) {
        decoded = DecodedSound{rate, channels, std::vector<int16_t>(chunk->alen / sizeof(int16_t))};
        std::memcpy(decoded->samples.data(), chunk->abuf,
                    decoded->samples.size() * sizeof(int16_t));
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return decoded;
}

}  // namespace platform
