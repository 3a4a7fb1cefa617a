#include "platform/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/DebugLog.h"

namespace platform {

namespace {

// SDL_image loads its codecs on first use; we ask for both once.
void initImageCodecs() {
    static bool done = false;
    if (!done) {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        done = true;
    }
}

// Frees a surface when it goes out of scope.
struct SurfaceHolder {
    SDL_Surface* surface = nullptr;
    explicit SurfaceHolder(SDL_Surface* s) : surface(s) {}
    SurfaceHolder(const SurfaceHolder&) = delete;
    SurfaceHolder& operator=(const SurfaceHolder&) = delete;
    ~SurfaceHolder() {
        if (surface) SDL_FreeSurface(surface);
    }
};

// An SDL stream that writes into a std::string, for saving into memory.
struct MemoryStream {
    std::string* bytes;
    size_t position;
};

MemoryStream* streamOf(SDL_RWops* rw) {
    return static_cast<MemoryStream*>(rw->hidden.unknown.data1);
}

Sint64 SDLCALL streamSize(SDL_RWops* rw) {
    return Sint64(streamOf(rw)->bytes->size());
}

Sint64 SDLCALL streamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    MemoryStream* s = streamOf(rw);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR)
        base = Sint64(s->position);
    else if (whence == RW_SEEK_END)
        base = Sint64(s->bytes->size());
    else if (whence != RW_SEEK_SET)
        return SDL_SetError("bad seek");
    Sint64 to = base + offset;
    if (to < 0) return SDL_SetError("seek before start");
    s->position = size_t(to);
    return to;
}

size_t SDLCALL streamRead(SDL_RWops* rw, void* ptr, size_t size, size_t count) {
    MemoryStream* s = streamOf(rw);
    if (size == 0 || s->position >= s->bytes->size()) return 0;
    size_t available = (s->bytes->size() - s->position) / size;
    size_t n = std::min(count, available);
    std::memcpy(ptr, s->bytes->data() + s->position, n * size);
    s->position += n * size;
    return n;
}

size_t SDLCALL streamWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t count) {
    MemoryStream* s = streamOf(rw);
    if (size == 0 || count == 0) return 0;
    if (count > SIZE_MAX / size) return 0;
    size_t total = size * count;
    if (s->bytes->size() < s->position + total) s->bytes->resize(s->position + total);
    std::memcpy(s->bytes->data() + s->position, ptr, total);
    s->position += total;
    return count;
}

int SDLCALL streamClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// A writable stream over `bytes`; the stream does not own the string or
// the MemoryStream, and SDL_RWclose frees it.
SDL_RWops* openMemoryStream(MemoryStream& stream) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->size = streamSize;
    rw->seek = streamSeek;
    rw->read = streamRead;
    rw->write = streamWrite;
    rw->close = streamClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &stream;
    rw->hidden.unknown.data2 = nullptr;
    return rw;
}

// Whether the loaded surface carries any transparency: an alpha channel, a
// colour key or a palette with see-through entries.
bool hasAlpha(SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    if (SDL_ISPIXELFORMAT_ALPHA(format->format)) return true;
    if (SDL_HasColorKey(surface)) return true;
    if (format->palette) {
        for (int i = 0; i < format->palette->ncolors; i++) {
            if (format->palette->colors[i].a != 255) return true;
        }
    }
    return false;
}

// The largest picture we decode: 8192 pixels on a side, 64 million in all.
// Its header is read first, so that a file of a few bytes that declares a
// huge picture cannot make us take gigabytes for it.
constexpr uint32_t kMostPixelsOnASide = 8192;
constexpr uint64_t kMostPixels = 64'000'000;

// What a picture's header says, read before anything is decoded.
struct Header {
    const char* type = nullptr;  // SDL_image's name of the format; nullptr: no PNG, no JPEG
    uint32_t width = 0;
    uint32_t height = 0;
};

// The next `count` bytes as a big-endian number; false at the end.
bool readBigEndian(SDL_RWops* rw, int count, uint32_t& value) {
    uint8_t bytes[4];
    if (count > 4 || SDL_RWread(rw, bytes, 1, size_t(count)) != size_t(count)) return false;
    value = 0;
    for (int i = 0; i < count; i++)
        value = (value << 8) | bytes[i];
    return true;
}

// A PNG's size from its first chunk, which must be the header chunk.
Header pngHeader(SDL_RWops* rw) {
    uint32_t length = 0, type = 0;
    Header header;
    if (readBigEndian(rw, 4, length) && readBigEndian(rw, 4, type) && type == 0x49484452u &&
        readBigEndian(rw, 4, header.width) && readBigEndian(rw, 4, header.height)) {
        header.type = "PNG";
    }
    return header;
}

// A JPEG's size from its frame header (SOF0 to SOF15), walking the segments
// before it.
Header jpegHeader(SDL_RWops* rw) {
    Header header;
    for (;;) {
        uint32_t byte = 0;
        if (!readBigEndian(rw, 1, byte)) return header;
        if (byte != 0xFF) continue;
        uint32_t marker = 0xFF;
        while (marker == 0xFF) {
            if (!readBigEndian(rw, 1, marker)) return header;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no segment
        if (marker == 0xD9 || marker == 0xDA) return header;  // image data before a frame
        uint32_t length = 0;
        if (!readBigEndian(rw, 2, length) || length < 2) return header;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            uint32_t precision = 0;
            if (readBigEndian(rw, 1, precision) && readBigEndian(rw, 2, header.height) &&
                readBigEndian(rw, 2, header.width)) {
                header.type = "JPG";
            }
            return header;
        }
        if (SDL_RWseek(rw, Sint64(length) - 2, RW_SEEK_CUR) < 0) return header;
    }
}

// The format and size the stream's header declares; the stream is put back
// where it was.
Header readHeader(SDL_RWops* rw) {
    const Sint64 start = SDL_RWtell(rw);
    uint8_t signature[8];
    Header header;
    if (SDL_RWread(rw, signature, 1, 8) == 8) {
        if (std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8) == 0) {
            header = pngHeader(rw);
        } else if (signature[0] == 0xFF && signature[1] == 0xD8) {
            SDL_RWseek(rw, start + 2, RW_SEEK_SET);
            header = jpegHeader(rw);
        }
    }
    SDL_RWseek(rw, start, RW_SEEK_SET);
    return header;
}

// Turns a stream into a picture; takes ownership of the stream. `name` says
// in the debug log which picture was too large.
PicturePtr load(SDL_RWops* rw, bool ignoreMask, const std::string& name) {
    if (!rw) return nullptr;
    const Header header = readHeader(rw);
    if (header.type == nullptr || header.width < 1 || header.height < 1) {
        SDL_RWclose(rw);
        return nullptr;
    }
    if (header.width > kMostPixelsOnASide || header.height > kMostPixelsOnASide ||
        uint64_t(header.width) * header.height > kMostPixels) {
        SDL_RWclose(rw);
        DebugLog::Write("Picture " + name + " not read: it declares " +
                        std::to_string(header.width) + " x " + std::to_string(header.height) +
                        " pixels, more than " + std::to_string(kMostPixelsOnASide) +
                        " on a side or " + std::to_string(kMostPixels) + " in all");
        return nullptr;
    }
    initImageCodecs();
    SurfaceHolder loaded(IMG_LoadTyped_RW(rw, 1, header.type));
    if (!loaded.surface || loaded.surface->w < 1 || loaded.surface->h < 1) return nullptr;
    bool withMask = !ignoreMask && hasAlpha(loaded.surface);

    SurfaceHolder argb(SDL_ConvertSurfaceFormat(loaded.surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb.surface) return nullptr;
    SDL_Surface* s = argb.surface;
    if (SDL_LockSurface(s) != 0) return nullptr;

    auto pic = NewPicture(s->w, s->h);
    if (withMask) pic->EnsureMask();
    uint32_t* colour = pic->Pixels();
    uint8_t* mask = pic->MaskPixels();
    for (int y = 0; y < s->h; y++) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            size_t(y) * size_t(s->pitch));
        for (int x = 0; x < s->w; x++) {
            size_t at = size_t(y) * size_t(s->w) + size_t(x);
            colour[at] = row[x] & 0xFFFFFFu;
            if (mask) mask[at] = uint8_t(255 - (row[x] >> 24));
        }
    }
    SDL_UnlockSurface(s);
    return pic;
}

// A surface holding the picture: XRGB when there is no mask (an opaque
// picture), ARGB with alpha = 255 - mask when there is one.
SDL_Surface* surfaceOf(const Picture& pic, bool withAlpha) {
    Uint32 format = withAlpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pic.Width(), pic.Height(), 32, format);
    if (!s) return nullptr;
    const uint32_t* colour = pic.Pixels();
    const uint8_t* mask = withAlpha ? pic.MaskPixels() : nullptr;
    for (int y = 0; y < pic.Height(); y++) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                                size_t(y) * size_t(s->pitch));
        for (int x = 0; x < pic.Width(); x++) {
            size_t at = size_t(y) * size_t(pic.Width()) + size_t(x);
            uint32_t alpha = mask ? uint32_t(255 - mask[at]) : 255u;
            row[x] = (alpha << 24) | (colour[at] & 0xFFFFFFu);
        }
    }
    return s;
}

// Runs one of SDL_image's savers into memory.
template <typename Save>
std::string saveToBytes(const Picture& pic, bool withAlpha, Save save) {
    initImageCodecs();
    SurfaceHolder surface(surfaceOf(pic, withAlpha));
    if (!surface.surface) return {};
    std::string bytes;
    MemoryStream stream{&bytes, 0};
    SDL_RWops* rw = openMemoryStream(stream);
    if (!rw) return {};
    // The saver closes (and so frees) the stream itself.
    if (save(surface.surface, rw) != 0) return {};
    return bytes;
}

bool writeFile(const std::string& bytes, const std::string& path) {
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    return bool(out);
}

}  // namespace

PicturePtr ImageFile::Read(const std::string& path, bool ignoreMask) {
    if (path.empty()) return nullptr;
    return load(SDL_RWFromFile(path.c_str(), "rb"), ignoreMask, path);
}

PicturePtr ImageFile::ReadBytes(const std::string& bytes, bool ignoreMask) {
    if (bytes.empty() || bytes.size() > size_t(INT_MAX)) return nullptr;
    return load(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), ignoreMask, "from memory");
}

std::string ImageFile::PngBytes(const Picture& pic) {
    return saveToBytes(pic, pic.HasMask(),
                       [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 1); });
}

bool ImageFile::WritePng(const Picture& pic, const std::string& path) {
    return writeFile(PngBytes(pic), path);
}

std::string ImageFile::JpegBytes(const Picture& pic, int quality) {
    quality = std::clamp(quality, 0, 100);
    return saveToBytes(pic, false, [quality](SDL_Surface* s, SDL_RWops* rw) {
        return IMG_SaveJPG_RW(s, rw, 1, quality);
    });
}

bool ImageFile::WriteJpeg(const Picture& pic, const std::string& path, int quality) {
    return writeFile(JpegBytes(pic, quality), path);
}

}  // namespace platform
