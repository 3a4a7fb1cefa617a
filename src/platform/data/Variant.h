#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "platform/base/CountedObject.h"

namespace platform {

class Dictionary;
class Collection;
class FolderItem;

// Base of any game object that is kept in a Variant (a dictionary value, a
// dialog's data). Objects are held by shared reference and compared by identity.
class Object : public CountedObject {
public:
    virtual ~Object() = default;
};

using DictionaryPtr = std::shared_ptr<Dictionary>;
using CollectionPtr = std::shared_ptr<Collection>;
using ObjectPtr = std::shared_ptr<Object>;
using FolderItemPtr = std::shared_ptr<const FolderItem>;

// A colour 0x00RRGGBB kept as a colour, so that it is told apart from an Integer.
struct Color {
    uint32_t value = 0;
    bool operator==(const Color&) const = default;
};

// A money amount in ten-thousandths, as a fixed-point currency.
struct Currency {
    int64_t tenThousandths = 0;
    double AsDouble() const { return double(tenThousandths) / 10000.0; }
    static Currency FromDouble(double amount);
    bool operator==(const Currency&) const = default;
};

// A point in time, in seconds since 1970-01-01 00:00:00 UTC.
struct Date {
    double secondsSinceEpoch = 0;
    bool operator==(const Date&) const = default;
};

// A block of bytes.
struct Bytes {
    std::string data;
    bool operator==(const Bytes&) const = default;
};

// A value of any of the kinds the game stores: the dynamic value of its
// dictionaries, collections and dialog data. Containers and objects are held
// by shared reference, so copying a Variant never copies a dictionary.
class Variant {
public:
    enum class Kind {
        Nil,
        Boolean,
        Integer,  // 32-bit signed
        Int64,
        UInt64,  // 64-bit unsigned
        Single,
        Double,
        Currency,
        String,
        Color,
        Date,
        Bytes,
        FolderItem,
        Dictionary,
        Collection,
        Object,
    };

    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(bool v) : value_(v) {}
    Variant(int32_t v) : value_(v) {}
    Variant(int64_t v) : value_(v) {}
    Variant(uint64_t v) : value_(v) {}
    Variant(float v) : value_(v) {}
    Variant(double v) : value_(v) {}
    Variant(platform::Currency v) : value_(v) {}
    Variant(std::string v) : value_(std::move(v)) {}
    Variant(const char* v) : value_(std::string(v ? v : "")) {}
    Variant(platform::Color v) : value_(v) {}
    Variant(platform::Date v) : value_(v) {}
    Variant(platform::Bytes v) : value_(std::move(v)) {}
    Variant(FolderItemPtr v);
    Variant(const platform::FolderItem& v);
    Variant(DictionaryPtr v);
    Variant(CollectionPtr v);
    Variant(ObjectPtr v);
    template <typename T>
    requires std::is_base_of_v<Object, T> Variant(std::shared_ptr<T> v)
        : Variant(std::static_pointer_cast<Object>(std::move(v))) {}

    Kind GetKind() const { return static_cast<Kind>(value_.index()); }
    bool IsNil() const { return GetKind() == Kind::Nil; }
    bool IsNumeric() const;

    // Conversions in the framework's manner: numbers convert between kinds
    // (Doubles to Integers by truncation), Strings are read as numbers from
    // their leading digits, Booleans are 1 and 0, Nil is 0, False or "".
    bool BooleanValue() const;
    int32_t IntegerValue() const;
    int64_t Int64Value() const;
    // Between the 64-bit kinds the bits are kept (-1 is 2^64 - 1 unsigned).
    uint64_t UInt64Value() const;
    double DoubleValue() const;
    float SingleValue() const { return static_cast<float>(DoubleValue()); }
    platform::Currency CurrencyValue() const;
    std::string StringValue() const;
    platform::Color ColorValue() const;
    platform::Date DateValue() const;
    platform::Bytes BytesValue() const;
    FolderItemPtr FolderItemValue() const;
    DictionaryPtr DictionaryValue() const;
    CollectionPtr CollectionValue() const;
    ObjectPtr ObjectValue() const;
    template <typename T>
    std::shared_ptr<T> ObjectAs() const {
        return std::dynamic_pointer_cast<T>(ObjectValue());
    }

    // Key equality as dictionaries use it: Strings without regard to case;
    // integer kinds by value; Single and Double by value; Integer 0 and
    // String "0" are different; containers and objects by identity.
    bool SameKey(const Variant& other) const;
    size_t KeyHash() const;

    // Plain equality: same kind class and same value (Strings case-sensitive).
    bool operator==(const Variant& other) const;

private:
    using Storage =
        std::variant<std::monostate, bool, int32_t, int64_t, uint64_t, float, double,
                     platform::Currency, std::string, platform::Color, platform::Date,
                     platform::Bytes, FolderItemPtr, DictionaryPtr, CollectionPtr, ObjectPtr>;
    Storage value_;
};

}  // namespace platform
