#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics/DamageList.h"
#include "platform/graphics/FontModule.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

namespace platform {

// One drawing into a recorded frame, as it was asked for: what it draws,
// where, with which picture (and that picture's stamp) and drawing state.
// Two equal operations draw the same pixels on the same pixels.
struct DrawOp {
    enum class Kind : uint8_t {
        Picture,
        FillRect,
        DrawRect,
        FillRoundRect,
        DrawRoundRect,
        FillOval,
        DrawOval,
        Line,
        Pixel,
        // A line of system-font text kept drawn (KeptText): `picture` is its
        // marker, `text` its planes.
        Text
    };
    Kind kind = Kind::FillRect;
    // How a picture goes on (Graphics' blit mode), fixed when recorded.
    uint8_t mode = 0;
    const Picture* picture = nullptr;
    uint64_t stamp = 0;
    const GlyphPlanes* text = nullptr;
    int args[8] = {};
    uint32_t colour = 0;
    int penWidth = 1;
    int penHeight = 1;
    // The frame's pixels it may touch.
    DamageList::Rect bounds;

    bool operator==(const DrawOp& other) const;
};

// Composes a frame that is made every frame from a cache layer and the same
// drawings, most of them unchanged: the drawings into the frame between
// Begin and Finish are recorded instead of drawn; Finish compares them with
// the last frame's and puts the cache layer back and draws them again only
// where something differs: where a drawing was added, dropped or changed,
// where the cache layer changed, and where the frame was drawn otherwise
// since (the list given to Begin). Elsewhere the frame already holds what
// the drawings would make.
//
// Whatever cannot wait for Finish stops the recording and composes the
// frame at once as a frame starting from the cache where the last one drew:
// a drawing that reads the frame or draws it into itself, system-font text
// that is not kept drawn (SystemFont::Kept), a mask plane on the frame, a
// change to the cache layer or to a picture already drawn (the drawing must
// show it as it was), a drawn picture destroyed. The rest of that frame is
// drawn as it comes, and the next frame draws every drawing again.
class FrameRecorder {
public:
    FrameRecorder() = default;
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;
    ~FrameRecorder();

    // Starts recording the drawings into `frame`, which holds `cache` plus
    // the last frame's drawings except inside `redo` (the whole frame when
    // the last frame's are not known). `keeper` keeps the frame's damage
    // notes: they are started again at Finish, so that they count what is
    // drawn into the frame from then on. Any recording going on is finished
    // at once first.
    void Begin(Picture& frame, const Picture& cache, const DamageList& redo, const void* keeper);
    // Composes the recorded frame (see above); nothing when not recording.
    void Finish();
    // Composes the frame at once and draws the rest of it as it comes.
    void Interrupt();
    // The next frame is composed whole; nothing is recorded.
    void Forget();

    bool Recording() const { return active_; }
    // Whether drawings into this picture's colour plane are recorded now.
    static bool RecordingInto(const Picture* picture) {
        return Picture::recordingFrame_ == picture && picture != nullptr;
    }
    // Records a drawing into the frame being recorded.
    static void Record(const DrawOp& op);
    // Composes the frame being recorded at once when it is this picture.
    static void StopRecordingInto(const Picture* picture);

    // What the last Finish drew again: the rectangles, and how many
    // pixels (for the tests and benchmarks).
    const std::vector<DamageList::Rect>& Redrawn() const { return pieces_; }
    int64_t RedrawnPixels() const;
    // Frames whose recording had to stop (for the tests).
    uint64_t Interruptions() const { return interruptions_; }

private:
    // Adds where `last_` and `ops_` differ to `where`.
    void addDifferences(DamageList& where) const;
    // Cuts `where` into rectangles that do not overlap, into pieces_.
    void cutIntoPieces(const DamageList& where, int width, int height);
    Graphics& painter();
    void stop();

    bool active_ = false;
    Picture* frame_ = nullptr;
    const Picture* cache_ = nullptr;
    const void* keeper_ = nullptr;
    DamageList redo_;
    DamageList where_;
    // This frame's drawings and the last frame's (empty when the frame was
    // not composed from a whole recording).
    std::vector<DrawOp> ops_;
    std::vector<DrawOp> last_;
    std::vector<DamageList::Rect> pieces_;
    // The pieces of the band above and of this band, while cutting.
    std::vector<size_t> open_;
    std::vector<size_t> next_;
    // Draws the recorded drawings; kept so that its scratch rows are kept.
    std::optional<Graphics> painter_;
    uint64_t round_ = 0;
    uint64_t interruptions_ = 0;
};

}  // namespace platform
