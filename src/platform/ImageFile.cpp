/*
 * Reads PNG and JPEG files, from disk or memory, into pictures through SDL_image, and writes
 * pictures back as PNG or JPEG bytes or files. Bytes are first checked by PictureFileCheck, then
 * decoded, and the decoded size must match the checked one; each refusal logs one line naming the
 * source. Pixels become 24-bit colours with an optional mask equal to 255 minus alpha. Saving goes
 * through a writable SDL stream over a std::string, so the encoded bytes are complete in memory
 * before any file is opened.
 */
#include "platform/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/DebugLog.h"
#include "platform/PictureFileCheck.h"

namespace platform {

namespace {

// SDL_image loads its codecs on first use; we ask for both once.
void initImageCodecs() {
    // Both decode and saveToBytes call this before touching a codec; IMG_Init runs once per
    // process.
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
    // Byte offset of the next read or write; a seek may leave it past the end of the string.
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
    // With 10 bytes, a seek of 4 from the end puts the position at 14, and a later write fills
    // bytes 10 to 13 with zeros.
    s->position = size_t(to);
    return to;
}

size_t SDLCALL streamRead(SDL_RWops* rw, void* ptr, size_t size, size_t count) {
    MemoryStream* s = streamOf(rw);
    if (size == 0 || s->position >= s->bytes->size()) return 0;
    // Only whole items are read: with 10 bytes left and items of 4, two items (8 bytes) come back
    // and 2 bytes stay unread.
    size_t available = (s->bytes->size() - s->position) / size;
    size_t n = std::min(count, available);
    std::memcpy(ptr, s->bytes->data() + s->position, n * size);
    s->position += n * size;
    return n;
}

size_t SDLCALL streamWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t count) {
    MemoryStream* s = streamOf(rw);
    if (size == 0 || count == 0) return 0;
    // A byte count that would overflow size_t writes nothing and reports zero items.
    if (count > SIZE_MAX / size) return 0;
    size_t total = size * count;
    // The string grows only when the write reaches past its end; earlier bytes are overwritten in
    // place.
    if (s->bytes->size() < s->position + total) s->bytes->resize(s->position + total);
    std::memcpy(s->bytes->data() + s->position, ptr, total);
    s->position += total;
    return count;
}

int SDLCALL streamClose(SDL_RWops* rw) {
    // Frees only the SDL_RWops; the string and the MemoryStream belong to the caller.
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
    // Each callback reaches the stream through data1, so the MemoryStream must outlive the
    // SDL_RWops.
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
        // Every palette entry counts, used by a pixel or not.
        for (int i = 0; i < format->palette->ncolors; i++) {
            if (format->palette->colors[i].a != 255) return true;
        }
    }
    return false;
}

// Turns a picture file's bytes into a picture once their structure passed
// the checks; a picture refused, here or by the decoder, gives one line in
// the debug log that names it (`name`) and says why.
PicturePtr decode(std::string_view bytes, bool ignoreMask, const std::string& name) {
    const auto refuse = [&name](const std::string& why) -> PicturePtr {
        DebugLog::Write("Picture " + name + " not read: " + why);
        return nullptr;
    };
    const PictureFileCheck check = PictureFileCheck::Of(bytes);
    if (!check.Passed()) {
        return refuse(check.problem);
    }
    initImageCodecs();
    const bool png = check.kind == PictureFileCheck::Kind::Png;
    // Only the checked length goes to the decoder; freesrc 1 makes SDL_image close the memory
    // stream, and the type comes from the check's kind.
    SurfaceHolder loaded(IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), int(check.length)), 1,
                                          png ? "PNG" : "JPG"));
    if (!loaded.surface) {
        return refuse(std::string("the decoder says ") + IMG_GetError());
    }
    // A decoder giving other dimensions than the checked header is refused.
    if (loaded.surface->w != int(check.width) || loaded.surface->h != int(check.height)) {
        return refuse("it decodes to another size than it declares");
    }
    // ignoreMask drops any transparency; otherwise a mask is made only when hasAlpha finds some.
    // Palette pictures always take the converting path below.
    bool withMask = !ignoreMask && hasAlpha(loaded.surface);
    if (!withMask && !loaded.surface->format->palette) {
        // An opaque picture goes from the decoder's pixels straight into the
        // picture's, without a surface of its own between.
        auto pic = TryNewPicture(loaded.surface->w, loaded.surface->h);
        if (!pic) {
            return refuse("no memory for it");
        }
        uint32_t* colour = pic->Pixels();
        // Converts straight into the picture's rows, pitch width * 4, then clears RGB888's unused
        // top byte. If the conversion fails, this picture is dropped and the surface path below is
        // tried.
        if (SDL_ConvertPixels(loaded.surface->w, loaded.surface->h, loaded.surface->format->format,
                              loaded.surface->pixels, loaded.surface->pitch,
                              SDL_PIXELFORMAT_RGB888, colour, pic->Width() * 4) == 0) {
            const size_t count = size_t(pic->Width()) * size_t(pic->Height());
            for (size_t at = 0; at < count; ++at) {
                colour[at] &= 0xFFFFFFu;
            }
            return pic;
        }
    }

    // ARGB8888 gives one layout for every source format, palettes and colour keys included, with
    // alpha in the top byte.
    SurfaceHolder argb(SDL_ConvertSurfaceFormat(loaded.surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb.surface) return refuse("no memory to convert it");
    SDL_Surface* s = argb.surface;
    if (SDL_LockSurface(s) != 0) return refuse("no memory to convert it");

    auto pic = TryNewPicture(s->w, s->h);
    if (!pic) {
        SDL_UnlockSurface(s);
        return refuse("no memory for it");
    }
    if (withMask) pic->EnsureMask();
    uint32_t* colour = pic->Pixels();
    uint8_t* mask = pic->MaskPixels();
    for (int y = 0; y < s->h; y++) {
        // Source rows step by the surface pitch, which may exceed width * 4, while the picture is
        // packed tightly.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            size_t(y) * size_t(s->pitch));
        for (int x = 0; x < s->w; x++) {
            size_t at = size_t(y) * size_t(s->w) + size_t(x);
            colour[at] = row[x] & 0xFFFFFFu;
            // An opaque pixel (alpha 255) gets mask 0, a fully clear one 255; the mask is written
            // only when MaskPixels gave a pointer.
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
            // The inverse of decode: mask 0 becomes alpha 255; without alpha the top byte is 255.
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
    // Every failure returns an empty string, which writeFile refuses.
    if (!surface.surface) return {};
    std::string bytes;
    // Both the string and the stream are locals here, so the SDL_RWops pointing at them must be
    // closed before this returns.
    MemoryStream stream{&bytes, 0};
    SDL_RWops* rw = openMemoryStream(stream);
    if (!rw) return {};
    // The saver closes (and so frees) the stream itself.
    if (save(surface.surface, rw) != 0) return {};
    return bytes;
}

bool writeFile(const std::string& bytes, const std::string& path) {
    // An empty encoding returns before the file is opened, so a failed save leaves an existing
    // file untouched.
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    // Checked after close, so a failed flush also counts.
    return bool(out);
}

}  // namespace

PicturePtr ImageFile::Read(const std::string& path, bool ignoreMask) {
    std::error_code error;
    // An empty path, a folder or an unreadable status returns nothing without a log line.
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return nullptr;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return nullptr;
    // The size limit is checked before any memory is taken for the bytes.
    if (size > kMostPictureFileBytes) {
        DebugLog::Write("Picture " + path + " not read: it has " + std::to_string(size) +
                        " bytes, more than " + std::to_string(kMostPictureFileBytes));
        return nullptr;
    }
    std::string bytes(size_t(size), '\0');
    std::ifstream in(path, std::ios::binary);
    if (!in.read(bytes.data(), std::streamsize(bytes.size()))) {
        DebugLog::Write("Picture " + path + " not read: it cannot be read whole");
        return nullptr;
    }
    return decode(bytes, ignoreMask, path);
}

PicturePtr ImageFile::ReadBytes(const std::string& bytes, bool ignoreMask) {
    return decode(bytes, ignoreMask, "from memory");
}

std::string ImageFile::PngBytes(const Picture& pic) {
    // PNG keeps transparency only for a picture with a mask.
    return saveToBytes(pic, pic.HasMask(),
                       [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 1); });
}

bool ImageFile::WritePng(const Picture& pic, const std::string& path) {
    return writeFile(PngBytes(pic), path);
}

std::string ImageFile::JpegBytes(const Picture& pic, int quality) {
    // Quality outside 0..100 is clamped, so 150 becomes 100; JPEG is always saved without alpha.
    quality = std::clamp(quality, 0, 100);
    return saveToBytes(pic, false, [quality](SDL_Surface* s, SDL_RWops* rw) {
        return IMG_SaveJPG_RW(s, rw, 1, quality);
    });
}

bool ImageFile::WriteJpeg(const Picture& pic, const std::string& path, int quality) {
    return writeFile(JpegBytes(pic, quality), path);
}

}  // namespace platform
