/*
 * Tests the reader for the xmldict and property-list XML forms of a Dictionary. It covers round
 * trips through the writer, which roots and versions are accepted, lenient reading of value texts,
 * and counting of elements that do not pair into a key and a value. It also covers merging into an
 * existing dictionary, logging of malformed text, refusal to expand document-type entities,
 * reading from a file, and NodeContents. Tests check the debug log through Log(). A refused root
 * or version only returns false, while text that is not well-formed XML returns false and adds one
 * log entry.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>
#include <vector>

#include "PrefsTestSupport.h"
#include "platform/data/Dictionary.h"
#include "platform/system/DebugLog.h"
#include "services/XMLDictionary.h"

using platform::Collection;
using platform::Dictionary;
using platform::DictionaryPtr;
using platform::Variant;

namespace {

// Reads an "xmldict" document made of the given pairs.
bool ReadPairs(const DictionaryPtr& into, const std::string& pairs) {
    // The pairs are placed inside a version 1.1 xmldict root after an XML declaration, so callers
    // only write key and value elements.
    return XMLDictionary::LoadXML(
        into, "<?xml version=\"1.0\"?>\n<xmldict version=\"1.1\">" + pairs + "</xmldict>\n");
}

// Every test here keeps the debug log to itself.
class XMLDictionaryReader : public ::testing::Test {
protected:
    platform::BackendGuard backends;
    static const std::vector<std::string>& Log() { return platform::DebugLog::Recorded(); }
};

}  // namespace

// Every kind a Dictionary can hold is written with ExportXMLString (false gives the xmldict form)
// and read back. Keys return as Strings in the same order, so integer key 3 comes back as "3". A
// third keeps 15 significant digits. An empty Bytes value, the int64 and the single-precision
// value all come back nil. Collection items are numbered from 1.
TEST_F(XMLDictionaryReader, ReadsBackWhatTheWriterWrote) {
    DictionaryPtr inner = Dictionary::Create();
    inner->SetValue("deep", true);
    platform::CollectionPtr list = Collection::Create();
    list->Add(1);
    list->Add(Dictionary::Create());
    list->Add(platform::Color{0x123456});
    DictionaryPtr d = Dictionary::Create();
    d->SetValue("nil", Variant());
    d->SetValue("int", int32_t(-2147483647 - 1));
    d->SetValue("real", 1.0 / 3.0);
    d->SetValue("date", platform::Date{981173106});
    d->SetValue("text", " two  blanks \tand a tab ");
    d->SetValue("yes", true);
    d->SetValue("no", false);
    d->SetValue("colour", platform::Color{0xFF8000});
    d->SetValue("inner", inner);
    d->SetValue("list", list);
    d->SetValue("bytes", platform::Bytes{std::string("\0\x01\xFFzz", 5)});
    d->SetValue("noBytes", platform::Bytes{});
    d->SetValue("file", platform::FolderItem("/home/player/garbage.txt"));
    d->SetValue(int32_t(3), "three");
    d->SetValue("int64", int64_t(1) << 40);
    d->SetValue("single", 1.5f);

    DictionaryPtr back = Dictionary::Create();
    ASSERT_TRUE(XMLDictionary::LoadXML(back, XMLDictionary::ExportXMLString(d, false)));
    EXPECT_TRUE(Log().empty());
    ASSERT_EQ(back->Count(), d->Count());
    for (int i = 0; i < d->Count(); ++i) {  // same order, keys as Strings
        EXPECT_EQ(back->Key(i), Variant(d->Key(i).StringValue()));
    }
    EXPECT_TRUE(back->Value("nil").IsNil());
    EXPECT_EQ(back->Value("int"), Variant(int32_t(-2147483647 - 1)));
    EXPECT_EQ(back->Value("real"), Variant(0.333333333333333));
    EXPECT_EQ(back->Value("date"), Variant(platform::Date{981173106}));
    EXPECT_EQ(back->Value("text"), Variant(" two  blanks \tand a tab "));
    EXPECT_EQ(back->Value("yes"), Variant(true));
    EXPECT_EQ(back->Value("no"), Variant(false));
    EXPECT_EQ(back->Value("colour"), Variant(platform::Color{0xFF8000}));
    EXPECT_EQ(back->Value("inner").DictionaryValue()->Value("deep"), Variant(true));
    const platform::CollectionPtr listBack = back->Value("list").CollectionValue();
    ASSERT_TRUE(listBack);
    ASSERT_EQ(listBack->Count(), 3);
    EXPECT_EQ(listBack->Item(1), Variant(1));
    EXPECT_EQ(listBack->Item(2).DictionaryValue()->Count(), 0);
    EXPECT_EQ(listBack->Item(3), Variant(platform::Color{0x123456}));
    EXPECT_EQ(back->Value("bytes").BytesValue().data, std::string("\0\x01\xFFzz", 5));
    EXPECT_TRUE(back->Value("noBytes").IsNil());
    ASSERT_TRUE(back->Value("file").FolderItemValue());
    EXPECT_EQ(back->Value("file").FolderItemValue()->Path(), "/home/player/garbage.txt");
    EXPECT_EQ(back->Value("3"), Variant("three"));
    EXPECT_TRUE(back->Value("int64").IsNil());
    EXPECT_TRUE(back->Value("single").IsNil());

    // The property-list variant reads back too.
    DictionaryPtr plist = Dictionary::Create();
    // In the property-list form (true) the colour comes back as false, while nested dictionaries
    // still come back whole.
    ASSERT_TRUE(XMLDictionary::LoadXML(plist, XMLDictionary::ExportXMLString(d, true)));
    EXPECT_EQ(plist->Value("colour"), Variant(false));
    EXPECT_EQ(plist->Value("inner").DictionaryValue()->Value("deep"), Variant(true));
}

TEST_F(XMLDictionaryReader, RootAndVersionDecideWhetherADocumentIsRead) {
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {"<xmldict version=\"1.2\"><key>a</key><integer>1</integer></xmldict>", false},
        {"<xmldict version=\"1.1\"><key>a</key><integer>1</integer></xmldict>", true},
        {"<xmldict version=\"1.10\"><key>a</key><integer>1</integer></xmldict>", true},
        {"<xmldict><key>a</key><integer>1</integer></xmldict>", true},
        {"<settings version=\"1.0\"><key>a</key><integer>1</integer></settings>", true},
        {"<plist version=\"1.0\"><array/></plist>", false},
        {"<plist version=\"1.0\"> </plist>", false},
        {"<plist version=\"1.1\"><dict><key>a</key><integer>1</integer></dict></plist>", false},
        {"<PList><!-- first --> <DICT><KEY>a</KEY><INTEGER>1</INTEGER></DICT></PList>", true},
    };
    for (const Case& c : cases) {
        DictionaryPtr d = Dictionary::Create();
        EXPECT_EQ(XMLDictionary::LoadXML(d, std::string(c.text)), c.accepted) << c.text;
        EXPECT_EQ(d->Count(), c.accepted ? 1 : 0) << c.text;
        if (c.accepted) {
            EXPECT_EQ(d->Lookup("A", Variant()), Variant(1)) << c.text;
        }
    }
    EXPECT_TRUE(Log().empty());  // refusals are not logged
}

// Integers take their leading digits and stop: "12abc" gives 12, "-1.9" gives -1 and "x" gives 0.
// Overflow stops at INT32_MAX or INT32_MIN. Reals take a plain decimal and ignore an exponent, so
// "1e5" gives 1, and overflow gives DBL_MAX.
TEST_F(XMLDictionaryReader, ReadsValueTextsLeniently) {
    // 5000 digits exceed the range of both int32 and double, and after a leading point they give a
    // repeating fraction equal to 7/9.
    const std::string manyDigits(5000, '7');
    struct Case {
        std::string element;
        Variant expected;
    };
    // Colours are hex with or without '#', saturate at 0xFFFFFFFF, and non-hex text gives 0.
    // "2001-02-03T04:05:06Z" reads like the space-separated form. The date alone and the 24:00:00
    // time give the same value, 14706 less, which is 4*3600+5*60+6. A bad month or a huge negative
    // year gives an empty Date.
    const Case cases[] = {
        {"<integer>12abc</integer>", Variant(12)},
        {"<integer>x</integer>", Variant(0)},
        {"<integer>-1.9</integer>", Variant(-1)},
        {"<integer>" + manyDigits + "</integer>", Variant(INT32_MAX)},
        {"<integer>-" + manyDigits + "</integer>", Variant(INT32_MIN)},
        {"<real>.25</real>", Variant(0.25)},
        {"<real>-1.5</real>", Variant(-1.5)},
        {"<real>7.</real>", Variant(7.0)},
        {"<real>1e5</real>", Variant(1.0)},
        {"<real>" + manyDigits + "</real>", Variant(DBL_MAX)},
        {"<real>." + manyDigits + "</real>", Variant(7.0 / 9.0)},
        {"<color>#FF8000</color>", Variant(platform::Color{0xFF8000})},
        {"<color>#0</color>", Variant(platform::Color{0})},
        {"<color>ff8000</color>", Variant(platform::Color{0xFF8000})},
        {"<color>#123456789</color>", Variant(platform::Color{0xFFFFFFFF})},
        {"<color>none</color>", Variant(platform::Color{0})},
        {"<date>2001-02-03 04:05:06</date>", Variant(platform::Date{981173106})},
        {"<date>2001-02-03T04:05:06Z</date>", Variant(platform::Date{981173106})},
        {"<date>2001-02-03</date>", Variant(platform::Date{981158400})},
        {"<date>2001-02-03 24:00:00</date>", Variant(platform::Date{981158400})},
        {"<date>2001-13-03</date>", Variant(platform::Date{})},
        {"<date>-2147483648-01-01</date>", Variant(platform::Date{})},
        {"<string>Salt & Pepper</string>", Variant("Salt and Pepper")},
        {"<string>one<br />two</string>", Variant("onetwo")},
        {"<string>   </string>", Variant("   ")},
        {"<string>a<b>c</b><!--n--><![CDATA[<d>]]></string>",
         Variant("a<b>c</b><!--n--><![CDATA[<d>]]>")},
        {"<string>x&#13;y&amp;&lt;</string>", Variant("x\ry&<")},
        {"<string>a\r\nb\rc</string>", Variant("a\nb\nc")},
        {"<data></data>", Variant()},
        {"<data>\n\tSGVs\n\tbG8=\n\t</data>", Variant(platform::Bytes{"Hello"})},
        {"<file>cmVsYXRpdmU=</file>", Variant()},  // "relative": no item
        {"<null/>", Variant()},
        {"<TRUE/>", Variant(true)},
    };
    // Strings keep inner markup, comments and CDATA as raw text but drop the br element. They turn
    // a lone & between blanks into the word "and", decode character references, and change CR LF
    // or CR to LF. Data ignores the white space around its base64 lines, and empty data gives nil.
    for (const Case& c : cases) {
        DictionaryPtr d = Dictionary::Create();
        ASSERT_TRUE(ReadPairs(d, "<key>v</key>" + c.element)) << c.element.substr(0, 80);
        ASSERT_TRUE(d->HasKey("v")) << c.element.substr(0, 80);
        EXPECT_EQ(d->Value("v"), c.expected) << c.element.substr(0, 80);
        // The kind is compared as well as the value, so nil, a zero Color and an empty Date must
        // each come back as their own kind.
        EXPECT_EQ(d->Value("v").GetKind(), c.expected.GetKind()) << c.element.substr(0, 80);
    }
}

// What does not pair up is dropped, and counted as passed over with the
// first one's name, so that a file holding more than it yields can be told
// from one read whole; nothing the writer writes is passed over.
TEST_F(XMLDictionaryReader, PairsThatDoNotFitAreDroppedAndCounted) {
    // The document yields no entries and counts six elements passed over, the first of them a key
    // element.
    DictionaryPtr d = Dictionary::Create();
    XMLDictionary::Skipped skipped;
    ASSERT_TRUE(XMLDictionary::LoadXML(
        d,
        "<xmldict version=\"1.1\">\n\t<!-- a note -->"
        "<key>a</key><key>b</key><integer>1</integer>"          // two keys in a row: 2 dropped
        "<integer>2</integer>"                                  // a value without a key
        "<key>c</key><unknown>3</unknown><integer>4</integer>"  // unknown element: 2 dropped
        "<key>d</key></xmldict>",                               // a key with no value
        &skipped));
    EXPECT_EQ(d->Count(), 0);
    EXPECT_EQ(skipped.count, 6);
    EXPECT_EQ(skipped.first, "key");

    DictionaryPtr written = Dictionary::Create();
    platform::CollectionPtr list = Collection::Create();
    list->Add(Variant());
    list->Add(Dictionary::Create());
    written->SetValue("nil", Variant());
    written->SetValue("list", list);
    written->SetValue("colour", platform::Color{0xFF8000});
    written->SetValue("file", platform::FolderItem("/home/player/garbage.txt"));
    struct Case {
        const char* what;
        std::string text;
        int32_t skipped;
        const char* first;
    };
    // Keys inside an array are ignored without being counted. An unknown element nested two levels
    // down is counted under its own name. A plist with more than one top-level element counts the
    // second dict and the note, naming dict first.
    const Case cases[] = {
        {"what the writer wrote", XMLDictionary::ExportXMLString(written, false), 0, ""},
        {"what the writer wrote as a property list", XMLDictionary::ExportXMLString(written, true),
         0, ""},
        {"keys in an array, which are ignored",
         "<xmldict><key>list</key><array><key>k</key><integer>1</integer>"
         "<integer>2</integer></array></xmldict>",
         0, ""},
        {"an unknown element deep down",
         "<settings><key>a</key><dict><key>b</key><array><set/></array></dict></settings>", 1,
         "set"},
        {"a misspelt dictionary", "<xmldict><key>a</key><dictionary/></xmldict>", 1,
         "dictionary"},
        {"a property list with more than its dictionary",
         "<plist><dict/><dict><key>a</key><true/></dict><note/></plist>", 2, "dict"},
    };
    for (const Case& c : cases) {
        DictionaryPtr read = Dictionary::Create();
        XMLDictionary::Skipped counted;
        EXPECT_TRUE(XMLDictionary::LoadXML(read, c.text, &counted)) << c.what;
        EXPECT_EQ(counted.count, c.skipped) << c.what;
        EXPECT_EQ(counted.first, c.first) << c.what;
    }
    // Reading the property-list form restores the list with both its nil item and its empty
    // dictionary.
    XMLDictionary::LoadXML(d, std::string(cases[1].text));
    ASSERT_TRUE(d->Value("list").CollectionValue());
    EXPECT_EQ(d->Value("list").CollectionValue()->Count(), 2);
}

// A key naming a dictionary already present, matched without regard to case ("prefs" finds
// "Prefs"), fills that same dictionary instead of replacing it. Inner keys match the same way, so
// "KEEP" overwrites "keep", and entries the document does not name are kept.
TEST_F(XMLDictionaryReader, DictionaryMergesIntoTheOneAlreadyThere) {
    DictionaryPtr prefs = Dictionary::Create();
    prefs->SetValue("keep", 1);
    DictionaryPtr d = Dictionary::Create();
    d->SetValue("Prefs", prefs);
    d->SetValue("other", 5);
    ASSERT_TRUE(ReadPairs(d,
                          "<key>prefs</key><dict><key>new</key><integer>2</integer>"
                          "<key>KEEP</key><integer>3</integer></dict>"));
    EXPECT_EQ(d->Value("prefs").DictionaryValue(), prefs);  // the same dictionary, filled
    EXPECT_EQ(prefs->Count(), 2);
    EXPECT_EQ(prefs->Value("keep"), Variant(3));
    EXPECT_EQ(prefs->Value("new"), Variant(2));
    EXPECT_EQ(d->Value("other"), Variant(5));  // entries the document does not name stay
}

TEST_F(XMLDictionaryReader, MalformedTextIsLoggedWithItsLineAndReadsNothing) {
    DictionaryPtr d = Dictionary::Create();
    d->SetValue("before", 1);
    const std::string line4 = "\t<string>Salt&Pepper</string>";
    EXPECT_FALSE(XMLDictionary::LoadXML(
        d, std::string("<?xml version=\"1.0\"?>\r\n<xmldict>\r\n\t<key>a</key>\r\n") + line4 +
               "\r\n</xmldict>\r\n"));
    EXPECT_EQ(d->Count(), 1);
    ASSERT_EQ(Log().size(), 1u);
    const std::string& entry = Log()[0];
    EXPECT_EQ(entry.rfind("line:4:", 0), 0u) << entry;
    EXPECT_EQ(entry.substr(entry.size() - line4.size() - 4), ", \"" + line4 + "\"") << entry;

    // A long line is cut to its first 128 characters.
    const std::string longLine = "<key>" + std::string(300, 'k') + "</key><integer>1</integr>";
    EXPECT_FALSE(XMLDictionary::LoadXML(d, "<xmldict>\n\n\n" + longLine + "\n</xmldict>"));
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[1].rfind("line:4:", 0), 0u) << Log()[1];
    EXPECT_NE(Log()[1].find(", \"" + longLine.substr(0, 128) + "\""), std::string::npos)
        << Log()[1];

    // When the position names no line with text, the entry says so.
    EXPECT_FALSE(XMLDictionary::LoadXML(d, std::string()));
    ASSERT_EQ(Log().size(), 3u);
    EXPECT_EQ(Log()[2].rfind("line:1:1, ", 0), 0u) << Log()[2];
    EXPECT_NE(Log()[2].find(", \"No Data in line:1:1 of 0\""), std::string::npos) << Log()[2];
    // After all three failures the dictionary still holds only its first entry.
    EXPECT_EQ(d->Count(), 1);
}

// The DOCTYPE declares an external subset and two entities, one naming the temporary file and one
// internal. The document is still read, but both references stay in the string as literal text, so
// neither the file's contents nor the internal replacement text appear.
TEST_F(XMLDictionaryReader, NeverLoadsWhatTheDocumentTypeNames) {
    const prefs_test::fs::path secret =
        prefs_test::fs::temp_directory_path() / ("sorto-secret-" + std::to_string(::getpid()));
    prefs_test::WriteFile(secret, "SECRET");
    const std::string text =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE xmldict SYSTEM \"file://" + secret.string() +
        "\" [\n<!ENTITY leak SYSTEM \"file://" + secret.string() +
        "\">\n<!ENTITY inner \"INNER\">\n]>\n"
        "<xmldict version=\"1.1\"><key>a</key><string>&leak;&inner;</string></xmldict>\n";
    DictionaryPtr d = Dictionary::Create();
    EXPECT_TRUE(XMLDictionary::LoadXML(d, text));
    EXPECT_EQ(d->Lookup("a", Variant()), Variant("&leak;&inner;"));
    prefs_test::fs::remove(secret);
}

// A FolderItem is read from its file. Once the file is removed, the call returns false and the
// dictionary keeps the entry from the first read.
TEST_F(XMLDictionaryReader, ReadsAFileAndReportsOneThatCannotBeRead) {
    const prefs_test::fs::path path = prefs_test::fs::temp_directory_path() /
                                      ("sorto-read-" + std::to_string(::getpid()) + ".xml");
    prefs_test::WriteFile(path, "<xmldict><key>a</key><integer>5</integer></xmldict>");
    DictionaryPtr d = Dictionary::Create();
    EXPECT_TRUE(XMLDictionary::LoadXML(d, platform::FolderItem(path.string())));
    EXPECT_EQ(d->Lookup("a", Variant()), Variant(5));
    prefs_test::fs::remove(path);
    EXPECT_FALSE(XMLDictionary::LoadXML(d, platform::FolderItem(path.string())));
    EXPECT_EQ(d->Count(), 1);
}

// NodeContents gives an element's inner content. Entities in text are decoded, while child
// elements are written back as markup with their attributes, and the empty element comes out in
// the short form <e/>.
TEST_F(XMLDictionaryReader, NodeContentsJoinsTextAndMarkup) {
    platform::XmlParseError error;
    const platform::XmlNodePtr doc =
        platform::XmlDocument::Parse("<s>a &amp; <i x=\"1\">b</i><e/> c</s>", error);
    ASSERT_TRUE(doc);
    EXPECT_EQ(XMLDictionary::NodeContents(*doc->FirstElementChild()), "a & <i x=\"1\">b</i><e/> c");
}
