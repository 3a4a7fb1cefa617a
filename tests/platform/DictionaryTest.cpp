#include <gtest/gtest.h>

#include "platform/base/Text.h"
#include "platform/data/Dictionary.h"

using namespace platform;

TEST(DictionaryTest, StringKeysIgnoreCase) {
    auto d = Dictionary::Create();
    d->SetValue("Level", int32_t(3));
    EXPECT_TRUE(d->HasKey("level"));
    EXPECT_TRUE(d->HasKey("LEVEL"));
    EXPECT_EQ(d->Value("level").IntegerValue(), 3);
    // Setting through another spelling replaces the value and keeps the first spelling.
    d->SetValue("LEVEL", int32_t(4));
    EXPECT_EQ(d->Count(), 1);
    EXPECT_EQ(d->Key(0).StringValue(), "Level");
    EXPECT_EQ(d->Value("Level").IntegerValue(), 4);
}

// Keys in other scripts are found in any case, by Unicode's folding, which
// is the same whatever the locale: the Turkish capital I with a dot folds to
// i with a dot above, I to i, and the dotless i stays itself.
TEST(DictionaryTest, KeysInEveryScriptIgnoreCase) {
    struct Case {
        const char* stored;
        const char* looked;
        bool found;
    };
    const Case cases[] = {
        {"\xC3\x96lkanne", "\xC3\xB6lKANNE", true},  // Ölkanne, ölKANNE
        {"\xC3\x96lkanne", "olkanne", false},        // no accent is not another case
        {"\xC5\x81\xC3\x93"
         "D\xC5\xB9",
         "\xC5\x82\xC3\xB3"
         "d\xC5\xBA",
         true},  // ŁÓDŹ, łódź
        {"\xD0\x9C\xD0\x9E\xD0\xA1\xD0\x9A\xD0\x92\xD0\x90",
         "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", true},  // МОСКВА, москва
        // Turkish: İSTANBUL and i̇stanbul (i, combining dot above); ISPARTA and
        // isparta; the dotless ı is a letter of its own.
        {"\xC4\xB0STANBUL", "i\xCC\x87stanbul", true},
        {"ISPARTA", "isparta", true},
        {"\xC4\xB1spanak", "ISPANAK", false},
        {"\xC4\xB1spanak", "\xC4\xB0SPANAK", false},
        // German: ß is ss in capitals, and so is the capital ẞ.
        {"Stra\xC3\x9F"
         "e",
         "STRASSE", true},
        {"STRA\xE1\xBA\x9E"
         "E",
         "stra\xC3\x9F"
         "e",
         true},
        {"Stra\xC3\x9F"
         "e",
         "Strase", false},
        // Greek: the final sigma ς is the capital Σ as much as σ is.
        {"\xCE\x9F\xCE\x94\xCE\xA5\xCE\xA3\xCE\xA3\xCE\x95\xCE\xA5\xCE\xA3",
         "\xCE\xBF\xCE\xB4\xCF\x85\xCF\x83\xCF\x83\xCE\xB5\xCF\x85\xCF\x82", true},  // ΟΔΥΣΣΕΥΣ
        {"\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x9F\xCE\xA3", "\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCF\x83",
         true},  // ΣΟΦΟΣ, σοφοσ
        // Armenian: ՀԱՅԱՍՏԱՆ, հայաստան.
        {"\xD5\x80\xD4\xB1\xD5\x85\xD4\xB1\xD5\x8D\xD5\x8F\xD4\xB1\xD5\x86",
         "\xD5\xB0\xD5\xA1\xD5\xB5\xD5\xA1\xD5\xBD\xD5\xBF\xD5\xA1\xD5\xB6", true},
        // Cherokee: ᏣᎳᎩ in capitals, in small letters and mixed; small and
        // capital ye.
        {"\xE1\x8F\xA3\xE1\x8E\xB3\xE1\x8E\xA9", "\xEA\xAE\xB3\xEA\xAE\x83\xEA\xAD\xB9", true},
        {"\xEA\xAE\xB3\xEA\xAE\x83\xEA\xAD\xB9", "\xE1\x8F\xA3\xEA\xAE\x83\xE1\x8E\xA9", true},
        {"\xE1\x8F\xB8", "\xE1\x8F\xB0", true},
        {"\xE1\x8F\xA3\xE1\x8E\xB3\xE1\x8E\xA9", "\xE1\x8F\xA3\xE1\x8E\xB3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + c.looked);
        auto d = Dictionary::Create();
        d->SetValue("first", int32_t(1));
        d->SetValue(c.stored, int32_t(2));
        d->SetValue("last", int32_t(3));
        EXPECT_EQ(d->HasKey(c.looked), c.found);
        EXPECT_EQ(d->Lookup(c.looked, int32_t(0)).IntegerValue(), c.found ? 2 : 0);
        // The same key by another spelling replaces the value and keeps its place.
        d->SetValue(c.looked, int32_t(4));
        EXPECT_EQ(d->Count(), c.found ? 3 : 4);
        EXPECT_EQ(d->Key(1).StringValue(), c.stored);
        EXPECT_EQ(EqualsIgnoreCase(c.stored, c.looked), c.found);
        if (c.found) {
            EXPECT_EQ(HashIgnoreCase(c.stored), HashIgnoreCase(c.looked));
        }
    }
}

TEST(DictionaryTest, InsertionOrderAndChangedValueKeepsPlace) {
    auto d = Dictionary::Create();
    const char* keys[] = {"zeta", "alpha", "Mid", "beta"};
    for (int i = 0; i < 4; ++i) {
        d->SetValue(keys[i], int32_t(i));
    }
    d->SetValue("ALPHA", std::string("changed"));
    ASSERT_EQ(d->Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d->Key(i).StringValue(), keys[i]);
    }
    EXPECT_EQ(d->ValueAt(1).StringValue(), "changed");

    d->Remove("mid");
    ASSERT_EQ(d->Count(), 3);
    EXPECT_EQ(d->Key(2).StringValue(), "beta");
    EXPECT_EQ(d->Value("BETA").IntegerValue(), 3);
}

TEST(DictionaryTest, KeysOfDifferentKindsAreDistinct) {
    auto d = Dictionary::Create();
    d->SetValue(int32_t(0), std::string("integer"));
    d->SetValue("0", std::string("string"));
    d->SetValue(false, std::string("boolean"));
    d->SetValue(Variant(), std::string("nil"));
    EXPECT_EQ(d->Count(), 4);
    EXPECT_EQ(d->Value(int32_t(0)).StringValue(), "integer");
    EXPECT_EQ(d->Value("0").StringValue(), "string");
    EXPECT_EQ(d->Value(false).StringValue(), "boolean");
    EXPECT_EQ(d->Value(Variant()).StringValue(), "nil");
    // The two integer widths name the same key.
    EXPECT_EQ(d->Value(int64_t(0)).StringValue(), "integer");
}

TEST(DictionaryTest, SharedByReference) {
    auto d = Dictionary::Create();
    Variant first(d);
    Variant second = first;
    first.DictionaryValue()->SetValue("score", 1250.0);
    EXPECT_EQ(second.DictionaryValue().get(), d.get());
    EXPECT_DOUBLE_EQ(second.DictionaryValue()->Value("Score").DoubleValue(), 1250.0);

    // A dictionary as a key is found by identity, not by content.
    auto outer = Dictionary::Create();
    outer->SetValue(Variant(d), int32_t(1));
    EXPECT_TRUE(outer->HasKey(Variant(d)));
    EXPECT_FALSE(outer->HasKey(Variant(Dictionary::Create())));
}

TEST(DictionaryTest, MissingKeysAndIndexes) {
    auto d = Dictionary::Create();
    d->SetValue("a", int32_t(1));
    EXPECT_THROW(d->Value("b"), KeyNotFoundException);
    EXPECT_THROW(d->Remove("b"), KeyNotFoundException);
    EXPECT_THROW(d->Key(1), OutOfBoundsException);
    EXPECT_THROW(d->ValueAt(-1), OutOfBoundsException);
    EXPECT_EQ(d->Lookup("b", int32_t(9)).IntegerValue(), 9);
    d->Clear();
    EXPECT_EQ(d->Count(), 0);
    EXPECT_FALSE(d->HasKey("a"));
}

TEST(DictionaryTest, ManyKeysStayFindableAfterRemovals) {
    auto d = Dictionary::Create();
    for (int i = 0; i < 500; ++i) {
        d->SetValue("key" + std::to_string(i), int32_t(i));
    }
    for (int i = 0; i < 500; i += 2) {
        d->Remove("KEY" + std::to_string(i));
    }
    ASSERT_EQ(d->Count(), 250);
    for (int i = 0; i < 250; ++i) {
        const int original = 2 * i + 1;
        EXPECT_EQ(d->Key(i).StringValue(), "key" + std::to_string(original));
        EXPECT_EQ(d->Value("Key" + std::to_string(original)).IntegerValue(), original);
    }
}

TEST(CollectionTest, ItemsNumberedFromOne) {
    auto c = Collection::Create();
    c->Add(int32_t(10));
    c->Add(std::string("twenty"), "Second");
    c->Add(30.5);
    ASSERT_EQ(c->Count(), 3);
    EXPECT_EQ(c->Item(1).IntegerValue(), 10);
    EXPECT_EQ(c->Item(2).StringValue(), "twenty");
    EXPECT_EQ(c->Item("second").StringValue(), "twenty");
    EXPECT_TRUE(c->Item("missing").IsNil());
    EXPECT_THROW(c->Item(0), OutOfBoundsException);
    EXPECT_THROW(c->Item(4), OutOfBoundsException);
    c->Remove(1);
    EXPECT_EQ(c->Item(1).StringValue(), "twenty");
    c->Remove("SECOND");
    EXPECT_DOUBLE_EQ(c->Item(1).DoubleValue(), 30.5);
    EXPECT_EQ(c->Count(), 1);
}
