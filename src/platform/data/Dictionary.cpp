/*
 * Keeps the entries in a vector, in the order their keys first came, and beside it a hash multimap
 * from each key's KeyHash to its entry's index, so lookups need not walk the vector. Every method
 * that finds a key goes through Find. SetValue extends the index by one entry, while Remove must
 * rebuild it, since erasing shifts the later entries. Collection keeps no index: it numbers its
 * items from 1 and finds a key by walking its items in order.
 */
#include "platform/data/Dictionary.h"

#include "platform/base/Text.h"

namespace platform {

// Keys of equal hash may still differ, so each index under the hash is confirmed with SameKey; -1
// when none matches.
int Dictionary::Find(const Variant& key) const {
    const auto range = index_.equal_range(key.KeyHash());
    for (auto it = range.first; it != range.second; ++it) {
        if (entries_[it->second].key.SameKey(key)) {
            return it->second;
        }
    }
    return -1;
}

// Removing entry 1 of three moves entry 2 to index 1, so every stored index is written anew from
// the vector.
void Dictionary::Reindex() {
    index_.clear();
    for (int i = 0; i < Count(); ++i) {
        index_.emplace(entries_[i].key.KeyHash(), i);
    }
}

bool Dictionary::HasKey(const Variant& key) const {
    return Find(key) >= 0;
}

const Variant& Dictionary::Value(const Variant& key) const {
    const int i = Find(key);
    if (i < 0) {
        throw KeyNotFoundException("key not found: " + key.StringValue());
    }
    return entries_[i].value;
}

Variant Dictionary::Lookup(const Variant& key, const Variant& fallback) const {
    const int i = Find(key);
    return i < 0 ? fallback : entries_[i].value;
}

void Dictionary::SetValue(const Variant& key, const Variant& value) {
    const int i = Find(key);
    if (i >= 0) {
        // The stored key is left alone, so a key first set as "name" and set again as "NAME" keeps
        // the spelling "name".
        entries_[i].value = value;
        return;
    }
    entries_.push_back(Entry{key, value});
    // Comes after push_back, so Count() - 1 is the new entry's index.
    index_.emplace(key.KeyHash(), Count() - 1);
}

void Dictionary::Remove(const Variant& key) {
    const int i = Find(key);
    if (i < 0) {
        throw KeyNotFoundException("key not found: " + key.StringValue());
    }
    entries_.erase(entries_.begin() + i);
    Reindex();
}

void Dictionary::Clear() {
    entries_.clear();
    index_.clear();
}

const Variant& Dictionary::Key(int index) const {
    if (index < 0 || index >= Count()) {
        throw OutOfBoundsException("dictionary index out of bounds");
    }
    return entries_[index].key;
}

const Variant& Dictionary::ValueAt(int index) const {
    if (index < 0 || index >= Count()) {
        throw OutOfBoundsException("dictionary index out of bounds");
    }
    return entries_[index].value;
}

std::vector<Variant> Dictionary::Keys() const {
    std::vector<Variant> keys;
    keys.reserve(entries_.size());
    for (const Entry& e : entries_) {
        keys.push_back(e.key);
    }
    return keys;
}

std::vector<Variant> Dictionary::Values() const {
    std::vector<Variant> values;
    values.reserve(entries_.size());
    for (const Entry& e : entries_) {
        values.push_back(e.value);
    }
    return values;
}

void Collection::Add(const Variant& value, const std::string& key) {
    items_.push_back(Entry{value, key});
}

const Variant& Collection::Item(int number) const {
    if (number < 1 || number > Count()) {
        throw OutOfBoundsException("collection item out of bounds");
    }
    return items_[number - 1].value;
}

Variant Collection::Item(const std::string& key) const {
    for (const Entry& e : items_) {
        // Items added without a key never match, not even when an empty key is asked for.
        if (!e.key.empty() && EqualsIgnoreCase(e.key, key)) {
            return e.value;
        }
    }
    return Variant();
}

void Collection::Remove(int number) {
    if (number < 1 || number > Count()) {
        throw OutOfBoundsException("collection item out of bounds");
    }
    items_.erase(items_.begin() + (number - 1));
}

void Collection::Remove(const std::string& key) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (!it->key.empty() && EqualsIgnoreCase(it->key, key)) {
            // Only the first matching item goes, and returning at once leaves the erased iterator
            // unused. An unknown key removes nothing and throws nothing.
            items_.erase(it);
            return;
        }
    }
}

}  // namespace platform
