#include "platform/Picture.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "platform/Graphics.h"

namespace platform {

namespace {
size_t gMemoryLimit = 0;

// The pixel count of a picture, refused when it is beyond the limit.
size_t PixelsFor(int width, int height) {
    const size_t pixels = size_t(std::max(width, 1)) * size_t(std::max(height, 1));
    if (gMemoryLimit != 0 && pixels * sizeof(uint32_t) > gMemoryLimit) {
        throw std::bad_alloc();
    }
    return pixels;
}
}  // namespace

Picture::Picture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      colour_(PixelsFor(width, height), 0xFFFFFFu) {}

void Picture::LimitMemory(size_t colourBytes) {
    gMemoryLimit = colourBytes;
}

void Picture::EnsureMask() {
    if (mask_.empty()) {
        mask_.assign(size_t(width_) * size_t(height_), 0);
    }
}

void Picture::RemoveMask() {
    std::vector<uint8_t>().swap(mask_);
}

uint32_t Picture::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    return colour_[size_t(y) * size_t(width_) + size_t(x)];
}

void Picture::SetPixel(int x, int y, uint32_t colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    colour_[size_t(y) * size_t(width_) + size_t(x)] = colour;
}

uint8_t Picture::MaskValue(int x, int y) const {
    if (mask_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    return mask_[size_t(y) * size_t(width_) + size_t(x)];
}

void Picture::SetMaskValue(int x, int y, uint8_t value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    EnsureMask();
    mask_[size_t(y) * size_t(width_) + size_t(x)] = value;
}

Graphics Picture::GetGraphics() {
    return Graphics(*this, Graphics::Plane::Colour);
}

Graphics Picture::MaskGraphics() {
    EnsureMask();
    return Graphics(*this, Graphics::Plane::Mask);
}

PicturePtr NewPicture(int width, int height) {
    return std::make_shared<Picture>(width, height);
}

PicturePtr TryNewPicture(int width, int height) {
    try {
        return NewPicture(width, height);
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
}

uint8_t GreyOf(uint32_t colour) {
    return uint8_t((299u * uint32_t(RedOf(colour)) + 587u * uint32_t(GreenOf(colour)) +
                    114u * uint32_t(BlueOf(colour)) + 500u) /
                   1000u);
}

}  // namespace platform
