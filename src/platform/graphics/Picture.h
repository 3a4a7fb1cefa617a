#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/DamageList.h"

namespace platform {

class Graphics;
class FrameRecorder;

// A picture the game draws into and out of: a 32-bit colour plane (0x00RRGGBB)
// and, when the picture has one, an 8-bit mask plane of the same size.
// Mask values: 0 = black = opaque, 255 = white = transparent, grey = partly.
// `Transparent` is the transparency mode: 0 none, 1 exactly-white pixels are
// transparent (used when the picture has no mask).
class Picture {
public:
    // A new picture of the given size, every colour pixel white, no mask.
    // Sizes below 1 are taken as 1 so that a picture always has pixels.
    // std::bad_alloc when the memory for it cannot be had.
    Picture(int width, int height);

    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture();

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Colour plane, row-major, Width() pixels per row.
    uint32_t* Pixels() {
        changing();
        return colour_.data();
    }
    const uint32_t* Pixels() const {
        reading();
        return colour_.data();
    }

    bool HasMask() const { return !mask_.empty(); }
    // Gives the picture a mask when it has none (all black: fully opaque).
    void EnsureMask();
    void RemoveMask();
    // Mask plane, row-major; nullptr when the picture has no mask.
    uint8_t* MaskPixels() {
        changing();
        return mask_.empty() ? nullptr : mask_.data();
    }
    const uint8_t* MaskPixels() const {
        reading();
        return mask_.empty() ? nullptr : mask_.data();
    }

    // A number no other state of any picture had: it changes whenever the
    // picture may change (every writable access to its planes, every
    // SetPixel, mask made or removed, resize), so two drawings of the same
    // picture with the same stamp drew the same pixels.
    uint64_t Stamp() const { return stamp_; }

    int Transparent = 0;

    // Per-pixel access; reads outside give 0, writes outside are ignored.
    uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t colour);
    // Mask value at a point (0 when the picture has no mask: opaque).
    uint8_t MaskValue(int x, int y) const;
    // Sets a mask value, giving the picture a mask first when it has none.
    void SetMaskValue(int x, int y, uint8_t value);

    // Damage tracking, for pictures that are composed again every frame: once
    // started, every drawing into the picture through a Graphics (and
    // SetPixel, SetMaskValue, RemoveMask) notes where it drew. Whoever starts
    // it is its keeper (any token); starting again clears the notes. Code
    // that writes through Pixels() or MaskPixels() into a tracked picture
    // notes it itself (NoteDrawn).
    void TrackDamage(const void* keeper);
    // The notes since tracking started or was last cleared; nullptr when the
    // picture is not tracked.
    DamageList* Damage() { return damage_.get(); }
    const void* DamageKeeper() const { return damageKeeper_; }
    // Where the picture changed since a window last took it as a frame, for
    // pictures presented again and again: once started, everything noted in
    // the picture (as for damage tracking, whoever keeps that) goes into this
    // list too. It starts as the whole picture; the window that takes the
    // picture with this list clears it (Window::Present), so it is the
    // changes since the frame that window shows, however many times the
    // picture was drawn meanwhile.
    void TrackChangesSinceShown();
    // nullptr until started.
    DamageList* ChangesSinceShown() { return unshown_.get(); }
    // Whether drawings into the picture are noted at all.
    bool Noted() const { return damage_ || unshown_; }
    // Notes a drawn rectangle [x0, x1) x [y0, y1); nothing when untracked.
    void NoteDrawn(int x0, int y0, int x1, int y1) {
        if (damage_) {
            damage_->Add(x0, y0, x1, y1);
        }
        if (unshown_) {
            unshown_->Add(x0, y0, x1, y1);
        }
    }
    void NoteDrawnWhole() {
        if (damage_) {
            damage_->AddWhole();
        }
        if (unshown_) {
            unshown_->AddWhole();
        }
    }

    // Gives the picture another size, keeping its memory wherever that
    // suffices (so that a picture made again and again at sizes it had
    // before allocates nothing): every colour pixel white, no mask, as a new
    // picture. The notes, where kept, are of the whole picture.
    void Resize(int width, int height);

    // A drawing context on the colour plane.
    Graphics GetGraphics();
    // A drawing context on the mask plane (creating the mask when missing):
    // colours drawn there become grey levels.
    Graphics MaskGraphics();

private:
    friend class Backends;
    friend class FrameRecorder;

    // A frame being recorded (FrameRecorder) cannot wait for the pictures
    // it draws to change, for the cache layer under it to change, or for
    // the frame itself to be read or written: it is drawn at once.
    void changing() {
        stamp_ = ++lastStamp_;
        if (watchedIn_ == watchRound_ && watchRound_ != 0) {
            stopRecording();
        }
    }
    void reading() const {
        if (this == recordingFrame_) {
            stopRecording();
        }
    }
    static void stopRecording();
    static inline uint64_t lastStamp_ = 0;
    // The recording going on (round 0: none), the pictures it depends on
    // (marked with its round) and the frame it records.
    static inline uint64_t watchRound_ = 0;
    static inline const Picture* recordingFrame_ = nullptr;
    static inline FrameRecorder* recorder_ = nullptr;

    // Pictures whose colour plane would take more bytes than this cannot be
    // had, as if memory ran out; 0 for no limit (see Backends).
    static void LimitMemory(size_t colourBytes);

    int width_;
    int height_;
    std::vector<uint32_t> colour_;
    std::vector<uint8_t> mask_;
    std::unique_ptr<DamageList> damage_;
    const void* damageKeeper_ = nullptr;
    std::unique_ptr<DamageList> unshown_;
    uint64_t stamp_ = ++lastStamp_;
    mutable uint64_t watchedIn_ = 0;
};

using PicturePtr = std::shared_ptr<Picture>;

// Makes a new shared picture of the given size (white, no mask).
PicturePtr NewPicture(int width, int height);
// The same, or nullptr when the memory for it cannot be had.
PicturePtr TryNewPicture(int width, int height);

// Copies the colour pixels of `from` inside the rectangles of `where` to the
// same places of `to` (a picture of the same size), each pixel once however
// the rectangles overlap, as drawing `from` there without a mask would.
void CopyPixels(const Picture& from, Picture& to, const DamageList& where);

// Colour helpers.
constexpr uint32_t RGB(int r, int g, int b) {
    return (uint32_t(r & 255) << 16) | (uint32_t(g & 255) << 8) | uint32_t(b & 255);
}
constexpr int RedOf(uint32_t c) {
    return int((c >> 16) & 255);
}
constexpr int GreenOf(uint32_t c) {
    return int((c >> 8) & 255);
}
constexpr int BlueOf(uint32_t c) {
    return int(c & 255);
}

// The grey level that a colour becomes in a mask plane (Rec. 601 luma, rounded).
constexpr uint8_t GreyOf(uint32_t colour) {
    return uint8_t((299u * uint32_t(RedOf(colour)) + 587u * uint32_t(GreenOf(colour)) +
                    114u * uint32_t(BlueOf(colour)) + 500u) /
                   1000u);
}

}  // namespace platform
