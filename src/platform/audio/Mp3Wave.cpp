// MP3 songs decoded by our own libmpg123 handle behind a WAV file's face.
#include "platform/audio/Mp3Wave.h"

#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/audio/SoundModule.h"

namespace platform {

namespace {

constexpr int64_t kHeaderBytes = 44;
// The samples a WAV file's sizes can count, with room to spare.
constexpr int64_t kMostDataBytes = int64_t(1) << 31;

// Lines of the decoder noted on the mixer's own thread, which must not
// write to the debug log itself; the main thread takes them (see
// TakeMp3Notes).
std::mutex gNotesLock;
std::vector<std::string> gNotes;

void NoteLater(std::string line) {
    const std::lock_guard<std::mutex> hold(gNotesLock);
    if (gNotes.size() < 100) {
        gNotes.push_back(std::move(line));
    }
}

void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += char((value >> (8 * i)) & 0xFF);
    }
}

// The header of a WAV file of plain 16-bit samples.
std::string WaveHeader(long rate, int channels, int64_t dataBytes) {
    std::string header = "RIFF";
    Put(header, uint32_t(36 + dataBytes), 4);
    header += "WAVEfmt ";
    Put(header, 16, 4);
    Put(header, 1, 2);
    Put(header, uint32_t(channels), 2);
    Put(header, uint32_t(rate), 4);
    Put(header, uint32_t(rate * channels * 2), 4);
    Put(header, uint32_t(channels * 2), 2);
    Put(header, 16, 2);
    header += "data";
    Put(header, uint32_t(dataBytes), 4);
    return header;
}

// One song: its bytes, the decoder reading them, and where the mixer reads.
struct Mp3Wave {
    std::shared_ptr<const std::string> bytes;
    std::string name;
    mpg123_handle* decoder = nullptr;
    // Where the decoder reads in the bytes.
    size_t readAt = 0;
    std::string header;
    int64_t dataBytes = 0;
    int frameBytes = 0;
    // Where the mixer reads in the WAV file.
    int64_t position = 0;
    // The byte of the samples the decoder gives next.
    int64_t decodedAt = 0;
    bool ended = false;
    bool complained = false;

    ~Mp3Wave() {
        if (decoder != nullptr) {
            mpg123_delete(decoder);
        }
    }

    // Says once what stopped the decoder; the rest of the song is silence.
    void Stopped(const char* why) {
        ended = true;
        if (!complained) {
            complained = true;
            NoteLater("Song " + name + ": " + why);
        }
    }

    // Puts the decoder where the mixer reads.
    void SeekTo(int64_t dataAt) {
        const int64_t sample = dataAt / frameBytes;
        const off_t at = mpg123_seek(decoder, off_t(sample), SEEK_SET);
        ended = false;
        if (at < 0) {
            decodedAt = dataAt;
            Stopped(mpg123_strerror(decoder));
            return;
        }
        decodedAt = int64_t(at) * frameBytes;
        std::vector<unsigned char> skipped;
        if (decodedAt < dataAt) {
            skipped.resize(size_t(dataAt - decodedAt));
            Decode(skipped.data(), skipped.size());
        }
        decodedAt = dataAt;
    }

    // Decodes up to `count` bytes of samples; fewer once the decoder is done
    // or failed, which ends the song there, however long its header said
    // it was.
    size_t Decode(unsigned char* out, size_t count) {
        const size_t wanted = count;
        int idle = 0;
        while (count > 0 && !ended) {
            size_t done = 0;
            const int result = mpg123_read(decoder, out, count, &done);
            out += done;
            count -= done;
            decodedAt += int64_t(done);
            if (result == MPG123_DONE) {
                ended = true;
            } else if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
                Stopped(mpg123_strerror(decoder));
            } else if (done == 0 && ++idle > 2) {
                ended = true;
            }
        }
        return wanted - count;
    }

    size_t Read(unsigned char* out, size_t count) {
        const int64_t total = kHeaderBytes + dataBytes;
        count = size_t(std::clamp<int64_t>(total - position, 0, int64_t(count)));
        size_t given = 0;
        if (position < kHeaderBytes && count > 0) {
            const size_t n = std::min(count, size_t(kHeaderBytes - position));
            std::memcpy(out, header.data() + position, n);
            given += n;
            position += int64_t(n);
        }
        if (given < count) {
            const int64_t dataAt = position - kHeaderBytes;
            if (dataAt != decodedAt) {
                SeekTo(dataAt);
            }
            const size_t made = Decode(out + given, count - given);
            position += int64_t(made);
            given += made;
        }
        return given;
    }
};

Mp3Wave* WaveOf(SDL_RWops* rw) {
    return static_cast<Mp3Wave*>(rw->hidden.unknown.data1);
}

Sint64 SDLCALL WaveSize(SDL_RWops* rw) {
    return kHeaderBytes + WaveOf(rw)->dataBytes;
}

Sint64 SDLCALL WaveSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    Mp3Wave* wave = WaveOf(rw);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) {
        base = wave->position;
    } else if (whence == RW_SEEK_END) {
        base = kHeaderBytes + wave->dataBytes;
    } else if (whence != RW_SEEK_SET) {
        return SDL_SetError("bad seek");
    }
    if (base + offset < 0) {
        return SDL_SetError("seek before the start");
    }
    wave->position = base + offset;
    return wave->position;
}

size_t SDLCALL WaveRead(SDL_RWops* rw, void* out, size_t size, size_t count) {
    if (size == 0 || count > SIZE_MAX / size) {
        return 0;
    }
    return WaveOf(rw)->Read(static_cast<unsigned char*>(out), size * count) / size;
}

size_t SDLCALL WaveWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("a song is read only");
    return 0;
}

int SDLCALL WaveClose(SDL_RWops* rw) {
    delete WaveOf(rw);
    SDL_FreeRW(rw);
    return 0;
}

// The decoder reads the song's bytes in memory.
mpg123_ssize_t ReadBytes(void* handle, void* out, size_t count) {
    auto* wave = static_cast<Mp3Wave*>(handle);
    const std::string& bytes = *wave->bytes;
    const size_t n = std::min(count, bytes.size() - std::min(wave->readAt, bytes.size()));
    std::memcpy(out, bytes.data() + wave->readAt, n);
    wave->readAt += n;
    return mpg123_ssize_t(n);
}

off_t SeekBytes(void* handle, off_t offset, int whence) {
    auto* wave = static_cast<Mp3Wave*>(handle);
    const off_t size = off_t(wave->bytes->size());
    const off_t base = whence == SEEK_CUR ? off_t(wave->readAt) : whence == SEEK_END ? size : 0;
    const off_t to = base + offset;
    if (to < 0 || to > size) {
        return -1;
    }
    wave->readAt = size_t(to);
    return to;
}

// Opens the decoder on the bytes: its format fixed to 16-bit samples at the
// song's own rate, its length found. "" when it is ready, else why not.
std::string OpenDecoder(Mp3Wave& wave) {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
    int error = MPG123_OK;
    wave.decoder = mpg123_new(nullptr, &error);
    if (wave.decoder == nullptr) {
        return mpg123_plain_strerror(error);
    }
    mpg123_handle* decoder = wave.decoder;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0) != MPG123_OK ||
        mpg123_replace_reader_handle(decoder, ReadBytes, SeekBytes, nullptr) != MPG123_OK ||
        mpg123_open_handle(decoder, &wave) != MPG123_OK ||
        mpg123_getformat(decoder, &rate, &channels, &encoding) != MPG123_OK ||
        mpg123_format_none(decoder) != MPG123_OK ||
        mpg123_format(decoder, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_scan(decoder) != MPG123_OK) {
        return mpg123_strerror(decoder);
    }
    const off_t samples = mpg123_length(decoder);
    if (samples <= 0) {
        return "it holds no samples";
    }
    wave.frameBytes = channels * 2;
    if (int64_t(samples) > kMostDataBytes / wave.frameBytes) {
        return "it plays longer than a song may";
    }
    if (mpg123_seek(decoder, 0, SEEK_SET) < 0) {
        return mpg123_strerror(decoder);
    }
    wave.dataBytes = int64_t(samples) * wave.frameBytes;
    wave.header = WaveHeader(rate, channels, wave.dataBytes);
    return "";
}

}  // namespace

SDL_RWops* OpenMp3AsWave(std::shared_ptr<const std::string> bytes, const std::string& name,
                         std::string* error) {
    auto wave = std::make_unique<Mp3Wave>();
    wave->bytes = std::move(bytes);
    wave->name = name;
    const std::string problem = OpenDecoder(*wave);
    if (!problem.empty()) {
        if (error != nullptr) {
            *error = "the MP3 decoder says " + problem;
        }
        return nullptr;
    }
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        if (error != nullptr) {
            *error = "no memory";
        }
        return nullptr;
    }
    rw->size = WaveSize;
    rw->seek = WaveSeek;
    rw->read = WaveRead;
    rw->write = WaveWrite;
    rw->close = WaveClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = wave.release();
    rw->hidden.unknown.data2 = nullptr;
    return rw;
}

void TakeMp3Notes() {
    std::vector<std::string> notes;
    {
        const std::lock_guard<std::mutex> hold(gNotesLock);
        notes.swap(gNotes);
    }
    for (const std::string& note : notes) {
        sound_module::Program().noteLog(note);
    }
}

}  // namespace platform
