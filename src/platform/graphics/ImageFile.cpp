#include "platform/graphics/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <jpeglib.h>
#include <spng.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/PictureFileCheck.h"
#include "platform/system/DebugLog.h"
#include "platform/system/FolderItem.h"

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

// The most a decoder may keep of a picture besides its pixels: the JPEG
// decoder's tables and coefficients of a progressive 4096 x 4096 picture fit.
constexpr size_t kMostDecoderBytes = size_t(256) << 20;

// Why a picture was refused, for the one debug-log line that names it.
struct Refusal {
    std::string why;
};

// A picture of w x h with a mask when asked for; nullptr when there is no
// memory for it.
PicturePtr NewDecoded(uint32_t width, uint32_t height, bool withMask, Refusal& refusal) {
    PicturePtr pic = TryNewPicture(int(width), int(height));
    if (!pic) {
        refusal.why = "no memory for it";
        return nullptr;
    }
    if (withMask) {
        pic->EnsureMask();
    }
    return pic;
}

// The PNG decoder reads the chunks the check kept, one after the other,
// behind the signature: what else the file holds never reaches it.
struct PngChunkStream {
    const std::vector<std::string_view>* chunks;
    size_t chunk = 0;
    size_t at = 0;
    bool signatureRead = false;
};

int ReadPngChunks(spng_ctx*, void* user, void* destination, size_t length) {
    auto* stream = static_cast<PngChunkStream*>(user);
    auto* out = static_cast<char*>(destination);
    while (length > 0) {
        std::string_view from;
        if (!stream->signatureRead) {
            from = std::string_view("\x89PNG\r\n\x1a\n", 8).substr(stream->at);
        } else if (stream->chunk < stream->chunks->size()) {
            from = (*stream->chunks)[stream->chunk].substr(stream->at);
        } else {
            return SPNG_IO_EOF;
        }
        const size_t n = std::min(length, from.size());
        std::memcpy(out, from.data(), n);
        out += n;
        length -= n;
        stream->at += n;
        if (n == from.size()) {
            stream->at = 0;
            if (stream->signatureRead) {
                ++stream->chunk;
            }
            stream->signatureRead = true;
        }
    }
    return 0;
}

// Frees the PNG decoder when it goes out of scope. The check has proved the
// CRC of every chunk the decoder gets, so the decoder proves none again, nor
// sums the unpacked picture for the compressed stream's own checksum (which
// it never compares: it stops reading at the last row): work on the way to
// the first picture that nothing reads (docs/performance.md has what it cost).
struct PngDecoder {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_IGNORE_ADLER32);
    PngDecoder() {
        if (ctx != nullptr) {
            spng_set_crc_action(ctx, SPNG_CRC_USE, SPNG_CRC_USE);
        }
    }
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;
    ~PngDecoder() { spng_ctx_free(ctx); }
};

// A PNG through libspng, which bounds itself and prints nothing: it gets
// the chunks the check kept, and a picture no larger than the check let
// through. The decoder writes its RGBA pixels straight into the picture's
// colour plane (four bytes a pixel, as the plane has), and each is turned
// into the picture's colour where it stands, its alpha, or its transparency
// chunk, into the mask: no buffer of the whole picture besides the picture.
PicturePtr DecodePng(const PictureFileCheck& check, bool ignoreMask, Refusal& refusal) {
    PngDecoder decoder;
    if (decoder.ctx == nullptr) {
        refusal.why = "no memory to decode it";
        return nullptr;
    }
    PngChunkStream stream{&check.pngChunks};
    const auto failed = [&refusal](int error) {
        refusal.why = std::string("the decoder says ") + spng_strerror(error);
        return nullptr;
    };
    spng_set_image_limits(decoder.ctx, kMostPicturePixelsOnASide, kMostPicturePixelsOnASide);
    spng_set_chunk_limits(decoder.ctx, kMostPictureFileBytes, kMostDecoderBytes);
    if (int error = spng_set_png_stream(decoder.ctx, ReadPngChunks, &stream)) {
        return failed(error);
    }
    struct spng_ihdr header {};
    if (int error = spng_get_ihdr(decoder.ctx, &header)) {
        return failed(error);
    }
    if (header.width != check.width || header.height != check.height) {
        refusal.why = "it decodes to another size than it declares";
        return nullptr;
    }
    size_t size = 0;
    if (int error = spng_decoded_image_size(decoder.ctx, SPNG_FMT_RGBA8, &size)) {
        return failed(error);
    }
    const size_t pixels = size_t(header.width) * header.height;
    if (size != pixels * sizeof(uint32_t)) {
        refusal.why = "it decodes to another size than it declares";
        return nullptr;
    }
    // Transparency: an alpha channel, a colour that stands for none, or a
    // palette with entries that are not opaque (the chunks before the
    // pixels say so).
    bool transparent = header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
                       header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    struct spng_trns trns {};
    if (!transparent && spng_get_trns(decoder.ctx, &trns) == 0) {
        transparent = header.color_type != SPNG_COLOR_TYPE_INDEXED ||
                      std::any_of(trns.type3_alpha, trns.type3_alpha + trns.n_type3_entries,
                                  [](uint8_t alpha) { return alpha != 255; });
    }
    PicturePtr pic = NewDecoded(header.width, header.height, transparent && !ignoreMask, refusal);
    if (!pic) {
        return nullptr;
    }
    uint32_t* colour = pic->Pixels();
    if (!transparent && header.color_type == SPNG_COLOR_TYPE_TRUECOLOR && header.bit_depth == 8) {
        // An opaque picture of three bytes a pixel (a screen's background,
        // the loading cover) is decoded as it is stored, into the front of
        // the colour plane, and widened to four bytes from the back, each
        // pixel read before anything is written over it.
        if (int error = spng_decode_image(decoder.ctx, colour, pixels * 3, SPNG_FMT_RGB8, 0)) {
            return failed(error);
        }
        const auto* rgb = reinterpret_cast<const uint8_t*>(colour);
        for (size_t at = pixels; at-- > 0;) {
            const uint8_t* p = &rgb[at * 3];
            if constexpr (std::endian::native == std::endian::little) {
                // Four bytes read at once (the fourth is the next pixel's,
                // or the plane's own past the last one, and not yet
                // written over): red, green and blue turned round.
                uint32_t bytes = 0;
                std::memcpy(&bytes, p, sizeof bytes);
                colour[at] = __builtin_bswap32(bytes) >> 8;
            } else {
                colour[at] = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
            }
        }
        return pic;
    }
    if (int error =
            spng_decode_image(decoder.ctx, colour, size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) {
        return failed(error);
    }
    uint8_t* mask = pic->MaskPixels();
    const auto* rgba = reinterpret_cast<const uint8_t*>(colour);
    for (size_t at = 0; at < pixels; ++at) {
        // The pixel's four bytes are read before its colour is written over them.
        const uint8_t* p = &rgba[at * 4];
        const uint8_t alpha = p[3];
        colour[at] = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        if (mask) {
            mask[at] = uint8_t(255 - alpha);
        }
    }
    return pic;
}

// The JPEG decoder's error handling: its errors end the decoding (back to
// the set-jump point), its warnings (damaged data it decodes around) are
// counted and the first is kept, for the debug log; it prints nothing.
struct JpegErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf back{};
    std::string error;
    std::string firstWarning;
    int warnings = 0;
};

std::string JpegMessage(j_common_ptr decoder) {
    char text[JMSG_LENGTH_MAX] = {};
    decoder->err->format_message(decoder, text);
    return text;
}

[[noreturn]] void JpegFailed(j_common_ptr decoder) {
    auto* errors = reinterpret_cast<JpegErrors*>(decoder->err);
    errors->error = JpegMessage(decoder);
    std::longjmp(errors->back, 1);
}

void JpegSays(j_common_ptr decoder, int level) {
    // Level -1 is a warning; the higher levels are traces, never wanted.
    if (level >= 0) {
        return;
    }
    auto* errors = reinterpret_cast<JpegErrors*>(decoder->err);
    if (errors->warnings++ == 0) {
        errors->firstWarning = JpegMessage(decoder);
    }
}

void JpegPrintsNothing(j_common_ptr) {}

// Frees the JPEG decoder when it goes out of scope (also after an error).
struct JpegDecoder {
    jpeg_decompress_struct info{};
    bool made = false;
    JpegDecoder() = default;
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;
    ~JpegDecoder() {
        if (made) {
            jpeg_destroy_decompress(&info);
        }
    }
};

// Decodes the JPEG into the picture made for it (colour only); false, with
// the decoder's error in `errors`, when it cannot. Apart from what the
// set-jump must not see, so no C++ object with a destructor lives here.
bool DecodeJpegInto(JpegDecoder& decoder, JpegErrors& errors, std::string_view bytes,
                    const PictureFileCheck& check, PicturePtr& pic, Refusal& refusal,
                    std::vector<uint8_t>& row) {
    jpeg_decompress_struct& info = decoder.info;
    if (setjmp(errors.back) != 0) {
        return false;
    }
    jpeg_create_decompress(&info);
    decoder.made = true;
    info.mem->max_memory_to_use = long(kMostDecoderBytes);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(check.length));
    jpeg_read_header(&info, TRUE);
    // Four components are CMYK (Adobe's, stored inverted); everything else
    // comes out as RGB, at the library's accurate defaults, named here (the
    // exact inverse transform, the colour planes widened smoothly): the
    // pictures as they were drawn, where the quicker ways put edges off by
    // tens of levels.
    const bool cmyk = info.num_components == 4;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&info);
    if (info.output_width != check.width || info.output_height != check.height) {
        refusal.why = "it decodes to another size than it declares";
        return false;
    }
    pic = NewDecoded(info.output_width, info.output_height, false, refusal);
    if (!pic) {
        return false;
    }
    row.resize(size_t(info.output_width) * size_t(info.output_components));
    uint32_t* colour = pic->Pixels();
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        const size_t y = info.output_scanline;
        if (jpeg_read_scanlines(&info, rows, 1) != 1) {
            refusal.why = "the decoder stops before its last row";
            return false;
        }
        uint32_t* out = colour + y * info.output_width;
        for (size_t x = 0; x < info.output_width; ++x) {
            const uint8_t* p = &row[x * size_t(info.output_components)];
            if (cmyk) {
                const uint32_t k = p[3];
                out[x] = ((p[0] * k / 255) << 16) | ((p[1] * k / 255) << 8) | (p[2] * k / 255);
            } else {
                out[x] = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
            }
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

PicturePtr DecodeJpeg(std::string_view bytes, const PictureFileCheck& check, Refusal& refusal,
                      const std::string& name) {
    JpegDecoder decoder;
    JpegErrors errors;
    decoder.info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFailed;
    errors.manager.emit_message = JpegSays;
    errors.manager.output_message = JpegPrintsNothing;
    PicturePtr pic;
    std::vector<uint8_t> row;
    const bool decoded = DecodeJpegInto(decoder, errors, bytes, check, pic, refusal, row);
    if (errors.warnings > 0) {
        DebugLog::Note("Picture " + name + ": the JPEG decoder warns " +
                       std::to_string(errors.warnings) + " time(s), first: " + errors.firstWarning);
    }
    if (!decoded) {
        if (refusal.why.empty()) {
            refusal.why = "the decoder says " + errors.error;
        }
        return nullptr;
    }
    return pic;
}

// Turns a picture file's bytes into a picture once their structure passed
// the checks; a picture refused, here or by the decoder, gives one line in
// the debug log that names it (`name`) and says why.
PicturePtr decode(std::string_view bytes, bool ignoreMask, const std::string& name) {
    const PictureFileCheck check = PictureFileCheck::Of(bytes);
    Refusal refusal{check.problem};
    PicturePtr pic;
    if (check.Passed()) {
        pic = check.kind == PictureFileCheck::Kind::Png ? DecodePng(check, ignoreMask, refusal)
                                                        : DecodeJpeg(bytes, check, refusal, name);
    }
    if (!pic) {
        DebugLog::Write("Picture " + name + " not read: " + refusal.why);
    }
    return pic;
}

}  // namespace

namespace {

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
    if (path.empty()) {
        return nullptr;
    }
    const std::optional<std::string> bytes =
        FolderItem(path).ReadAll(kMostPictureFileBytes, FolderItem::OnEnding::GiveUp);
    if (!bytes) {
        // A missing file is for the caller to name; a program that is
        // ending wants no more lines.
        const int error = errno;
        if (error != ENOENT && error != ECANCELED) {
            DebugLog::Write("Picture " + path +
                            " not read: " + FolderItem::WhyNotRead(error, kMostPictureFileBytes));
        }
        return nullptr;
    }
    return decode(*bytes, ignoreMask, path);
}

PicturePtr ImageFile::ReadBytes(const std::string& bytes, bool ignoreMask) {
    return decode(bytes, ignoreMask, "from memory");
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
