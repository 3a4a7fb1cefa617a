#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/base/RuntimeException.h"
#include "platform/data/Variant.h"

namespace platform {

// A dictionary of variant keys and values, shared by reference (DictionaryPtr).
// Keys enumerate in insertion order (a changed value keeps its place); String
// keys are compared without regard to case; Integer 0 and String "0" are
// different keys. Key(i) and ValueAt(i) number the entries from 0.
class Dictionary {
public:
    static DictionaryPtr Create() { return std::make_shared<Dictionary>(); }

    int Count() const { return static_cast<int>(entries_.size()); }
    bool HasKey(const Variant& key) const;
    // The value under the key; KeyNotFoundException when there is none.
    const Variant& Value(const Variant& key) const;
    // The value under the key, or the given default when there is none.
    Variant Lookup(const Variant& key, const Variant& fallback) const;
    // Sets the value under the key; a new key goes to the end, a known key
    // keeps its place (and its first spelling).
    void SetValue(const Variant& key, const Variant& value);
    // Removes the key; KeyNotFoundException when there is none.
    void Remove(const Variant& key);
    void Clear();

    // The key and value of entry i (0 .. Count - 1); OutOfBoundsException otherwise.
    const Variant& Key(int index) const;
    const Variant& ValueAt(int index) const;
    std::vector<Variant> Keys() const;
    std::vector<Variant> Values() const;

private:
    struct Entry {
        Variant key;
        Variant value;
    };
    int Find(const Variant& key) const;
    void Reindex();

    std::vector<Entry> entries_;
    std::unordered_multimap<size_t, int> index_;
};

// An ordered list of variants whose items are numbered from 1, each with an
// optional String key (compared without regard to case).
class Collection {
public:
    static CollectionPtr Create() { return std::make_shared<Collection>(); }

    int Count() const { return static_cast<int>(items_.size()); }
    void Add(const Variant& value, const std::string& key = "");
    // Item number 1 .. Count; OutOfBoundsException otherwise.
    const Variant& Item(int number) const;
    // The first item added with the key, or Nil.
    Variant Item(const std::string& key) const;
    void Remove(int number);
    void Remove(const std::string& key);

private:
    struct Entry {
        Variant value;
        std::string key;
    };
    std::vector<Entry> items_;
};

}  // namespace platform
