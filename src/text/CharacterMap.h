#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

// Which characters a bitmap font carries: code point -> index of the glyph
// picture. An ordered map that anyone may read and write, which also carries
// a stamp that every change renews, so that a quicker table made from it
// can tell when it has to be made again. Reading goes through constant
// iterators only; writing through operator[], insert_or_assign, erase,
// clear and assignment.
class CharacterMap {
public:
    using Map = std::map<int32_t, int32_t>;
    using const_iterator = Map::const_iterator;

    CharacterMap() = default;
    // The map of a font as the font file or the authoring side builds it.
    CharacterMap(Map map) : map_(std::move(map)) {}  // NOLINT: converts on purpose
    CharacterMap(const CharacterMap& other) : map_(other.map_) {}
    CharacterMap(CharacterMap&& other) noexcept : map_(std::move(other.map_)) { other.renew(); }
    CharacterMap& operator=(const CharacterMap& other) {
        map_ = other.map_;
        renew();
        return *this;
    }
    CharacterMap& operator=(CharacterMap&& other) noexcept {
        map_ = std::move(other.map_);
        renew();
        other.renew();
        return *this;
    }

    const_iterator begin() const { return map_.begin(); }
    const_iterator end() const { return map_.end(); }
    const_iterator find(int32_t code) const { return map_.find(code); }
    const_iterator lower_bound(int32_t code) const { return map_.lower_bound(code); }
    size_t size() const { return map_.size(); }
    bool empty() const { return map_.empty(); }
    bool contains(int32_t code) const { return map_.count(code) != 0; }

    // The index of a code, made 0 when the map does not hold it yet.
    int32_t& operator[](int32_t code) {
        renew();
        return map_[code];
    }
    void insert_or_assign(int32_t code, int32_t index) {
        renew();
        map_.insert_or_assign(code, index);
    }
    size_t erase(int32_t code) {
        renew();
        return map_.erase(code);
    }
    // Removes one entry; the entry after it.
    const_iterator erase(const_iterator at) {
        renew();
        return map_.erase(at);
    }
    void clear() {
        renew();
        map_.clear();
    }

    // Different for every state the map has been in, in every map of the
    // program (never 0).
    uint64_t Stamp() const { return stamp_; }

private:
    static uint64_t nextStamp() {
        static std::atomic<uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    void renew() { stamp_ = nextStamp(); }

    Map map_;
    uint64_t stamp_ = nextStamp();
};
