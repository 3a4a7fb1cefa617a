#include "platform/graphics/FrameRecorder.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Recordings are told apart by their round; 0 is none.
uint64_t gLastRound = 0;

// Drawings looked ahead for when two frames' drawings part: a drawing added
// or dropped is found again this far on.
constexpr size_t kLookAhead = 8;

// Drawings and pieces a recorder has room for before it needs more.
constexpr size_t kRoomForDrawings = 256;
constexpr size_t kRoomForPieces = 4 * DamageList::kCapacity;

}  // namespace

bool DrawOp::operator==(const DrawOp& other) const {
    return kind == other.kind && mode == other.mode && picture == other.picture &&
           stamp == other.stamp && std::equal(args, args + 8, other.args) &&
           colour == other.colour && penWidth == other.penWidth && penHeight == other.penHeight;
}

FrameRecorder::~FrameRecorder() {
    if (active_) {
        stop();
    }
}

void FrameRecorder::Begin(Picture& frame, const Picture& cache, const DamageList& redo,
                          const void* keeper) {
    if (Picture::recorder_) {
        Picture::recorder_->Finish();
    }
    if (ops_.capacity() == 0) {
        // Room for a busy frame from the start: a frame that draws more
        // than any before it then allocates nothing either.
        ops_.reserve(kRoomForDrawings);
        last_.reserve(kRoomForDrawings);
        pieces_.reserve(kRoomForPieces);
        open_.reserve(kRoomForPieces);
        next_.reserve(kRoomForPieces);
    }
    frame_ = &frame;
    cache_ = &cache;
    keeper_ = keeper;
    redo_ = redo;
    std::swap(last_, ops_);
    ops_.clear();
    round_ = ++gLastRound;
    Picture::watchRound_ = round_;
    Picture::recordingFrame_ = &frame;
    Picture::recorder_ = this;
    frame.watchedIn_ = round_;
    cache.watchedIn_ = round_;
    active_ = true;
}

void FrameRecorder::Record(const DrawOp& op) {
    FrameRecorder* recorder = Picture::recorder_;
    if (op.picture) {
        // A change to it before the frame is drawn stops the recording.
        op.picture->watchedIn_ = recorder->round_;
    }
    recorder->ops_.push_back(op);
}

void FrameRecorder::stop() {
    active_ = false;
    Picture::watchRound_ = 0;
    Picture::recordingFrame_ = nullptr;
    Picture::recorder_ = nullptr;
}

Graphics& FrameRecorder::painter() {
    if (!painter_ || &painter_->Target() != frame_) {
        painter_.emplace(*frame_, Graphics::Plane::Colour);
    }
    return *painter_;
}

void FrameRecorder::Finish() {
    if (!active_) {
        return;
    }
    stop();
    where_ = redo_;
    addDifferences(where_);
    pieces_.clear();
    if (!where_.Empty()) {
        CopyPixels(*cache_, *frame_, where_);
    }
    // From here on the notes count what is drawn over the composed frame.
    frame_->TrackDamage(keeper_);
    if (where_.Empty()) {
        return;
    }
    cutIntoPieces(where_, frame_->Width(), frame_->Height());
    Graphics& g = painter();
    for (const DrawOp& op : ops_) {
        const DamageList::Rect& b = op.bounds;
        for (const DamageList::Rect& piece : pieces_) {
            if (piece.y0 >= b.y1) {
                break;
            }
            const DamageList::Rect clip{std::max(piece.x0, b.x0), std::max(piece.y0, b.y0),
                                        std::min(piece.x1, b.x1), std::min(piece.y1, b.y1)};
            if (clip.x0 < clip.x1 && clip.y0 < clip.y1) {
                g.replay(op, &clip);
            }
        }
    }
}

void FrameRecorder::Interrupt() {
    if (!active_) {
        return;
    }
    stop();
    ++interruptions_;
    // As a frame that starts from the cache where the last one drew: the
    // drawings so far go on whole, noted, and the rest of the frame follows.
    where_ = redo_;
    for (const DrawOp& op : last_) {
        where_.Add(op.bounds.x0, op.bounds.y0, op.bounds.x1, op.bounds.y1);
    }
    CopyPixels(*cache_, *frame_, where_);
    frame_->TrackDamage(keeper_);
    Graphics& g = painter();
    for (const DrawOp& op : ops_) {
        g.replay(op, nullptr);
    }
    // The next frame draws every drawing again.
    ops_.clear();
    pieces_.clear();
}

void FrameRecorder::Forget() {
    if (active_) {
        Interrupt();
    }
    ops_.clear();
    last_.clear();
    pieces_.clear();
}

void FrameRecorder::StopRecordingInto(const Picture* picture) {
    if (RecordingInto(picture)) {
        Picture::recorder_->Interrupt();
    }
}

void FrameRecorder::addDifferences(DamageList& where) const {
    const auto add = [&where](const DamageList::Rect& r) { where.Add(r.x0, r.y0, r.x1, r.y1); };
    size_t i = 0;
    size_t j = 0;
    while (i < last_.size() && j < ops_.size()) {
        if (last_[i] == ops_[j]) {
            ++i;
            ++j;
            continue;
        }
        bool found = false;
        for (size_t k = 1; k <= kLookAhead && !found; ++k) {
            if (j + k < ops_.size() && ops_[j + k] == last_[i]) {
                // Drawings added.
                std::for_each(ops_.begin() + long(j), ops_.begin() + long(j + k),
                              [&](const DrawOp& op) { add(op.bounds); });
                j += k;
                found = true;
            } else if (i + k < last_.size() && last_[i + k] == ops_[j]) {
                // Drawings dropped.
                std::for_each(last_.begin() + long(i), last_.begin() + long(i + k),
                              [&](const DrawOp& op) { add(op.bounds); });
                i += k;
                found = true;
            }
        }
        if (found) {
            continue;
        }
        // A drawing changed: where it was and where it is, as one rectangle
        // when the two lie close (a picture moved a little).
        const DamageList::Rect& was = last_[i].bounds;
        const DamageList::Rect& is = ops_[j].bounds;
        const DamageList::Rect both{std::min(was.x0, is.x0), std::min(was.y0, is.y0),
                                    std::max(was.x1, is.x1), std::max(was.y1, is.y1)};
        if (both.Area() <= 2 * (was.Area() + is.Area())) {
            add(both);
        } else {
            add(was);
            add(is);
        }
        ++i;
        ++j;
    }
    for (; i < last_.size(); ++i) {
        add(last_[i].bounds);
    }
    for (; j < ops_.size(); ++j) {
        add(ops_[j].bounds);
    }
}

void FrameRecorder::cutIntoPieces(const DamageList& where, int width, int height) {
    pieces_.clear();
    open_.clear();
    DamageBands bands(where, width, height);
    while (bands.Next()) {
        next_.clear();
        size_t o = 0;
        for (const DamageBands::Run& run : bands) {
            // The piece right above with the same columns grows down.
            while (o < open_.size() && pieces_[open_[o]].x0 < run.first) {
                ++o;
            }
            if (o < open_.size()) {
                DamageList::Rect& above = pieces_[open_[o]];
                if (above.x0 == run.first && above.x1 == run.second && above.y1 == bands.Top()) {
                    above.y1 = bands.Bottom();
                    next_.push_back(open_[o]);
                    ++o;
                    continue;
                }
            }
            pieces_.push_back({run.first, bands.Top(), run.second, bands.Bottom()});
            next_.push_back(pieces_.size() - 1);
        }
        std::swap(open_, next_);
    }
}

int64_t FrameRecorder::RedrawnPixels() const {
    int64_t n = 0;
    for (const DamageList::Rect& r : pieces_) {
        n += r.Area();
    }
    return n;
}

}  // namespace platform
