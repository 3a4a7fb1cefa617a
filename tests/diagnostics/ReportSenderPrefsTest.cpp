#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <regex>
#include <set>

#include "ReportSenderFixture.h"
#include "platform/system/DebugLog.h"

namespace diag_test {
namespace {

using platform::Variant;

class ReportSenderPrefs : public ReportSenderTest {
protected:
    static std::string Bytes(std::initializer_list<int> values) {
        std::string bytes;
        for (const int v : values) {
            bytes += char(v);
        }
        return bytes;
    }

    // The five entries a send saves, in its order.
    static platform::DictionaryPtr SentEntries() {
        return Entries({{"UserName", "Ann"},
                        {"UsereMail", "ann@example.org"},
                        {"Width", int32_t(500)},
                        {"height", int32_t(500)},
                        {"GeneratorID", "41424344-4546-4748-494A4B4C-4D4E4F50"}});
    }

    static platform::DictionaryPtr Read(const std::string& bytes) {
        return ReportSender::ReadPrefsBytes(bytes, "Dunhollow", "ErrorReporter");
    }
};

TEST_F(ReportSenderPrefs, TheFileBeginsWithItsHeaderAndStoresItemsBigEndian) {
    const std::string bytes = ReportSender::PrefsBytes(SentEntries(), "Dunhollow", "ErrorReporter");
    const std::string header = std::string("TDBPF") + Bytes({0x01, 0x00, 0x00, 0x09}) +
                               "Dunhollow" + Bytes({0x00, 0x0D}) + "ErrorReporter" +
                               Bytes({0x00, 0x05});
    ASSERT_EQ(header.size(), 35u);
    EXPECT_EQ(bytes.substr(0, 35), header);
    const std::string width =
        Bytes({0x08, 0x00, 0x05}) + "Width" + Bytes({0x02, 0x00, 0x00, 0x01, 0xF4});
    EXPECT_NE(bytes.find(width), std::string::npos);
    // The first entry follows the header at once.
    EXPECT_EQ(bytes.substr(35, 12), Bytes({0x08, 0x00, 0x08}) + "UserName" + Bytes({0x08}));

    const platform::DictionaryPtr empty = platform::Dictionary::Create();
    EXPECT_EQ(ReportSender::PrefsBytes(empty, "Dunhollow", "ErrorReporter"),
              header.substr(0, 33) + Bytes({0x00, 0x00}));
    EXPECT_EQ(Read(header.substr(0, 33) + Bytes({0x00, 0x00}))->Count(), 0);
}

TEST_F(ReportSenderPrefs, EveryItemTypeComesBack) {
    const std::string text = "Grüße \xF0\x9F\x98\x80 \x01\xFF";
    const platform::DictionaryPtr prefs = Entries({
        {"int", int32_t(-123456)},
        {"int64", int64_t(-2)},
        {"uint64", uint64_t(0x8000000000000001ull)},
        {"double", 3.25},
        {"date", platform::Date{1709967903.75}},
        {"text", text},
        {"yes", true},
        {"no", false},
        {"colour", platform::Color{0x123456}},
        {int32_t(7), "whole-number key"},
    });
    const std::string bytes = ReportSender::PrefsBytes(prefs, "Dunhollow", "ErrorReporter");
    EXPECT_NE(bytes.find(Bytes({0x10, 0x12, 0x34, 0x56})), std::string::npos);
    const platform::DictionaryPtr back = Read(bytes);
    ASSERT_EQ(back->Count(), prefs->Count());
    EXPECT_EQ(back->Value("int"), Variant(int32_t(-123456)));
    // A 64-bit number comes back unsigned, with the same bits.
    EXPECT_EQ(back->Value("int64").GetKind(), Variant::Kind::UInt64);
    EXPECT_EQ(back->Value("int64").UInt64Value(), 0xFFFFFFFFFFFFFFFEull);
    EXPECT_EQ(back->Value("uint64").UInt64Value(), 0x8000000000000001ull);
    EXPECT_EQ(back->Value("double").GetKind(), Variant::Kind::Double);
    EXPECT_EQ(back->Value("double").DoubleValue(), 3.25);
    // Dates keep their whole seconds.
    EXPECT_EQ(back->Value("date").DateValue().secondsSinceEpoch, 1709967903.0);
    EXPECT_EQ(back->Value("text").StringValue(), text);
    EXPECT_EQ(back->Value("yes"), Variant(true));
    EXPECT_EQ(back->Value("no"), Variant(false));
    EXPECT_EQ(back->Value("colour").GetKind(), Variant::Kind::Color);
    EXPECT_EQ(back->Value("colour").ColorValue().value, 0x123456u);
    EXPECT_EQ(back->Value(int32_t(7)).StringValue(), "whole-number key");

    // Types the file has no room for are written as their type byte alone
    // and read as nothing.
    const std::string other = ReportSender::PrefsBytes(
        Entries({{"single", 1.5f}, {"nil", Variant()}}), "Dunhollow", "ErrorReporter");
    EXPECT_TRUE(other.ends_with(Bytes({0x08, 0x00, 0x06}) + "single" + Bytes({0x04}) +
                                Bytes({0x08, 0x00, 0x03}) + "nil" + Bytes({0x00})));
    const platform::DictionaryPtr otherBack = Read(other);
    ASSERT_EQ(otherBack->Count(), 2);
    EXPECT_TRUE(otherBack->Value("single").IsNil());
}

// The header decides whether the file is ours; bytes with another header
// are none of ours and read as nothing (and are not to be saved over), while
// no bytes at all hold nothing to lose.
TEST_F(ReportSenderPrefs, TheHeaderDecidesWhetherTheFileIsOurs) {
    const std::string good = ReportSender::PrefsBytes(SentEntries(), "Dunhollow", "ErrorReporter");
    struct Case {
        const char* what;
        std::string bytes;
        int entries;
        bool ours;
    };
    std::string lowerMagic = good;
    lowerMagic.replace(0, 5, "tdbpf");
    std::string otherMagic = good;
    otherMagic[4] = 'X';
    std::string otherVersion = good;
    otherVersion[5] = 0x02;
    std::string duplicate = good;
    duplicate[34] = 0x06;  // one entry more: "UserName" again
    duplicate += Bytes({0x08, 0x00, 0x08}) + "USERNAME" + Bytes({0x08, 0x00, 0x03}) + "Bob";
    const Case cases[] = {
        {"as written", good, 5, true},
        {"magic in small letters", lowerMagic, 5, true},
        {"names in other cases",
         ReportSender::PrefsBytes(SentEntries(), "DUNHOLLOW", "errorreporter"), 5, true},
        {"another magic", otherMagic, 0, false},
        {"other bytes after the magic", otherVersion, 0, false},
        {"another folder", ReportSender::PrefsBytes(SentEntries(), "Elsewhere", "ErrorReporter"),
         0, false},
        {"another name", ReportSender::PrefsBytes(SentEntries(), "Dunhollow", "Reporter"), 0,
         false},
        {"cut short in the header", good.substr(0, 9), 0, false},
        {"no bytes", "", 0, true},
        {"a key twice", duplicate, 5, true},
    };
    for (const Case& c : cases) {
        bool ours = !c.ours;
        EXPECT_EQ(ReportSender::ReadPrefsBytes(c.bytes, "Dunhollow", "ErrorReporter", &ours)
                      ->Count(),
                  c.entries)
            << c.what;
        EXPECT_EQ(ours, c.ours) << c.what;
    }
    EXPECT_EQ(Read(duplicate)->Value("username").StringValue(), "Bob");
}

// Broken and big input: the reader never reads past the end, and always
// gives a dictionary; the writer keeps its lengths within 16 bits.
TEST_F(ReportSenderPrefs, BrokenAndBigInput) {
    const std::string good = ReportSender::PrefsBytes(SentEntries(), "Dunhollow", "ErrorReporter");
    for (size_t n = 0; n < good.size(); ++n) {
        // Each prefix in a buffer of its own size, so that a read past its
        // end would be caught.
        const std::string prefix = good.substr(0, n);
        const platform::DictionaryPtr read = Read(prefix);
        ASSERT_NE(read, nullptr) << n;
        EXPECT_LT(read->Count(), 5) << n;
    }
    EXPECT_EQ(Read(good)->Count(), 5);

    // A count larger than the entries that follow.
    std::string counted = good;
    counted[33] = char(0xFF);
    counted[34] = char(0xFF);
    const platform::DictionaryPtr read = Read(counted);
    EXPECT_EQ(read->Count(), 5);
    EXPECT_EQ(read->Value("GeneratorID").StringValue(), "41424344-4546-4748-494A4B4C-4D4E4F50");

    // A string longer than a 16-bit length: cut where a character begins.
    std::string accents;
    while (accents.size() < 70000) {
        accents += "\xC3\xA9";
    }
    const platform::DictionaryPtr big = Read(ReportSender::PrefsBytes(
        Entries({{"text", accents}, {"after", int32_t(1)}}), "Dunhollow", "ErrorReporter"));
    const std::string cut = big->Value("text").StringValue();
    EXPECT_EQ(cut.size(), 65534u);
    EXPECT_EQ(cut, accents.substr(0, 65534));
    EXPECT_EQ(big->Value("after"), Variant(int32_t(1)));

    // More entries than a 16-bit count: the file holds the first 65,535.
    platform::DictionaryPtr many = platform::Dictionary::Create();
    for (int32_t i = 0; i < 70000; ++i) {
        many->SetValue(i, true);
    }
    const platform::DictionaryPtr manyBack =
        Read(ReportSender::PrefsBytes(many, "Dunhollow", "ErrorReporter"));
    EXPECT_EQ(manyBack->Count(), 65535);
    EXPECT_TRUE(manyBack->HasKey(int32_t(65534)));
    EXPECT_FALSE(manyBack->HasKey(int32_t(65535)));
}

TEST_F(ReportSenderPrefs, SavedAndLoadedInTheDunhollowFolder) {
    // Reading makes the folder, and finds nothing.
    EXPECT_EQ(ReportSender::LoadPrefs("Dunhollow", "ErrorReporter")->Count(), 0);
    EXPECT_TRUE(fs::is_directory(ConfigFolder() / "Dunhollow"));
    EXPECT_FALSE(fs::exists(PrefsFile()));

    ReportSender::SavePrefs(SentEntries(), "Dunhollow", "ErrorReporter");
    EXPECT_EQ(ReadFile(PrefsFile()),
              ReportSender::PrefsBytes(SentEntries(), "Dunhollow", "ErrorReporter"));
    // Saving over a longer file leaves nothing of it behind.
    ReportSender::SavePrefs(Entries({{"UserName", "Bo"}}), "Dunhollow", "ErrorReporter");
    const platform::DictionaryPtr back = ReportSender::LoadPrefs("Dunhollow", "ErrorReporter");
    EXPECT_EQ(back->Count(), 1);
    EXPECT_EQ(back->Value("UserName").StringValue(), "Bo");
    EXPECT_EQ(fs::file_size(PrefsFile()), 13u + 9 + 13 + 3 + 8 + 3 + 2);
    EXPECT_TRUE(platform::Alert::History().empty());
}

// The player's name and e-mail address are for no one else to read: the file
// is the player's alone whatever the umask, also where an older game left it
// readable by all.
TEST_F(ReportSenderPrefs, TheFileIsThePlayersAlone) {
    const mode_t oldMask = ::umask(0);
    ReportSender::SavePrefs(SentEntries(), "Dunhollow", "ErrorReporter");
    const fs::perms made = fs::status(PrefsFile()).permissions();
    fs::permissions(PrefsFile(), fs::perms(0644));
    ReportSender::SavePrefs(SentEntries(), "Dunhollow", "ErrorReporter");
    ::umask(oldMask);
    EXPECT_EQ(made, fs::perms(0600));
    EXPECT_EQ(fs::status(PrefsFile()).permissions(), fs::perms(0600));
    EXPECT_TRUE(platform::Alert::History().empty());
}

// A file far larger than the sender ever writes (2 GB, sparse: it takes no
// disk) is no file of ours: it is kept aside unread, as the game keeps a
// damaged preferences file, and the sender starts as on a first run. Read
// whole, it once held the sender's window back for 28 s and took 4 GB.
TEST_F(ReportSenderPrefs, AFileLargerThanTheSenderWritesIsKeptAsideUnread) {
    ReportSender::SavePrefs(SentEntries(), "Dunhollow", "ErrorReporter");
    fs::resize_file(PrefsFile(), uintmax_t(2) << 30);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const platform::DictionaryPtr prefs = ReportSender::LoadPrefs("Dunhollow", "ErrorReporter");
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(prefs->Count(), 0);
    EXPECT_FALSE(fs::exists(PrefsFile()));
    const fs::path aside = PrefsFile().string() + ".bad";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(fs::file_size(aside), uintmax_t(2) << 30);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100L * 1024) << "kilobytes more at the peak";
    const double processorSeconds = double(after.ru_utime.tv_sec - before.ru_utime.tv_sec +
                                           after.ru_stime.tv_sec - before.ru_stime.tv_sec) +
                                    double(after.ru_utime.tv_usec - before.ru_utime.tv_usec +
                                           after.ru_stime.tv_usec - before.ru_stime.tv_usec) /
                                        1e6;
    EXPECT_LT(processorSeconds, 1.0);
    ASSERT_EQ(platform::DebugLog::Recorded().size(), 1u);
    EXPECT_NE(platform::DebugLog::Recorded()[0].find("it is kept as " + aside.string()),
              std::string::npos)
        << platform::DebugLog::Recorded()[0];

    // The next save makes a new file; the one kept aside stays.
    ReportSender::SavePrefs(SentEntries(), "Dunhollow", "ErrorReporter");
    EXPECT_EQ(ReportSender::LoadPrefs("Dunhollow", "ErrorReporter")->Count(), 5);
    EXPECT_TRUE(fs::exists(aside));
}

// What stands in the file's place and cannot be a file of ours (a pipe, a
// device, a folder, a link to one, a loop of links) is kept aside, unread,
// with one line that says why, whether loading or a later save finds it; a
// save never goes through it. Where it cannot be moved aside, the save is
// refused and told. The pipe and the device are never opened for writing,
// waited on or replaced.
TEST_F(ReportSenderPrefs, WhatIsNoFileOfOursIsKeptAsideAndNeverSavedThrough) {
    fs::create_directories(ConfigFolder());
    const fs::path pipe = ConfigFolder() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path loop = ConfigFolder() / "loop";
    fs::create_symlink(loop, loop);
    const fs::path aside = PrefsFile().string() + ".bad";
    struct Case {
        const char* what;
        fs::path linkTo;  // empty: a pipe itself
        const char* why;
        bool blocked;  // the kept name is taken by a folder
    };
    std::vector<Case> cases = {
        {"a pipe", {}, "(it is no plain file", false},
        {"a link to a pipe", pipe, "(it is no plain file", false},
        {"a link to a loop of links", loop, "(it is a loop of symbolic links)", false},
        {"a link to a pipe that cannot be moved aside", pipe, "(it is no plain file", true},
    };
    const std::optional<fs::path> device = test_files::DeviceToLinkTo(ConfigFolder());
    if (device) {
        cases.push_back({"a link to a device", *device, "(it is no plain file", false});
    }
    for (const bool afterLoading : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (afterLoading ? ", after loading" : ""));
            fs::remove_all(ConfigFolder() / "Dunhollow");
            platform::Alert::ClearHistory();
            if (c.blocked) {
                WriteFile(aside / "what I keep.txt", "mine");
            }
            if (afterLoading) {
                ReportSender::SavePrefs(SentEntries(), "Dunhollow", "ErrorReporter");
                EXPECT_EQ(ReportSender::LoadPrefs("Dunhollow", "ErrorReporter")->Count(), 5);
            }
            fs::create_directories(PrefsFile().parent_path());
            fs::remove(PrefsFile());
            if (c.linkTo.empty()) {
                ASSERT_EQ(::mkfifo(PrefsFile().c_str(), 0600), 0);
            } else {
                fs::create_symlink(c.linkTo, PrefsFile());
            }
            platform::DebugLog::ClearRecorded();
            if (!afterLoading) {
                EXPECT_EQ(ReportSender::LoadPrefs("Dunhollow", "ErrorReporter")->Count(), 0);
            }
            ReportSender::SavePrefs(SentEntries(), "Dunhollow", "ErrorReporter");

            // One line when it is found (loading and the save each say that
            // it cannot move).
            const std::vector<std::string> lines = platform::DebugLog::Recorded();
            ASSERT_EQ(lines.size(), c.blocked && !afterLoading ? 2u : 1u);
            for (const std::string& line : lines) {
                EXPECT_NE(line.find(c.why), std::string::npos) << line;
            }
            EXPECT_NE(lines.back().find(c.blocked ? "nor moved aside: " + aside.string() +
                                                        " is in the way"
                                                  : "it is kept as " + aside.string()),
                      std::string::npos)
                << lines.back();
            // Where it stands now: aside, or where it was when it could not move.
            const fs::path now = c.blocked ? PrefsFile() : aside;
            if (c.linkTo.empty()) {
                EXPECT_TRUE(fs::is_fifo(fs::symlink_status(now)));
            } else {
                EXPECT_EQ(fs::read_symlink(now), c.linkTo);
            }
            if (c.blocked) {
                ASSERT_EQ(platform::Alert::History().size(), 1u);
                EXPECT_EQ(platform::Alert::History()[0].message,
                          "ErrorReporter Preferences Error\r\rUnable to create/access the "
                          "prefernces file ErrorReporter.prefs");
            } else {
                EXPECT_TRUE(platform::Alert::History().empty());
                EXPECT_EQ(ReportSender::LoadPrefs("Dunhollow", "ErrorReporter")->Count(), 5);
            }
        }
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(!device || fs::is_character_file(*device));
}

// What was moved aside as the sender opened is told once its window is
// shown, in a box over it naming where the file went; a sender whose file
// read (or that had none) says nothing.
TEST_F(ReportSenderPrefs, AFileKeptAsideAsTheSenderOpensIsToldOverItsWindow) {
    const auto& boxes = platform::Alert::History();
    {
        ReportSender sender;
        sender.Show();
        EXPECT_TRUE(boxes.empty());
    }
    ReportSender::SavePrefs(SentEntries(), "Dunhollow", "ErrorReporter");
    fs::resize_file(PrefsFile(), uintmax_t(2) << 20);
    const fs::path aside = PrefsFile().string() + ".bad";
    ReportSender sender;
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_TRUE(boxes.empty());
    sender.Show();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].parentTitle, "Error Report Sender");
    EXPECT_EQ(boxes[0].icon, platform::AlertIcon::Caution);
    EXPECT_EQ(boxes[0].message,
              "Your name and e-mail address for error reports could not be read.");
    EXPECT_EQ(boxes[0].detail, "The file they were in is kept as " + aside.string() +
                                   ", untouched. Type them in again; sending a report saves "
                                   "them afresh.");
    sender.Show();
    EXPECT_EQ(boxes.size(), 1u);
}

// The file size limit stands for a disk that fills up during the write.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(ReportSenderPrefs, ASaveThatFailsMidwayKeepsTheOldFileAndSaysSo) {
    ReportSender::SavePrefs(SentEntries(), "Dunhollow", "ErrorReporter");
    const std::string before = ReadFile(PrefsFile());
    {
        FileSizeLimit limit(100);
        ReportSender::SavePrefs(Entries({{"UserName", std::string(5000, 'x')}}), "Dunhollow",
                                "ErrorReporter");
    }
    EXPECT_EQ(ReadFile(PrefsFile()), before);
    ASSERT_EQ(platform::Alert::History().size(), 1u);
    EXPECT_EQ(platform::Alert::History()[0].message,
              "ErrorReporter Preferences Error\r\rUnable to create/access the prefernces file "
              "ErrorReporter.prefs");
    // No temporary file is left beside it.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(PrefsFile().parent_path()), fs::directory_iterator()),
        1);
}

TEST(ReportSenderIdentifier, ThirtySixCharactersOfPairsFrom41To58) {
    const std::regex shape("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{8}-[0-9A-F]{8}");
    std::set<std::string> seen;
    std::set<std::string> pairs;
    for (int i = 0; i < 200; ++i) {
        const std::string id = ReportSender::UniqueID();
        ASSERT_EQ(id.size(), 36u);
        ASSERT_TRUE(std::regex_match(id, shape)) << id;
        for (const size_t dash : {8u, 13u, 18u, 27u}) {
            EXPECT_EQ(id[dash], '-');
        }
        std::string digits;
        for (const char c : id) {
            if (c != '-') {
                digits += c;
            }
        }
        for (size_t p = 0; p < digits.size(); p += 2) {
            const int value = std::stoi(digits.substr(p, 2), nullptr, 16);
            EXPECT_GE(value, 0x41) << id;
            EXPECT_LE(value, 0x58) << id;
            pairs.insert(digits.substr(p, 2));
        }
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
    // Every value of the range turns up, the ends included.
    EXPECT_EQ(pairs.size(), 24u);
}

}  // namespace
}  // namespace diag_test
