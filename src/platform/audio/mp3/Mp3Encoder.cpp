/*
 * Encodes one or two channels of double samples to a constant-bitrate MP3 through one LAME
 * session. The settings are fixed first and checked by lame_init_params. The samples then go in
 * blocks of 8192 frames through one reused output buffer, and the flush appends the last frames.
 * Finally the info frame LAME builds at the end is copied over the file's first bytes. Any LAME
 * failure returns nothing, with the reason in `error`.
 */
#include "platform/audio/mp3/Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

// Lets the unique_ptr close the LAME session on every return, the early failures included.
struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

std::optional<std::string> failure(std::string* error, const std::string& what) {
    if (error) *error = what;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Mp3Encoder::Encode(const std::vector<double>& left,
                                              const std::vector<double>& right, int sampleRate,
                                              int kilobitsPerSecond, std::string* error) {
    // An empty `right` means mono; a non-empty one must match `left` sample for sample.
    const bool stereo = !right.empty();
    if (stereo && right.size() != left.size())
        return failure(error, "the two channels differ in length");
    std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
    if (!lame) return failure(error, "LAME does not start");
    lame_set_in_samplerate(lame.get(), sampleRate);
    lame_set_out_samplerate(lame.get(), sampleRate);
    lame_set_num_channels(lame.get(), stereo ? 2 : 1);
    lame_set_mode(lame.get(), stereo ? JOINT_STEREO : MONO);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), kilobitsPerSecond);
    // LAME's own default: good quality, and quick enough for every build.
    lame_set_quality(lame.get(), 5);
    // Makes LAME reserve an empty first frame, which the info frame fills after the flush.
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) return failure(error, "LAME refuses the settings");

    std::string file;
    constexpr size_t kBlock = 8192;
    // LAME's own rule for a buffer that always holds the output of a block.
    std::vector<unsigned char> out(kBlock * 5 / 4 + 7200);
    for (size_t at = 0; at < left.size(); at += kBlock) {
        // The last block may be short: 20000 frames go as 8192, 8192 and 3616.
        const int frames = int(std::min(kBlock, left.size() - at));
        const double* l = left.data() + at;
        // For mono the left pointer is passed as the right channel too.
        const double* r = stereo ? right.data() + at : l;
        const int made =
            lame_encode_buffer_ieee_double(lame.get(), l, r, frames, out.data(), int(out.size()));
        if (made < 0) return failure(error, "LAME fails to encode (" + std::to_string(made) + ")");
        file.append(reinterpret_cast<const char*>(out.data()), size_t(made));
    }
    const int made = lame_encode_flush(lame.get(), out.data(), int(out.size()));
    if (made < 0) return failure(error, "LAME fails to finish (" + std::to_string(made) + ")");
    file.append(reinterpret_cast<const char*>(out.data()), size_t(made));

    // The info frame goes over the empty frame LAME left for it at the start.
    std::vector<unsigned char> tag(8192);
    const size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    // The info frame must fit both the buffer and the encoded file it overwrites.
    if (tagSize == 0 || tagSize > file.size() || tagSize > tag.size())
        return failure(error, "LAME makes no info frame");
    std::copy(tag.begin(), tag.begin() + std::ptrdiff_t(tagSize), file.begin());
    return file;
}

}  // namespace platform
