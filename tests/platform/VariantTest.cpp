/*
 * Checks that Variant keeps the kind each constructor gives it and converts between kinds. The
 * conversions covered are text read as numbers, booleans, colours and dates; 64-bit and unsigned
 * whole numbers without loss; and doubles cut to integers toward zero with clamping at the ends.
 * It also checks how values compare as keys: whole numbers by value across kinds, and objects by
 * identity. toInt and toInt64 from Numbers.h get cases of their own at the end.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/base/Numbers.h"
#include "platform/data/Dictionary.h"
#include "platform/data/Variant.h"

using namespace platform;

// Each constructor overload picks its own kind: int32_t and int64_t stay apart, as do float
// (Single) and double (Double).
TEST(VariantTest, KindsAreKept) {
    struct Case {
        Variant value;
        Variant::Kind kind;
    };
    const Case cases[] = {
        {Variant(), Variant::Kind::Nil},
        {Variant(true), Variant::Kind::Boolean},
        {Variant(int32_t(5)), Variant::Kind::Integer},
        {Variant(int64_t(5)), Variant::Kind::Int64},
        {Variant(1.5f), Variant::Kind::Single},
        {Variant(1.5), Variant::Kind::Double},
        {Variant(Currency{12345}), Variant::Kind::Currency},
        {Variant("text"), Variant::Kind::String},
        {Variant(Color{0xFF8000}), Variant::Kind::Color},
        {Variant(Date{0}), Variant::Kind::Date},
        {Variant(Bytes{"\x01\x02"}), Variant::Kind::Bytes},
        {Variant(Dictionary::Create()), Variant::Kind::Dictionary},
        {Variant(Collection::Create()), Variant::Kind::Collection},
        {Variant(std::make_shared<Object>()), Variant::Kind::Object},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.GetKind(), c.kind);
    }
}

TEST(VariantTest, NumberConversions) {
    struct Case {
        Variant value;
        int32_t integer;
        double real;
        std::string text;
    };
    // Text is read as a number past leading blanks, with trailing words ignored, so "  17 apples"
    // gives 17 and "apples" gives 0, and "&h" starts hexadecimal. Currency holds ten-thousandths:
    // 15000 is 1.5 and -25 is -0.0025. Integers cut toward zero, so 1.5 gives 1 and -2.9 gives -2.
    const Case cases[] = {
        {Variant(), 0, 0.0, ""},
        {Variant(true), 1, 1.0, "True"},
        {Variant(false), 0, 0.0, "False"},
        {Variant(int32_t(-42)), -42, -42.0, "-42"},
        {Variant(2.9), 2, 2.9, "2.9"},
        {Variant(-2.9), -2, -2.9, "-2.9"},
        {Variant("  17 apples"), 17, 17.0, "  17 apples"},
        {Variant("-3.75"), -3, -3.75, "-3.75"},
        {Variant("&hFF"), 255, 255.0, "&hFF"},
        {Variant("apples"), 0, 0.0, "apples"},
        {Variant(Currency{15000}), 1, 1.5, "1.5"},
        {Variant(Currency{-25}), 0, -0.0025, "-0.0025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.IntegerValue(), c.integer);
        EXPECT_DOUBLE_EQ(c.value.DoubleValue(), c.real);
        EXPECT_EQ(c.value.StringValue(), c.text);
    }
}

// A number in text beyond int32_t clamps to the nearer end rather than wrapping, and a date whose
// year sits at int32_t's lowest value gives the default Date.
TEST(VariantTest, TextBeyondTheIntegerRangeSaturates) {
    EXPECT_EQ(Variant("99999999999").IntegerValue(), INT32_MAX);
    EXPECT_EQ(Variant("-99999999999").IntegerValue(), INT32_MIN);
    EXPECT_EQ(Variant("-2147483648-01-01").DateValue(), Date{});
}

// 9007199254740993 is 2^53 + 1, which no double holds exactly, so these pass only if neither
// direction rounds through a double.
TEST(VariantTest, LargeWholeNumbersKeepEveryDigit) {
    EXPECT_EQ(Variant("9007199254740993").Int64Value(), 9007199254740993LL);
    EXPECT_EQ(Variant(int64_t(9007199254740993LL)).StringValue(), "9007199254740993");
}

TEST(VariantTest, UnsignedWholeNumbersKeepTheirBitsAndTheirOwnKeys) {
    const Variant top(uint64_t(0xFFFFFFFFFFFFFFFFull));
    EXPECT_EQ(top.GetKind(), Variant::Kind::UInt64);
    EXPECT_TRUE(top.IsNumeric());
    EXPECT_EQ(top.StringValue(), "18446744073709551615");
    // The same 64 bits read as signed: all ones is -1 in two's complement, and -1 read as unsigned
    // is all ones again.
    EXPECT_EQ(top.Int64Value(), -1);
    EXPECT_EQ(Variant(int64_t(-1)).UInt64Value(), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(Variant("18446744073709551615").UInt64Value(), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_DOUBLE_EQ(top.DoubleValue(), 18446744073709551615.0);
    // As keys, whole numbers are equal by value: 5 is 5 in every kind, but
    // 2^64 - 1 is not -1.
    EXPECT_TRUE(Variant(uint64_t(5)).SameKey(Variant(int32_t(5))));
    // Keys that SameKey calls equal must hash alike, so that a lookup by either finds the same
    // entry.
    EXPECT_EQ(Variant(uint64_t(5)).KeyHash(), Variant(int32_t(5)).KeyHash());
    // Equal bits are not enough: 2^64 - 1 and -1 are different keys.
    EXPECT_FALSE(top.SameKey(Variant(int64_t(-1))));
    EXPECT_TRUE(top.SameKey(Variant(uint64_t(0xFFFFFFFFFFFFFFFFull))));
}

TEST(VariantTest, BooleanAndColourFromText) {
    EXPECT_TRUE(Variant("TRUE").BooleanValue());
    // Upper-case "TRUE" counts as true, while a word such as "yes" does not.
    EXPECT_FALSE(Variant("yes").BooleanValue());
    // A nonzero double is true even though cutting it to an integer would give 0.
    EXPECT_TRUE(Variant(0.5).BooleanValue());
    EXPECT_EQ(Variant("#FF8000").ColorValue().value, 0xFF8000u);
    EXPECT_EQ(Variant("&h00336699").ColorValue().value, 0x336699u);
    // Colours are read from "#" or "&h" hex and written back in the "&h" form with eight digits,
    // the top two 00.
    EXPECT_EQ(Variant(Color{0x336699}).StringValue(), "&h00336699");
}

TEST(VariantTest, DateTextRoundTrip) {
    const Date d{1700000000};
    const Variant text(Variant(d).StringValue());
    EXPECT_EQ(text.StringValue(), "2023-11-14 22:13:20");
    // A Date written as text and read back gives the same seconds.
    EXPECT_EQ(text.DateValue(), d);
}

TEST(VariantTest, ObjectsByIdentity) {
    struct Thing : Object {
        int n = 7;
    };
    auto thing = std::make_shared<Thing>();
    Variant v(thing);
    ASSERT_TRUE(v.ObjectAs<Thing>());
    EXPECT_EQ(v.ObjectAs<Thing>()->n, 7);
    // Objects are keys by identity: the same shared pointer matches, but a separate Thing with
    // equal contents does not.
    EXPECT_TRUE(v.SameKey(Variant(thing)));
    EXPECT_FALSE(v.SameKey(Variant(std::make_shared<Thing>())));
    // Asking an integer for a dictionary gives nullptr rather than a converted value.
    EXPECT_EQ(Variant(int32_t(3)).DictionaryValue(), nullptr);
}

// toInt cuts toward zero, clamps outside the int32_t range, maps infinity to the maximum and NaN
// to 0; toInt64 does the same for 64 bits, here taking -1e20 to its minimum.
TEST(NumbersTest, ToIntTruncatesTowardZero) {
    struct Case {
        double in;
        int32_t out;
    };
    const Case cases[] = {
        {0.0, 0},
        {2.999, 2},
        {-2.999, -2},
        {0.5, 0},
        {-0.5, 0},
        {1e12, std::numeric_limits<int32_t>::max()},
        {-1e12, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toInt(c.in), c.out) << c.in;
    }
    EXPECT_EQ(toInt64(-1e20), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(toInt64(12345678901.9), 12345678901LL);
}
