// PngUnfiltered: stores a rendered PNG again with every row unfiltered, the
// same pixels. A picture the game shows at its start is read sooner so: the
// rows' filters the renderer picks (mostly Paeth) cost the decoder far more
// than inflating the few more bytes they save, and a flat picture compresses
// as well without them.
//
//   PngUnfiltered <in.png> <out.png>
//
// Takes grey and true-colour pictures, with or without alpha, of 8 or 16
// bits a channel; neither a palette nor a transparent colour.
#include <spng.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Context {
    explicit Context(int flags) : ctx(spng_ctx_new(flags)) {}
    ~Context() { spng_ctx_free(ctx); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    spng_ctx* ctx;
};

int Fail(const std::string& what) {
    std::fprintf(stderr, "PngUnfiltered: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: PngUnfiltered <in.png> <out.png>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) {
        return Fail(std::string("cannot read ") + argv[1]);
    }

    Context reader(0);
    spng_ihdr header{};
    size_t size = 0;
    spng_trns trns{};
    if (!reader.ctx || spng_set_png_buffer(reader.ctx, bytes.data(), bytes.size()) != 0 ||
        spng_get_ihdr(reader.ctx, &header) != 0 ||
        spng_decoded_image_size(reader.ctx, SPNG_FMT_PNG, &size) != 0) {
        return Fail(std::string("cannot decode ") + argv[1]);
    }
    if (header.color_type == SPNG_COLOR_TYPE_INDEXED || header.bit_depth < 8 ||
        spng_get_trns(reader.ctx, &trns) == 0) {
        return Fail(std::string(argv[1]) + " has a palette, a transparent colour or small samples");
    }
    std::vector<unsigned char> pixels(size);
    if (spng_decode_image(reader.ctx, pixels.data(), size, SPNG_FMT_PNG, 0) != 0) {
        return Fail(std::string("cannot decode ") + argv[1]);
    }

    Context writer(SPNG_CTX_ENCODER);
    if (!writer.ctx || spng_set_option(writer.ctx, SPNG_ENCODE_TO_BUFFER, 1) != 0 ||
        spng_set_option(writer.ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE) != 0 ||
        spng_set_option(writer.ctx, SPNG_IMG_COMPRESSION_LEVEL, 9) != 0 ||
        spng_set_ihdr(writer.ctx, &header) != 0 ||
        spng_encode_image(writer.ctx, pixels.data(), size, SPNG_FMT_PNG,
                          SPNG_ENCODE_FINALIZE) != 0) {
        return Fail(std::string("cannot encode ") + argv[2]);
    }
    size_t length = 0;
    int error = 0;
    void* encoded = spng_get_png_buffer(writer.ctx, &length, &error);
    if (!encoded || error != 0) {
        return Fail(std::string("cannot encode ") + argv[2]);
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(encoded), std::streamsize(length));
    std::free(encoded);
    out.close();
    if (!out) {
        return Fail(std::string("cannot write ") + argv[2]);
    }
    return 0;
}
