#include <gtest/gtest.h>

#include "platform/Dictionary.h"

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

TEST(DictionaryTest, NonAsciiKeysIgnoreCase) {
    auto d = Dictionary::Create();
    d->SetValue("Ölkanne", true);
    EXPECT_TRUE(d->HasKey("ölKANNE"));
    EXPECT_FALSE(d->HasKey("olkanne"));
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
