/*
 * Checks the text that XMLDictionary writes, mostly by comparing its lines one by one after Lines
 * splits the text returned by ExportXMLString. The checks cover the XML dictionary form and the
 * property-list form (the boolean argument). They cover the element written for each kind of
 * value, base64 data blocks, containers that are met twice, and escaping with a round trip through
 * LoadXML. The storage accessors, IndentNode and SaveXML on disk, including a save that fails
 * part-way, are checked directly. The two helpers below pick out either the single value line or
 * the body between the root tags.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PrefsTestSupport.h"
#include "platform/data/Dictionary.h"
#include "services/XMLDictionary.h"

using platform::Dictionary;
using platform::DictionaryPtr;
using platform::Variant;
using prefs_test::Lines;

namespace {

// Both forms open with this declaration, so the frame tests compare their first line against it.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// The element line that carries the one value of {"v": value}.
std::string ValueLine(const Variant& value, bool propertyList) {
    DictionaryPtr d = Dictionary::Create();
    d->SetValue("v", value);
    const std::vector<std::string> lines = Lines(XMLDictionary::ExportXMLString(d, propertyList));
    // The value sits after the declaration, the doctype, the root start tag and its key (index 4).
    // A property list also opens a <dict> under <plist>, which moves the value to index 5.
    const size_t at = propertyList ? 5 : 4;
    // A short export yields a string that cannot match any expected line, so the case fails
    // readably instead of indexing out of range.
    return lines.size() > at ? lines[at] : "(missing)";
}

// The lines of the document between the root's start tag and its end tag.
std::vector<std::string> BodyLines(const DictionaryPtr& d) {
    std::vector<std::string> lines = Lines(XMLDictionary::ExportXMLString(d, false));
    EXPECT_GE(lines.size(), 5u);
    // Drops the declaration, the doctype and the root start tag at the front, and the root end tag
    // and the empty piece after the last line break at the back. Five lines, as in the empty
    // document, leave an empty body.
    return std::vector<std::string>(lines.begin() + 3, lines.end() - 2);
}

}  // namespace

TEST(XMLDictionaryWriter, WritesTheExampleDocumentLineForLine) {
    DictionaryPtr d = Dictionary::Create();
    d->SetValue("Level", 2);
    d->SetValue("Score", 1250.0);
    d->SetValue("myAwards", Dictionary::Create());

    const std::string text = XMLDictionary::ExportXMLString(d, false);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 12u) << text;  // eleven lines and the final line break
    EXPECT_EQ(lines[0], kDeclaration);
    // rfind at position 0 only matches at the start, so this is a prefix test. Only the doctype's
    // fixed start and its tail are checked, leaving the part between them free.
    EXPECT_EQ(
        lines[1].rfind("<!DOCTYPE xmldict PUBLIC \"-//Ferncastle//DTD XMLDICT 1.1//EN\" \"", 0),
        0u);
    const std::string tail = "/DTDs/XMLDictionary-1.1.dtd\">";
    EXPECT_EQ(lines[1].substr(lines[1].size() - tail.size()), tail);
    const std::vector<std::string> rest(lines.begin() + 2, lines.end());
    EXPECT_EQ(rest, (std::vector<std::string>{"<xmldict version=\"1.1\">", "\t<key>Level</key>",
                                              "\t<integer>2</integer>", "\t<key>Score</key>",
                                              "\t<real>1250.0</real>", "\t<key>myAwards</key>",
                                              "\t<dict>", "\t</dict>", "</xmldict>", ""}));
    // Line breaks must be bare line feeds.
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

// Declaration, doctype, root start and root end, plus the empty piece after the final break.
TEST(XMLDictionaryWriter, EmptyDictionaryIsFourLines) {
    const std::vector<std::string> lines =
        Lines(XMLDictionary::ExportXMLString(Dictionary::Create(), false));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "<xmldict version=\"1.1\">");
    EXPECT_EQ(lines[3], "</xmldict>");
    EXPECT_EQ(lines[4], "");
}

TEST(XMLDictionaryWriter, EachKindOfValueHasItsElement) {
    struct Case {
        Variant value;
        bool propertyList;
        std::string line;
    };
    // Reals keep one fractional digit and drop a leading zero (0.25 gives .25, 1e-20 rounds to
    // .0). 1/3 is cut to fifteen digits. Colours are unpadded hex, so 0 gives #0. Kinds with no
    // element of their own (single, 64-bit integer, currency, object) give <null/> in the
    // dictionary form. The property-list form writes <false/> for nil, colours, objects and folder
    // items. The same date is written with a space in one form and in ISO form with Z in the
    // other.
    const Case cases[] = {
        {Variant(2.0), false, "\t<real>2.0</real>"},
        {Variant(0.25), false, "\t<real>.25</real>"},
        {Variant(0.0), false, "\t<real>.0</real>"},
        {Variant(-1.5), false, "\t<real>-1.5</real>"},
        {Variant(1.0 / 3.0), false, "\t<real>.333333333333333</real>"},
        {Variant(0.1), false, "\t<real>.1</real>"},
        {Variant(1e20), false, "\t<real>100000000000000000000.0</real>"},
        {Variant(1e-20), false, "\t<real>.0</real>"},
        {Variant(int32_t(-7)), false, "\t<integer>-7</integer>"},
        {Variant(int32_t(0)), false, "\t<integer>0</integer>"},
        {Variant(platform::Color{0x00FF8000}), false, "\t<color>#FF8000</color>"},
        {Variant(platform::Color{0}), false, "\t<color>#0</color>"},
        {Variant(platform::Color{0x00FF8000}), true, "\t<false/>"},
        {Variant(), false, "\t<null/>"},
        {Variant(), true, "\t<false/>"},
        {Variant(1.5f), false, "\t<null/>"},
        {Variant(int64_t(1) << 40), false, "\t<null/>"},
        {Variant(platform::Currency{25000}), false, "\t<null/>"},
        {Variant(std::make_shared<platform::Object>()), false, "\t<null/>"},
        {Variant(std::make_shared<platform::Object>()), true, "\t<false/>"},
        {Variant(true), false, "\t<true/>"},
        {Variant(false), true, "\t<false/>"},
        {Variant(std::string()), false, "\t<string></string>"},
        {Variant("Scrap Scout"), true, "\t<string>Scrap Scout</string>"},
        {Variant(int32_t(12)), true, "\t<integer>12</integer>"},
        {Variant(platform::Date{981173106}), false, "\t<date>2001-02-03 04:05:06</date>"},
        {Variant(platform::Date{981173106}), true, "\t<date>2001-02-03T04:05:06Z</date>"},
        {Variant(platform::FolderItem("/tmp/x")), true, "\t<false/>"},
    };
    for (const Case& c : cases) {
        // The kind number and the form identify which case failed.
        EXPECT_EQ(ValueLine(c.value, c.propertyList), c.line)
            << "kind " << int(c.value.GetKind()) << ", property list " << c.propertyList;
    }
}

// One hundred bytes make 136 base64 characters, split into three lines of 45 and a last line
// holding only the final "=". Each line is indented to the depth of the data element, two tabs
// here.
TEST(XMLDictionaryWriter, BytesGoInBase64LinesOf45AtTheElementsDepth) {
    std::string bytes;
    for (int i = 0; i < 100; ++i) {
        bytes += char(i);
    }
    DictionaryPtr inner = Dictionary::Create();
    inner->SetValue("blob", platform::Bytes{bytes});
    DictionaryPtr d = Dictionary::Create();
    d->SetValue("inner", inner);

    EXPECT_EQ(BodyLines(d), (std::vector<std::string>{
                                "\t<key>inner</key>",
                                "\t<dict>",
                                "\t\t<key>blob</key>",
                                "\t\t<data>",
                                "\t\tAAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gI",
                                "\t\tSIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BBQk",
                                "\t\tNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiYw=",
                                "\t\t=",
                                "\t\t</data>",
                                "\t</dict>",
                            }));
}

// The second time the shared dictionary is met, and again when d meets itself, only an empty dict
// is written. This keeps the output finite. Collection items have no keys, the integer key 3 is
// written as text, and entries come out in insertion order.
TEST(XMLDictionaryWriter, ContainersMetAgainAreWrittenEmptyAndCollectionsHaveNoKeys) {
    DictionaryPtr shared = Dictionary::Create();
    shared->SetValue("a", 1);
    platform::CollectionPtr list = platform::Collection::Create();
    list->Add(1);
    list->Add("two");
    list->Add(true);
    DictionaryPtr d = Dictionary::Create();
    d->SetValue("x", shared);
    d->SetValue("y", shared);
    d->SetValue("list", list);
    d->SetValue(int32_t(3), "three");
    d->SetValue("me", d);  // holds itself

    EXPECT_EQ(BodyLines(d), (std::vector<std::string>{
                                "\t<key>x</key>",
                                "\t<dict>",
                                "\t\t<key>a</key>",
                                "\t\t<integer>1</integer>",
                                "\t</dict>",
                                "\t<key>y</key>",
                                "\t<dict>",
                                "\t</dict>",
                                "\t<key>list</key>",
                                "\t<array>",
                                "\t\t<integer>1</integer>",
                                "\t\t<string>two</string>",
                                "\t\t<true/>",
                                "\t</array>",
                                "\t<key>3</key>",
                                "\t<string>three</string>",
                                "\t<key>me</key>",
                                "\t<dict>",
                                "\t</dict>",
                            }));
    // Needed because d holds a pointer to itself through "me".
    d->Clear();  // no reference cycle left behind
}

// The property-list form has Apple's doctype and a plist root wrapping a dict at column zero. The
// dict's entries sit one tab in, as in the dictionary form.
TEST(XMLDictionaryWriter, PropertyListVariantHasItsOwnFrame) {
    DictionaryPtr d = Dictionary::Create();
    d->SetValue("a", 1);
    const std::vector<std::string> lines = Lines(XMLDictionary::ExportXMLString(d, true));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         kDeclaration,
                         "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">",
                         "<plist version=\"1.0\">",
                         "<dict>",
                         "\t<key>a</key>",
                         "\t<integer>1</integer>",
                         "</dict>",
                         "</plist>",
                         "",
                     }));
}

// A property-list export is what property-list readers take: Python's
// plistlib reads one holding every kind the variant writes, dates included.
TEST(XMLDictionaryWriter, APropertyListExportIsReadByPythonsPlistlib) {
    // The test is skipped, not failed, where python3 or plistlib cannot run; the shell redirection
    // keeps that probe quiet.
    if (std::system("python3 -c 'import plistlib' >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not installed";
    }
    DictionaryPtr d = Dictionary::Create();
    d->SetValue("When", platform::Date{981173106});
    d->SetValue("Name", "Scrap Scout");
    d->SetValue("Level", 2);
    d->SetValue("Score", 1250.5);
    d->SetValue("Seen", true);
    d->SetValue("Bytes", platform::Bytes{std::string(50, 'x')});
    platform::CollectionPtr list = platform::Collection::Create();
    list->Add(1);
    list->Add("two");
    d->SetValue("List", list);
    DictionaryPtr inner = Dictionary::Create();
    inner->SetValue("Day", platform::Date{0});
    d->SetValue("Inner", inner);

    // mkdtemp fills in the Xs in place, so it needs the string's writable buffer. Afterwards
    // pattern names the new directory.
    std::string pattern = (std::filesystem::temp_directory_path() / "sorto-plist-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string file = pattern + "/export.plist";
    prefs_test::WriteFile(file, XMLDictionary::ExportXMLString(d, true));
    // The script prints the keys sorted, so the expected text does not depend on the order in the
    // file. Merging standard error into the output puts any Python traceback in the failure
    // message.
    const std::string command =
        "python3 -c 'import plistlib, sys\n"
        "d = plistlib.load(open(sys.argv[1], \"rb\"))\n"
        "for k in sorted(d): print(k, repr(d[k]))' '" +
        file + "' 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            output += buffer;
        }
        // pclose returns the script's exit status; a failed parse makes it nonzero.
        EXPECT_EQ(::pclose(pipe), 0) << output;
    }
    // The directory and file are removed before the output is compared.
    std::filesystem::remove_all(pattern);
    // Date 0 comes back as midnight on 1 January 1970, and bytes come back as a bytes object.
    EXPECT_EQ(output, "Bytes b'" + std::string(50, 'x') +
                          "'\n"
                          "Inner {'Day': datetime.datetime(1970, 1, 1, 0, 0)}\n"
                          "Level 2\n"
                          "List [1, 'two']\n"
                          "Name 'Scrap Scout'\n"
                          "Score 1250.5\n"
                          "Seen True\n"
                          "When datetime.datetime(2001, 2, 3, 4, 5, 6)\n");
}

// No name a player can type makes the file unreadable.
TEST(XMLDictionaryWriter, EscapesMarkupAndLeavesOutWhatXmlForbids) {
    // The typed text mixes markup characters, two control bytes, a run of four high bytes and a
    // trailing carriage return.
    const std::string typed = "Tom & Jerry <3> \"x\"\x01\x1F\xEF\xBF\xBE\xFF end\r";
    DictionaryPtr d = Dictionary::Create();
    d->SetValue("Name <&>", typed);
    const std::vector<std::string> body = BodyLines(d);
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[0], "\t<key>Name &lt;&amp;&gt;</key>");
    // The control bytes are left out, and the four high bytes come out as one three-byte sequence.
    // Quotes stay literal, and the carriage return is written as a character reference.
    EXPECT_EQ(body[1], "\t<string>Tom &amp; Jerry &lt;3&gt; \"x\"\xEF\xBF\xBD end&#13;</string>");

    DictionaryPtr back = Dictionary::Create();
    platform::BackendGuard backends;
    // A raw carriage return would be turned into a line feed by XML line-end handling. The &#13;
    // reference survives, so the value read back ends in \r.
    ASSERT_TRUE(XMLDictionary::LoadXML(back, XMLDictionary::ExportXMLString(d, false)));
    EXPECT_EQ(back->Lookup("Name <&>", "").StringValue(),
              "Tom & Jerry <3> \"x\"\xEF\xBF\xBD end\r");
}

TEST(XMLDictionaryWriter, IndentNodeLaysOutAroundANode) {
    platform::XmlNodePtr parent = platform::XmlNode::CreateElement("p");
    platform::XmlNodePtr child = platform::XmlNode::CreateElement("c");
    parent->AppendChild(child);
    // Level 2 puts a line break and two tabs before the child's start tag and before its end tag.
    // The parent's end tag then follows the child directly.
    XMLDictionary::IndentNode(*child, 2, true);
    EXPECT_EQ(parent->ToXml(), "<p>\n\t\t<c>\n\t\t</c></p>");
    XMLDictionary::IndentNode(*parent, 0, false);  // no parent: nothing before it
    EXPECT_EQ(parent->ToXml(), "<p>\n\t\t<c>\n\t\t</c></p>");
}

// Dictionaries look keys up without regard to case ("K" finds "k"), and collections have no keys.
// Indexes are zero-based here, while Collection::Item is one-based, as Item(2) shows. Values of
// any other kind count as empty and ignore stores.
TEST(XMLDictionaryWriter, StorageAccessorsTreatDictionariesAndCollectionsAlike) {
    using namespace XMLDictionary;
    DictionaryPtr d = Dictionary::Create();
    d->SetValue("k", 5);
    platform::CollectionPtr c = platform::Collection::Create();
    c->Add("first");
    const Variant dict(d), coll(c), other(7);

    EXPECT_EQ(StorageCount(dict), 1);
    EXPECT_EQ(StorageCount(coll), 1);
    EXPECT_EQ(StorageCount(other), 0);
    EXPECT_EQ(StorageKey(dict, 0).StringValue(), "k");
    EXPECT_TRUE(StorageKey(coll, 0).IsNil());
    EXPECT_TRUE(StorageKey(dict, 1).IsNil());
    EXPECT_EQ(StorageValue(dict, 0).IntegerValue(), 5);
    EXPECT_EQ(StorageValue(coll, 0).StringValue(), "first");
    EXPECT_TRUE(StorageValue(coll, 1).IsNil());
    EXPECT_EQ(StorageByKey(dict, "K").IntegerValue(), 5);
    EXPECT_TRUE(StorageByKey(dict, "missing").IsNil());
    EXPECT_TRUE(StorageByKey(coll, "k").IsNil());

    // Replaces the entry under "k" rather than adding a second one, as Count 1 below shows.
    StoreValue("K", 6, dict);        // replaces
    StoreValue(Variant(), 9, dict);  // Nil key: nothing
    // A collection ignores the key and appends the value.
    StoreValue("ignored", "second", coll);
    StoreValue("x", 1, other);
    EXPECT_EQ(d->Count(), 1);
    EXPECT_EQ(d->Value("k").IntegerValue(), 6);
    ASSERT_EQ(c->Count(), 2);
    EXPECT_EQ(c->Item(2).StringValue(), "second");
}

class SaveXMLTest : public prefs_test::PrefsFolderTest {};

// The old file is far longer than the new document, so equality shows no tail of it is left
// behind.
TEST_F(SaveXMLTest, ReplacesTheWholeFile) {
    const prefs_test::fs::path path = configHome / "doc.xml";
    prefs_test::WriteFile(path, std::string(10000, 'x'));
    DictionaryPtr d = Dictionary::Create();
    d->SetValue("a", 1);
    EXPECT_TRUE(XMLDictionary::SaveXML(d, platform::FolderItem(path.string()), false));
    EXPECT_EQ(prefs_test::ReadFile(path), XMLDictionary::ExportXMLString(d, false));
}

TEST_F(SaveXMLTest, AFailedSaveIsReportedAndLeavesTheOldFileWhole) {
    const prefs_test::fs::path path = configHome / "doc.xml";
    prefs_test::WriteFile(path, "old content");
    DictionaryPtr d = Dictionary::Create();
    // The 8192-byte string makes the document far larger than the 64-byte limit set below.
    d->SetValue("big", std::string(8192, 'b'));

    // The disk "fills up" part-way through the write.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 64;
    // By default SIGXFSZ ends the process when a write goes past the size limit. Ignoring it makes
    // the write fail instead, so SaveXML can report the failure.
    const sighandler_t oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = XMLDictionary::SaveXML(d, platform::FolderItem(path.string()), false);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(prefs_test::ReadFile(path), "old content");
    // A save into a folder that does not exist must also report failure.
    EXPECT_FALSE(XMLDictionary::SaveXML(
        d, platform::FolderItem((configHome / "no" / "doc.xml").string()), false));
}
