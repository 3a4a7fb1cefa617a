/*
 * Tests FolderItem's path handling, its case-insensitive lookup and listing, folder creation and
 * deletion, guarded reads and atomic saves, the special folders chosen from environment variables,
 * and the BinaryInputStream and BinaryOutputStream byte formats. Several settings are
 * process-wide: the environment, the umask, the resource limits, and FolderItem's static hooks for
 * failing writes and for swapping names during a save. ScopedEnv, ScopedUmask, ScopedWriteFailure
 * and ScopedSaving set one of these in their constructor and put it back in their destructor, so a
 * test leaves it as it found it. The FolderItemTest fixture gives each test its own mkdtemp folder
 * and removes it in TearDown.
 */
#include "platform/system/FolderItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "TestFiles.h"
#include "platform/base/Termination.h"

namespace fs = std::filesystem;
using platform::BinaryInputStream;
using platform::BinaryOutputStream;
using platform::FolderItem;

namespace {

// Sets (or, given nullptr, unsets) an environment variable for the life of a test.
class ScopedEnv {
public:
    // The old value is copied into old_ before setenv runs, because setenv may invalidate the
    // pointer that getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        // A null value unsets the variable, so a test can cover the unset case as well as the
        // empty string. The 1 tells setenv to overwrite.
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A variable that was absent before is unset again, even if the test set it. One that existed
    // gets its old value back.
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    // Copying is deleted so two objects can never restore the same variable.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    // An empty optional means the variable was absent. That is not the same as holding an empty
    // string, which counts as set.
    std::optional<std::string> old_;
};

// Sets the umask for the life of a test.
class ScopedUmask {
public:
    // umask returns the previous mask, so one call both sets the new mask and captures the one to
    // restore.
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

// Each byte is read as unsigned char and printed as two uppercase digits, so "\xFF" gives "FF"
// without sign extension; "\x03a" gives "0361".
std::string toHex(const std::string& bytes) {
    std::string out;
    char pair[3];
    for (unsigned char b : bytes) {
        // The buffer of 3 holds two digits and the terminating NUL that snprintf writes.
        std::snprintf(pair, sizeof pair, "%02X", b);
        out += pair;
    }
    return out;
}

// Reads the text two digits at a time. Because the loop needs i + 1 < size, a trailing odd digit
// is ignored; "0102" gives the bytes 0x01 and 0x02.
std::string fromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return out;
}

// lstat reports the link itself, not its target. Masking with 07777 drops the file-type bits and
// keeps the permission, setuid, setgid and sticky bits, so results compare directly with 0644 or
// 0700. A failed lstat is reported without stopping the test and returns 0.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Keeps the order of the items, so comparing with an expected vector also checks the order of
// Children().
std::vector<std::string> namesOf(const std::vector<FolderItem>& items) {
    std::vector<std::string> names;
    for (const FolderItem& item : items) {
        names.push_back(item.Name());
    }
    return names;
}

// Each test gets a fresh folder of its own, removed afterwards (write permission
// given back first, in case a test took it away).
class FolderItemTest : public ::testing::Test {
protected:
    // mkdtemp fills in the XXXXXX in place, which is why pattern.data() is passed. It makes the
    // folder with mode 0700, and root is built from the name it filled in.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "folderitem-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = FolderItem(pattern);
    }

    // Some tests take write permission away, so root and every subfolder get 0700 back before
    // remove_all. Errors are gathered in ec and ignored, so cleanup never throws.
    void TearDown() override {
        std::error_code ec;
        ::chmod(root.Path().c_str(), 0700);
        for (auto it = fs::recursive_directory_iterator(root.Path(), ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // is_directory follows links, so links are excluded first. Otherwise chmod could
            // change a folder outside the test folder that a link points to.
            if (!it->is_symlink() && it->is_directory()) {
                ::chmod(it->path().c_str(), 0700);
            }
        }
        fs::remove_all(root.Path(), ec);
    }

    // Writes a file directly, without FolderItem.
    static void writeFile(const std::string& path, const std::string& bytes) {
        // The file is opened binary and truncated, so the bytes written are exactly the file's
        // content, with no newline translation and nothing left over.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        // An ASSERT inside a helper returns only from the helper; the test goes on.
        ASSERT_TRUE(out.good()) << path;
    }

    // Reads a file directly, without FolderItem.
    static std::string readFile(const std::string& path) {
        // Reads every byte; a missing file gives an empty string because the stream fails at once.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Builds the path by plain concatenation, without FolderItem's lookup, so tests can name the
    // expected file on disk on their own.
    std::string at(const std::string& relative) const { return root.Path() + "/" + relative; }

    FolderItem root;
};

// ---------------------------------------------------------------------------
// Paths

TEST(FolderItemPath, IsTidiedAndAbsolute) {
    struct Case {
        const char* given;
        const char* path;
        const char* name;
    };
    // A trailing slash goes, and so do doubled slashes and "." components. ".." takes back one
    // component, so "/a//b/./c/../d" becomes "/a/b/d". The root's name is empty.
    const Case cases[] = {
        {"/a/b/", "/a/b", "b"},
        {"/a//b/./c/../d", "/a/b/d", "d"},
        {"/x", "/x", "x"},
        {"/", "/", ""},
        {"/Tutorial Level.txt", "/Tutorial Level.txt", "Tutorial Level.txt"},
    };
    for (const Case& c : cases) {
        FolderItem item(c.given);
        EXPECT_EQ(item.Path(), c.path) << c.given;
        EXPECT_EQ(item.Name(), c.name) << c.given;
        EXPECT_TRUE(item.IsValid()) << c.given;
    }
    // A relative path is made absolute against the current directory.
    EXPECT_EQ(FolderItem("sub/file.txt").Path(), fs::current_path().string() + "/sub/file.txt");
    EXPECT_FALSE(FolderItem("").IsValid());
}

// Going up ends at "/": its parent is invalid, and so is the parent of a default item. A loop of
// Parent() calls therefore stops.
TEST(FolderItemPath, ParentWalksUpToRootAndStops) {
    EXPECT_EQ(FolderItem("/a/b").Parent(), FolderItem("/a"));
    EXPECT_EQ(FolderItem("/a").Parent().Path(), "/");
    EXPECT_FALSE(FolderItem("/").Parent().IsValid());
    EXPECT_FALSE(FolderItem().Parent().IsValid());
}

// A default item gives empty, zero or false for each query, and each action on it fails instead of
// touching the disk.
TEST(FolderItemPath, DefaultItemNamesNothingAndDoesNothing) {
    const FolderItem none;
    EXPECT_EQ(none.Path(), "");
    EXPECT_EQ(none.Name(), "");
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(none.Exists());
    EXPECT_FALSE(none.IsFolder());
    EXPECT_EQ(none.Length(), 0);
    EXPECT_FALSE(none.Child("x").IsValid());
    EXPECT_TRUE(none.Children().empty());
    EXPECT_EQ(none.Count(), 0);
    EXPECT_FALSE(none.CreateAsFolder());
    EXPECT_FALSE(none.Delete());
    EXPECT_FALSE(none.ReadAll().has_value());
    EXPECT_EQ(none.ReadText(), "");
    EXPECT_FALSE(none.SaveAtomically("x"));
}

// ---------------------------------------------------------------------------
// Looking at the disk

TEST_F(FolderItemTest, ReportsWhatIsOnDisk) {
    writeFile(at("five.bin"), "12345");
    ASSERT_EQ(::mkdir(at("folder").c_str(), 0700), 0);
    // The link's target is a 5-byte file, and the checks at the end show that Exists and Length
    // follow the link.
    ASSERT_EQ(::symlink(at("five.bin").c_str(), at("link").c_str()), 0);

    const FolderItem file = root.Child("five.bin");
    EXPECT_TRUE(file.Exists());
    EXPECT_FALSE(file.IsFolder());
    EXPECT_EQ(file.Length(), 5);

    const FolderItem folder = root.Child("folder");
    EXPECT_TRUE(folder.Exists());
    EXPECT_TRUE(folder.IsFolder());
    // A folder's Length is 0, not the size of its directory entry.
    EXPECT_EQ(folder.Length(), 0);

    EXPECT_TRUE(root.Child("link").Exists());
    EXPECT_EQ(root.Child("link").Length(), 5);

    const FolderItem missing = root.Child("missing");
    EXPECT_FALSE(missing.Exists());
    EXPECT_FALSE(missing.IsFolder());
    EXPECT_EQ(missing.Length(), 0);
}

// Each spelling finds the folder and gives its on-disk name in the path.
TEST_F(FolderItemTest, ChildFindsNamesWithoutRegardToCase) {
    ASSERT_EQ(::mkdir(at("Tutorial").c_str(), 0700), 0);
    for (const char* asked : {"tutorial", "TUTORIAL", "tUtOrIaL"}) {
        const FolderItem child = root.Child(asked);
        EXPECT_EQ(child.Path(), at("Tutorial")) << asked;
        EXPECT_TRUE(child.IsFolder()) << asked;
    }

    struct Case {
        const char* onDisk;
        const char* asked;
        bool matches;
    };
    // Case folding goes beyond ASCII, but an accent is not case: "Äpfel" is not "apfel". A space
    // also makes a different name.
    const Case cases[] = {
        {"\xC3\x84rger.txt", "\xC3\xA4RGER.TXT", true},              // Ärger / äRGER
        {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",         // Привет
         "\xD0\xBF\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2", true},  // пРИВЕТ
        {"\xCE\xA9mega", "\xCF\x89MEGA", true},                      // Ωmega / ωMEGA
        {"\xC3\x84pfel", "apfel", false},                            // Ä is not A
        {"Level1", "Level 1", false},
    };
    for (const Case& c : cases) {
        writeFile(at(c.onDisk), "x");
        const FolderItem child = root.Child(c.asked);
        if (c.matches) {
            EXPECT_EQ(child.Path(), at(c.onDisk)) << c.asked;
            EXPECT_TRUE(child.Exists()) << c.asked;
        } else {
            // With no match, the child keeps the spelling asked for, which is the path where it
            // would be created.
            EXPECT_EQ(child.Path(), at(c.asked)) << c.asked;
            EXPECT_FALSE(child.Exists()) << c.asked;
        }
    }
}

// When several case variants exist, an exact match wins over a folded one.
TEST_F(FolderItemTest, ChildPrefersTheExactCase) {
    writeFile(at("readme"), "lower");
    writeFile(at("ReadMe"), "mixed");
    writeFile(at("README"), "upper");
    ASSERT_EQ(::mkdir(at("tutorial").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(at("Tutorial").c_str(), 0700), 0);

    EXPECT_EQ(root.Child("readme").ReadText(), "lower");
    EXPECT_EQ(root.Child("ReadMe").ReadText(), "mixed");
    EXPECT_EQ(root.Child("README").ReadText(), "upper");
    EXPECT_EQ(root.Child("tutorial").Name(), "tutorial");
    EXPECT_EQ(root.Child("Tutorial").Name(), "Tutorial");
    // No exact match: the first case variant in Children() order (exact bytes break
    // the tie between equal folded names), the same on every call.
    EXPECT_EQ(root.Child("rEADME").Name(), "README");
    // In bytes, 'T' (0x54) comes before 't' (0x74), so "Tutorial" comes first. For "rEADME",
    // "README" beats "ReadMe" at the second byte, since 'E' (0x45) comes before 'e' (0x65), and
    // both beat "readme" because 'R' (0x52) comes before 'r'.
    EXPECT_EQ(root.Child("TUTORIAL").Name(), "Tutorial");
}

// A missing name still gives a valid item under its parent, so a file can be created at that path
// later.
TEST_F(FolderItemTest, ChildOfAMissingNameIsWhereItWouldBe) {
    const FolderItem profile = root.Child("New Profile.xml");
    EXPECT_EQ(profile.Path(), at("New Profile.xml"));
    EXPECT_FALSE(profile.Exists());
    EXPECT_EQ(profile.Parent(), root);

    // Inside a folder that does not exist yet either.
    EXPECT_EQ(root.Child("Saves").Child("day1").Path(), at("Saves/day1"));

    // Only a single real component is accepted. Empty, ".", "..", a name with a slash and an
    // absolute path all give invalid items.
    for (const char* bad : {"", ".", "..", "a/b", "/etc"}) {
        EXPECT_FALSE(root.Child(bad).IsValid()) << bad;
    }
}

// The order folds case and breaks ties by bytes. "A.txt" comes before "a.txt" (0x41 < 0x61),
// "a.txt" comes before "apple" because '.' (0x2E) sorts before 'p', and "Zebra" comes last despite
// its capital.
TEST_F(FolderItemTest, ChildrenAreSortedByNameWithoutRegardToCase) {
    writeFile(at("b.txt"), "");
    writeFile(at("a.txt"), "");
    writeFile(at("A.txt"), "");
    writeFile(at("Zebra"), "");
    ASSERT_EQ(::mkdir(at("apple").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(at("apple/inner").c_str(), 0700), 0);

    const std::vector<FolderItem> children = root.Children();
    EXPECT_EQ(namesOf(children),
              (std::vector<std::string>{"A.txt", "a.txt", "apple", "b.txt", "Zebra"}));
    for (const FolderItem& child : children) {
        EXPECT_EQ(child.Parent(), root);
    }
    // Count includes only direct children, so "apple/inner" counts toward apple's 1 and not toward
    // root's 5.
    EXPECT_EQ(root.Count(), 5);
    EXPECT_EQ(root.Child("apple").Count(), 1);

    ASSERT_EQ(::mkdir(at("empty").c_str(), 0700), 0);
    // An empty folder, a plain file and a missing name all have no children and a count of 0.
    for (const char* noChildren : {"empty", "b.txt", "missing"}) {
        EXPECT_TRUE(root.Child(noChildren).Children().empty()) << noChildren;
        EXPECT_EQ(root.Child(noChildren).Count(), 0) << noChildren;
    }
}

// Every missing folder on the way is created, and calling again on an existing folder still
// succeeds.
TEST_F(FolderItemTest, CreateAsFolderMakesMissingParents) {
    const FolderItem deep = root.Child("a").Child("b").Child("c");
    EXPECT_TRUE(deep.CreateAsFolder());
    EXPECT_TRUE(deep.IsFolder());
    EXPECT_TRUE(deep.Parent().IsFolder());
    EXPECT_TRUE(deep.CreateAsFolder()) << "an existing folder is fine";

    writeFile(at("file"), "data");
    // A file in the way fails the call, whether it sits at the name or above it, and its content
    // stays.
    EXPECT_FALSE(root.Child("file").CreateAsFolder());
    EXPECT_FALSE(root.Child("file").Child("sub").CreateAsFolder());
    EXPECT_EQ(readFile(at("file")), "data");
}

// Delete removes one file or one empty folder and never recurses; a folder with content, or a
// missing name, returns false.
TEST_F(FolderItemTest, DeleteRemovesFilesAndEmptyFoldersOnly) {
    writeFile(at("file"), "x");
    ASSERT_EQ(::mkdir(at("empty").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(at("full").c_str(), 0700), 0);
    writeFile(at("full/inside"), "keep");

    EXPECT_TRUE(root.Child("file").Delete());
    EXPECT_FALSE(fs::exists(at("file")));
    EXPECT_TRUE(root.Child("empty").Delete());
    EXPECT_FALSE(fs::exists(at("empty")));

    EXPECT_FALSE(root.Child("full").Delete());
    EXPECT_EQ(readFile(at("full/inside")), "keep");
    EXPECT_FALSE(root.Child("missing").Delete());
}

TEST_F(FolderItemTest, ReadAllGivesTheExactBytes) {
    const std::string binary("\x00\x01\xFF\r\n\x00 end", 9);
    writeFile(at("binary"), binary);
    // The pattern i * 31 % 251 makes neighbouring bytes differ, so a chunk read twice or out of
    // order would not compare equal.
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 31 % 251);
    }
    writeFile(at("big"), big);
    writeFile(at("empty"), "");
    ASSERT_EQ(::mkdir(at("folder").c_str(), 0700), 0);

    EXPECT_EQ(root.Child("binary").ReadAll(), binary);
    EXPECT_EQ(root.Child("big").ReadAll(), big);
    // An empty file gives an engaged optional holding "", which is not the same as a missing
    // file's nullopt.
    ASSERT_TRUE(root.Child("empty").ReadAll().has_value()) << "an empty file is still readable";
    EXPECT_EQ(*root.Child("empty").ReadAll(), "");

    EXPECT_FALSE(root.Child("missing").ReadAll().has_value());
    EXPECT_FALSE(root.Child("folder").ReadAll().has_value());
    // ReadText gives "" where ReadAll gives nothing, and returns binary content byte for byte,
    // NULs included.
    EXPECT_EQ(root.Child("missing").ReadText(), "");
    EXPECT_EQ(root.Child("binary").ReadText(), binary);
}

// ---------------------------------------------------------------------------
// Saving

using FolderItemSaveTest = FolderItemTest;

// Each save replaces the content whole: a shorter text leaves no tail of the longer one, and an
// empty save gives length 0. The listing at the end shows that no temporary file is left.
TEST_F(FolderItemSaveTest, CreatesAndReplacesLeavingNoTemporaryFiles) {
    const FolderItem file = root.Child("Preferences.xml");
    const std::string longText = "<prefs>" + std::string(5000, 'x') + "</prefs>";
    ASSERT_TRUE(file.SaveAtomically(longText));
    EXPECT_EQ(readFile(file.Path()), longText);

    ASSERT_TRUE(file.SaveAtomically("short"));
    EXPECT_EQ(readFile(file.Path()), "short");

    const std::string binary("\x00\xFF\x00", 3);
    ASSERT_TRUE(file.SaveAtomically(binary));
    EXPECT_EQ(readFile(file.Path()), binary);

    ASSERT_TRUE(file.SaveAtomically(""));
    EXPECT_EQ(file.Length(), 0);

    EXPECT_EQ(namesOf(root.Children()), std::vector<std::string>{"Preferences.xml"});
}

// With umask 022, a new file ends up 0644, which is 0666 with the group and other write bits taken
// away. A file that is replaced keeps the 0600 it was given, not the umask's default.
TEST_F(FolderItemSaveTest, NewFileFollowsUmaskAndReplacedFileKeepsItsMode) {
    ScopedUmask mask(022);
    const FolderItem file = root.Child("scores.dat");
    ASSERT_TRUE(file.SaveAtomically("one"));
    EXPECT_EQ(modeOf(file.Path()), 0644u);

    ASSERT_EQ(::chmod(file.Path().c_str(), 0600), 0);
    ASSERT_TRUE(file.SaveAtomically("two"));
    EXPECT_EQ(modeOf(file.Path()), 0600u);
    EXPECT_EQ(readFile(file.Path()), "two");
}

// Saving through the link keeps the link and writes the target's file. The target's folder then
// holds only "prefs", with no temporary file.
TEST_F(FolderItemSaveTest, SavingThroughALinkReplacesItsTarget) {
    ASSERT_EQ(::mkdir(at("real").c_str(), 0700), 0);
    writeFile(at("real/prefs"), "old");
    ASSERT_EQ(::symlink(at("real/prefs").c_str(), at("prefs").c_str()), 0);

    ASSERT_TRUE(root.Child("prefs").SaveAtomically("new"));
    EXPECT_TRUE(fs::is_symlink(at("prefs")));
    EXPECT_EQ(readFile(at("real/prefs")), "new");
    EXPECT_EQ(namesOf(root.Child("real").Children()), std::vector<std::string>{"prefs"});
}

// A save never goes through what is no file of ours, with a link or without:
// a pipe (opened, one nobody reads would hang the game), a device, a folder,
// a loop of links. Each is refused before anything is written and stays as it
// was, with no temporary file beside it. A link to nothing is replaced by the
// file, as before.
TEST_F(FolderItemSaveTest, SavingNeverGoesThroughWhatIsNoPlainFile) {
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(at("folder").c_str(), 0700), 0);
    writeFile(at("plain"), "mine");
    std::vector<std::pair<std::string, std::string>> links = {
        {"link-to-pipe", at("pipe")},   {"link-to-folder", at("folder")},
        {"loop-a", at("loop-b")},       {"loop-b", at("loop-a")},
        {"link-to-plain", at("plain")}, {"link-to-nothing", at("gone")},
    };
    struct Case {
        const char* name;
        // The expected errno, or 0 where the save should succeed: EINVAL for a pipe or device,
        // EISDIR for a folder, ELOOP for a loop of links.
        int error;  // 0: saved
    };
    std::vector<Case> cases = {
        {"pipe", EINVAL},           {"link-to-pipe", EINVAL}, {"folder", EISDIR},
        {"link-to-folder", EISDIR}, {"loop-a", ELOOP},        {"link-to-plain", 0},
        {"link-to-nothing", 0},     {"missing", 0},
    };
    // Some systems offer no device to link to; then that case is left out.
    const std::optional<fs::path> device = test_files::DeviceToLinkTo(root.Path());
    if (device) {
        links.emplace_back("link-to-device", device->string());
        cases.push_back({"link-to-device", EINVAL});
    }
    for (const auto& [name, target] : links) {
        ASSERT_EQ(::symlink(target.c_str(), at(name).c_str()), 0) << name;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FolderItem item = root.Child(c.name);
        // WhyNotSavable predicts the same code that a failed save leaves in errno, and 0 when the
        // save will succeed.
        EXPECT_EQ(item.WhyNotSavable(), c.error);
        errno = 0;
        EXPECT_EQ(item.SaveAtomically("new", FolderItem::Access::Private), c.error == 0);
        if (c.error != 0) {
            EXPECT_EQ(errno, c.error);
        }
    }
    // symlink_status does not follow links, so this checks that the pipe at "pipe" is still a pipe
    // itself.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(at("pipe"))));
    if (device) {
        EXPECT_TRUE(fs::is_character_file(*device));
    }
    EXPECT_TRUE(fs::is_empty(at("folder")));
    // Every link except the dangling one still points where it did. The dangling one was replaced
    // by a plain file holding "new".
    for (const auto& [name, target] : links) {
        if (name != "link-to-nothing") {
            EXPECT_EQ(fs::read_symlink(at(name)), target) << name;
        }
    }
    EXPECT_EQ(readFile(at("plain")), "new");
    EXPECT_FALSE(fs::is_symlink(at("link-to-nothing")));
    EXPECT_EQ(readFile(at("link-to-nothing")), "new");
    EXPECT_EQ(readFile(at("missing")), "new");
    // Any leftover name that starts with a dot is taken as a temporary file that a save left
    // behind.
    for (const std::string& name : namesOf(root.Children())) {
        EXPECT_NE(name[0], '.') << "a temporary file is left: " << name;
    }
}

// What cannot be read is moved aside under the next free name; a link moves
// itself, and a link kept aside before is a kept copy like a file, so the
// next one goes on to .bad-2. A folder in the way stops the search.
TEST_F(FolderItemTest, MoveAsideAsDamagedKeepsLinksAsLinks) {
    // Each round makes a new "prefs" link to the pipe and moves it aside. An empty returned string
    // means success, and aside names where it went. The first goes to ".bad"; the second finds
    // that taken and goes to ".bad-2".
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    FolderItem aside;
    for (const char* kept : {"prefs.bad", "prefs.bad-2"}) {
        ASSERT_EQ(::symlink(at("pipe").c_str(), at("prefs").c_str()), 0);
        EXPECT_EQ(root.Child("prefs").MoveAsideAsDamaged(aside), "");
        EXPECT_EQ(aside.Path(), at(kept));
        EXPECT_EQ(fs::read_symlink(at(kept)), at("pipe"));
    }
    ASSERT_EQ(::mkdir(at("prefs.bad-3").c_str(), 0700), 0);
    writeFile(at("prefs"), "damaged");
    // A folder at the next free name stops the search. The message names it, and "prefs" stays
    // where it was.
    EXPECT_EQ(root.Child("prefs").MoveAsideAsDamaged(aside), at("prefs.bad-3") + " is in the way");
    EXPECT_EQ(readFile(at("prefs")), "damaged");
    EXPECT_TRUE(fs::is_fifo(at("pipe")));
}

// A save into a missing folder fails without creating that folder.
TEST_F(FolderItemSaveTest, FailuresLeaveEverythingAsItWas) {
    // The folder to save into does not exist.
    EXPECT_FALSE(root.Child("missing").Child("file.txt").SaveAtomically("data"));
    EXPECT_FALSE(fs::exists(at("missing")));

    // The name is taken by a folder: the temporary file is written, the rename fails.
    ASSERT_EQ(::mkdir(at("Saves").c_str(), 0700), 0);
    writeFile(at("Saves/day1"), "keep");
    // A folder with that name is not replaced, and what is inside it stays as it was.
    EXPECT_FALSE(root.Child("Saves").SaveAtomically("data"));
    EXPECT_TRUE(fs::is_directory(at("Saves")));
    EXPECT_EQ(readFile(at("Saves/day1")), "keep");

    EXPECT_EQ(namesOf(root.Children()), std::vector<std::string>{"Saves"});
}

// A write that really fails, also for root: a file size limit makes write() refuse
// past a few bytes, as a full disk would.
TEST_F(FolderItemSaveTest, AFailedWriteLeavesTheOldFileWhole) {
    const FolderItem file = root.Child("Preferences.xml");
    ASSERT_TRUE(file.SaveAtomically("old content"));

    // RLIMIT_FSIZE is lowered to 64 bytes, so writing the 4096-byte content fails. SIGXFSZ is
    // ignored because its default action would end the process; with it ignored, write fails with
    // EFBIG.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // The hard limit must allow 64 as a soft limit, and the old limits are put back before any
    // check runs.
    ASSERT_TRUE(old.rlim_max == RLIM_INFINITY || old.rlim_max > 64);
    struct rlimit small = old;
    small.rlim_cur = 64;
    const sighandler_t oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = file.SaveAtomically(std::string(4096, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(errno, EFBIG);
    // The old file is still whole, and no temporary file is left beside it.
    EXPECT_EQ(readFile(file.Path()), "old content");
    EXPECT_EQ(namesOf(root.Children()), std::vector<std::string>{"Preferences.xml"});
}

// Writes that fail as on a full disk, for the life of a test.
class ScopedWriteFailure {
public:
    // FailWritesWith is static, so every FolderItem write in the process fails while this object
    // lives; passing 0 lifts the failure.
    explicit ScopedWriteFailure(int error) { FolderItem::FailWritesWith(error); }
    ~ScopedWriteFailure() { FolderItem::FailWritesWith(0); }
    ScopedWriteFailure(const ScopedWriteFailure&) = delete;
    ScopedWriteFailure& operator=(const ScopedWriteFailure&) = delete;
};

// The full disk a test asks for fails every way of writing a file with its
// error, leaves nothing half written behind, and goes when it is lifted.
TEST_F(FolderItemSaveTest, AnInjectedWriteFailureFailsEveryWriteWithItsError) {
    // The failure covers the atomic save, CreatePrivately and AppendPrivately. After them the old
    // file is intact and no new file exists. Once lifted, saves work again.
    const FolderItem file = root.Child("Preferences.xml");
    ASSERT_TRUE(file.SaveAtomically("old content"));
    {
        ScopedWriteFailure full(ENOSPC);
        errno = 0;
        EXPECT_FALSE(file.SaveAtomically("new content"));
        EXPECT_EQ(errno, ENOSPC);
        errno = 0;
        EXPECT_FALSE(root.Child("report.txt").CreatePrivately("report"));
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_FALSE(root.Child("game.log").AppendPrivately("line"));
        EXPECT_EQ(readFile(file.Path()), "old content");
        EXPECT_FALSE(fs::exists(at("report.txt")));
    }
    EXPECT_TRUE(file.SaveAtomically("new content"));
    EXPECT_EQ(readFile(file.Path()), "new content");
}

// How saves put their file in place, for the life of a test: as on a file
// system that cannot swap two names or as on this one, with what happens to
// the folder while a save writes.
class ScopedSaving {
public:
    // Both settings are static. The destructor restores the defaults: exchange allowed and no
    // callback.
    ScopedSaving(bool withoutExchange, std::function<void()> meanwhile) {
        FolderItem::SaveWithoutExchange(withoutExchange);
        FolderItem::WhileSaving(std::move(meanwhile));
    }
    ~ScopedSaving() {
        FolderItem::SaveWithoutExchange(false);
        FolderItem::WhileSaving(nullptr);
    }
    ScopedSaving(const ScopedSaving&) = delete;
    ScopedSaving& operator=(const ScopedSaving&) = delete;
};

// Another program puts a pipe or a folder in the file's place while a save
// writes: on a file system that swaps two names and on one that cannot
// (the rename alone), the save is refused with the error such a thing gives
// and leaves it as it is, with no temporary file beside it; with nothing in
// the way a save replaces the file, or makes it, either way.
TEST_F(FolderItemSaveTest, WhatTakesTheNameWhileASaveWritesIsNeverReplaced) {
    // Each meanwhile callback unlinks the file first, so that mkfifo or mkdir does not fail with
    // EEXIST, and then puts a pipe or a folder at the name. The loops run 2 modes × 3 cases × file
    // present or absent, 12 saves in all.
    const std::string path = at("Preferences.xml");
    const struct {
        const char* name;
        std::function<void()> meanwhile;
        int error;  // 0: saved
    } cases[] = {
        {"nothing in the way", nullptr, 0},
        {"a pipe",
         [&] {
             ::unlink(path.c_str());
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         },
         EINVAL},
        {"a folder",
         [&] {
             ::unlink(path.c_str());
             ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
         },
         EISDIR},
    };
    for (const bool withoutExchange : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withoutExchange ? ", without" : ", with") +
                         " the exchange");
            for (const bool fileThere : {true, false}) {
                std::error_code ignored;
                // remove_all clears the folder that the previous run's "a folder" case may have
                // left at the path.
                fs::remove_all(path, ignored);
                if (fileThere) {
                    writeFile(path, "old");
                }
                // The guard is scoped to one run, so the callback is cleared even when an
                // expectation fails.
                const ScopedSaving saving(withoutExchange, c.meanwhile);
                errno = 0;
                EXPECT_EQ(root.Child("Preferences.xml").SaveAtomically("new"), c.error == 0);
                if (c.error == 0) {
                    EXPECT_EQ(readFile(path), "new");
                } else {
                    EXPECT_EQ(errno, c.error);
                    // The pipe or folder placed meanwhile is still there and unfollowed. It was
                    // neither replaced nor removed.
                    EXPECT_EQ(c.error == EINVAL ? fs::is_fifo(fs::symlink_status(path))
                                                : fs::is_directory(fs::symlink_status(path)),
                              true);
                }
                EXPECT_EQ(namesOf(root.Children()), std::vector<std::string>{"Preferences.xml"});
            }
        }
    }
}

// A private save makes a file this user's alone, from the temporary file on
// (with no umask at all, nothing else would take the other bits away), and
// never gives an existing file more readers than it had.
TEST_F(FolderItemSaveTest, PrivateSavesAreTheUsersAloneAndNeverOpenAFileFurther) {
    // With umask 0 nothing else removes bits, so each mode comes from FolderItem alone. A private
    // save caps at 0600 but never adds bits (0400 stays 0400), a new shared file gets 0666, and an
    // existing shared file keeps its mode.
    ScopedUmask mask(0);
    using Access = FolderItem::Access;
    struct Case {
        const char* what;
        std::optional<mode_t> before;  // none: a new file
        Access access;
        mode_t after;
    };
    const Case cases[] = {
        {"a new private file", std::nullopt, Access::Private, 0600},
        {"a private file once readable by all", 0644, Access::Private, 0600},
        {"a private file the group could read", 0640, Access::Private, 0600},
        {"a private file made read-only", 0400, Access::Private, 0400},
        {"a new shared file", std::nullopt, Access::Shared, 0666},
        {"a shared file keeps its mode", 0640, Access::Shared, 0640},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case uses its own file1 to file6, so no case inherits another's mode.
        const FolderItem file = root.Child("file" + std::to_string(++n));
        if (c.before) {
            writeFile(file.Path(), "old");
            ASSERT_EQ(::chmod(file.Path().c_str(), *c.before), 0);
        }
        ASSERT_TRUE(file.SaveAtomically("new", c.access));
        EXPECT_EQ(modeOf(file.Path()), c.after);
        EXPECT_EQ(readFile(file.Path()), "new");
    }
}

// CreatePrivately makes only a new file, at 0600 even with umask 0. An existing name fails with
// EEXIST and keeps its content, and a link is not followed, so its target stays untouched.
TEST_F(FolderItemSaveTest, CreatePrivatelyMakesOnlyNewFilesOfTheUsersOwn) {
    ScopedUmask mask(0);
    const FolderItem file = root.Child("crash.txt");
    ASSERT_TRUE(file.CreatePrivately("first"));
    EXPECT_EQ(modeOf(file.Path()), 0600u);
    errno = 0;
    EXPECT_FALSE(file.CreatePrivately("second"));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(readFile(file.Path()), "first");

    writeFile(at("elsewhere"), "kept");
    ASSERT_EQ(::symlink(at("elsewhere").c_str(), at("link.txt").c_str()), 0);
    EXPECT_FALSE(root.Child("link.txt").CreatePrivately("through the link"));
    EXPECT_EQ(readFile(at("elsewhere")), "kept");
}

TEST_F(FolderItemTest, ReadAllWithALimitNeverReadsALargerFile) {
    const std::string content(100000, 'x');
    writeFile(at("prefs.xml"), content);
    const FolderItem file = root.Child("prefs.xml");
    // The limit is inclusive: 100000 reads the 100000-byte file, 99999 refuses it with EFBIG, and
    // 0 allows only an empty file.
    EXPECT_EQ(file.ReadAll(100000), content);
    errno = 0;
    EXPECT_FALSE(file.ReadAll(99999).has_value());
    EXPECT_EQ(errno, EFBIG);
    EXPECT_FALSE(file.ReadAll(0).has_value());
    EXPECT_EQ(file.ReadAll(), content);
    writeFile(at("empty"), "");
    EXPECT_EQ(root.Child("empty").ReadAll(0), "");
}

// What stands in a file's place from outside is refused the moment it is
// opened, with the reason, and never waited on: a pipe nobody writes to once
// hung the game for good. A link to a plain file is followed, as a packager's
// links are.
TEST_F(FolderItemTest, ReadAllRefusesAtOnceWhatIsNoPlainFile) {
    // The limit passed is 1 << 20, that is 1048576 bytes. /dev/zero is a device that never ends,
    // which is why a read must refuse it at open and not read it.
    writeFile(at("plain"), "sorted");
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(at("folder").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(at("loop-b").c_str(), at("loop-a").c_str()), 0);
    ASSERT_EQ(::symlink(at("loop-a").c_str(), at("loop-b").c_str()), 0);
    ASSERT_EQ(::symlink(at("pipe").c_str(), at("link-to-pipe").c_str()), 0);
    ASSERT_EQ(::symlink(at("plain").c_str(), at("link-to-plain").c_str()), 0);
    const struct {
        const char* name;
        std::string path;
        int error;
        const char* why;
    } cases[] = {
        {"a pipe", at("pipe"), EINVAL, "it is no plain file (a pipe, a device or a socket)"},
        {"a link to a pipe", at("link-to-pipe"), EINVAL, "it is no plain file"},
        {"a device", "/dev/zero", EINVAL, "it is no plain file"},
        {"a folder", at("folder"), EISDIR, "it is a folder"},
        {"a loop of links", at("loop-a"), ELOOP, "it is a loop of symbolic links"},
        {"nothing", at("missing"), ENOENT, "it is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errno = 0;
        EXPECT_FALSE(FolderItem(c.path).ReadAll(1 << 20, FolderItem::OnEnding::GiveUp));
        EXPECT_EQ(errno, c.error);
        // WhyNotRead turns each code into a readable reason, and each expected phrase must appear
        // somewhere in it.
        EXPECT_NE(FolderItem::WhyNotRead(c.error, 1 << 20).find(c.why), std::string::npos);
    }
    EXPECT_EQ(root.Child("link-to-plain").ReadAll(100), "sorted");
    // The limit goes into the EFBIG message: 100 gives "larger than 100 bytes".
    EXPECT_EQ(FolderItem::WhyNotRead(EFBIG, 100), "it is larger than 100 bytes");
}

// Once the program is asked to end, a read of the resources gives up at
// once; the preferences are still read whole.
TEST_F(FolderItemTest, AReadOfResourcesGivesUpOnceTheProgramIsAskedToEnd) {
    writeFile(at("picture.png"), std::string(300000, 'p'));
    const FolderItem file = root.Child("picture.png");
    // Once termination is caught and requested, GiveUp reads fail with ECANCELED while ReadOn
    // still reads all 300000 bytes. After Catch(false) the request no longer stops a GiveUp read,
    // which also keeps it from affecting later tests.
    platform::Termination::Catch(true);
    platform::Termination::Request();
    errno = 0;
    EXPECT_FALSE(file.ReadAll(1 << 20, FolderItem::OnEnding::GiveUp));
    EXPECT_EQ(errno, ECANCELED);
    EXPECT_EQ(file.ReadAll(1 << 20, FolderItem::OnEnding::ReadOn)->size(), 300000u);
    platform::Termination::Catch(false);
    EXPECT_EQ(file.ReadAll(1 << 20, FolderItem::OnEnding::GiveUp)->size(), 300000u);
}

TEST_F(FolderItemSaveTest, AReadOnlyFolderRefusesTheSave) {
    // Root ignores directory write permission, so the refusal cannot happen and the test skips.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    const FolderItem file = root.Child("Preferences.xml");
    ASSERT_TRUE(file.SaveAtomically("old content"));
    // With 0500 on the folder, no file can be created or renamed in it, so the save fails and the
    // old content stays. Write access is given back before the checks.
    ASSERT_EQ(::chmod(root.Path().c_str(), 0500), 0);
    EXPECT_FALSE(file.SaveAtomically("new content"));
    ::chmod(root.Path().c_str(), 0700);
    EXPECT_EQ(readFile(file.Path()), "old content");
    EXPECT_EQ(namesOf(root.Children()), std::vector<std::string>{"Preferences.xml"});
}

// ---------------------------------------------------------------------------
// Special folders

using FolderItemSpecialTest = FolderItemTest;

// HOME points at a folder that need not exist. XDG_CONFIG_HOME is used only when absolute; a
// relative, empty or unset value falls back to HOME plus "/.config".
TEST_F(FolderItemSpecialTest, PreferencesFolderFollowsXdgConfigHome) {
    const std::string home = at("home");
    ScopedEnv homeEnv("HOME", home.c_str());
    struct Case {
        const char* xdg;  // nullptr: unset
        std::string expected;
    };
    const Case cases[] = {
        {"/somewhere/conf", "/somewhere/conf"},
        {"relative/conf", home + "/.config"},
        {"", home + "/.config"},
        {nullptr, home + "/.config"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(FolderItem::PreferencesFolder().Path(), c.expected)
            << (c.xdg ? c.xdg : "(unset)");
    }
}

// The same rule applies to XDG_STATE_HOME, with HOME plus "/.local/state" as the fallback.
TEST_F(FolderItemSpecialTest, StateFolderFollowsXdgStateHome) {
    const std::string home = at("home");
    ScopedEnv homeEnv("HOME", home.c_str());
    const std::pair<const char*, std::string> cases[] = {
        {"/somewhere/state", "/somewhere/state"},
        {"relative/state", home + "/.local/state"},
        {"", home + "/.local/state"},
        {nullptr, home + "/.local/state"},
    };
    for (const auto& [xdg, expected] : cases) {
        ScopedEnv state("XDG_STATE_HOME", xdg);
        EXPECT_EQ(FolderItem::StateFolder().Path(), expected) << (xdg ? xdg : "(unset)");
    }
}

// A private folder is made, with every missing folder above it, for this
// user alone whatever the umask; one of ours that is open to others is
// closed; a link or a file in its place is refused.
TEST_F(FolderItemSpecialTest, PrivateFoldersAreMadeAndKeptTheUsersAlone) {
    // Umask 0277 would turn 0777 into 0500, so a result of 0700 on each created level shows the
    // mode is set explicitly.
    ScopedUmask mask(0277);  // would leave new folders at 0500
    const FolderItem made = root.Child("a").Child("b").Child("c");
    ASSERT_TRUE(made.CreateAsPrivateFolder());
    for (const char* folder : {"a", "a/b", "a/b/c"}) {
        EXPECT_EQ(modeOf(at(folder)), 0700u) << folder;
    }
    EXPECT_TRUE(made.CreateAsPrivateFolder());

    ASSERT_EQ(::mkdir(at("open").c_str(), 0700), 0);
    ASSERT_EQ(::chmod(at("open").c_str(), 0755), 0);
    // An existing folder of ours with 0755 is accepted and tightened to 0700.
    EXPECT_TRUE(root.Child("open").CreateAsPrivateFolder());
    EXPECT_EQ(modeOf(at("open")), 0700u);

    ASSERT_EQ(::symlink(at("open").c_str(), at("link").c_str()), 0);
    // A link to a folder, or a file, at the name is refused, and the file's content stays.
    EXPECT_FALSE(root.Child("link").CreateAsPrivateFolder());
    writeFile(at("file"), "in the way");
    EXPECT_FALSE(root.Child("file").CreateAsPrivateFolder());
    EXPECT_EQ(readFile(at("file")), "in the way");
}

TEST_F(FolderItemSpecialTest, PreferencesFolderFallsBackToThePasswdHome) {
    const struct passwd* entry = ::getpwuid(::geteuid());
    ASSERT_NE(entry, nullptr);
    // The expected path goes through FolderItem, so it is tidied the same way as the result.
    const std::string expected = FolderItem(std::string(entry->pw_dir) + "/.config").Path();
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    // HOME is ignored when unset, empty or relative, and the password entry's home is used
    // instead.
    for (const char* home : {static_cast<const char*>(nullptr), "", "not/absolute"}) {
        ScopedEnv homeEnv("HOME", home);
        EXPECT_EQ(FolderItem::PreferencesFolder().Path(), expected) << (home ? home : "(unset)");
    }
}

TEST_F(FolderItemSpecialTest, TemporaryFolderIsPrivateAndKept) {
    ScopedEnv tmp("TMPDIR", root.Path().c_str());
    ScopedUmask mask(0277);  // would leave a new folder at 0500
    const FolderItem folder = FolderItem::TemporaryFolder();
    // The folder sits directly in TMPDIR, named by a fixed prefix and the effective user id. It is
    // created at 0700 despite the umask, and a second call returns the same item.
    EXPECT_EQ(folder.Path(), at("sortomatica-" + std::to_string(::geteuid())));
    EXPECT_TRUE(folder.IsFolder());
    EXPECT_EQ(modeOf(folder.Path()), 0700u);
    EXPECT_EQ(FolderItem::TemporaryFolder(), folder);
}

TEST_F(FolderItemSpecialTest, TemporaryFolderRefusesAFolderItCannotTrust) {
    const std::string usualName = "sortomatica-" + std::to_string(::geteuid());
    struct Case {
        const char* what;
        std::function<void(const std::string& usual)> prepare;
    };
    // Each case spoils the usual name differently: too open, a link, a file, or owned by someone
    // else. As root the folder is given to uid 4321; otherwise write access is taken away.
    const Case cases[] = {
        {"open to others",
         [](const std::string& usual) {
             ASSERT_EQ(::mkdir(usual.c_str(), 0700), 0);
             ASSERT_EQ(::chmod(usual.c_str(), 0755), 0);
         }},
        {"a link to a private folder",
         [this](const std::string& usual) {
             ASSERT_EQ(::mkdir(at("elsewhere").c_str(), 0700), 0);
             ASSERT_EQ(::symlink(at("elsewhere").c_str(), usual.c_str()), 0);
         }},
        {"a file", [](const std::string& usual) { writeFile(usual, "not a folder"); }},
        {"someone else's",
         [](const std::string& usual) {
             ASSERT_EQ(::mkdir(usual.c_str(), 0700), 0);
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown(usual.c_str(), 4321, 4321), 0);
             } else {
                 // Only root can give a folder away; take write access instead.
                 ASSERT_EQ(::chmod(usual.c_str(), 0500), 0);
             }
         }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own base folder, so a fresh folder made in one case cannot be found
        // by the next.
        const FolderItem base = root.Child("base" + std::to_string(index++));
        ASSERT_TRUE(base.CreateAsFolder());
        const std::string usual = base.Path() + "/" + usualName;
        c.prepare(usual);
        struct stat before {};
        ASSERT_EQ(::lstat(usual.c_str(), &before), 0);

        ScopedEnv tmp("TMPDIR", base.Path().c_str());
        const FolderItem folder = FolderItem::TemporaryFolder();
        // Instead of the usual name, another folder is made in the same base. It is not a link, it
        // is 0700, and a second call returns it.
        ASSERT_TRUE(folder.IsValid());
        EXPECT_NE(folder.Path(), usual);
        EXPECT_EQ(folder.Parent(), base);
        EXPECT_FALSE(fs::is_symlink(folder.Path()));
        EXPECT_TRUE(folder.IsFolder());
        EXPECT_EQ(modeOf(folder.Path()), 0700u);
        EXPECT_EQ(FolderItem::TemporaryFolder(), folder) << "the fresh folder is kept";

        struct stat after {};
        ASSERT_EQ(::lstat(usual.c_str(), &after), 0);
        // lstat before and after shows the untrusted item keeps its mode and owner.
        EXPECT_EQ(after.st_mode, before.st_mode) << "the untrusted item is left alone";
        EXPECT_EQ(after.st_uid, before.st_uid);
    }
    // The link's target was neither tightened nor changed.
    EXPECT_EQ(modeOf(at("elsewhere")), 0700u);
}

TEST_F(FolderItemSpecialTest, TemporaryFolderIgnoresAnUnusableTmpdir) {
    const std::string usual = "/tmp/sortomatica-" + std::to_string(::geteuid());
    const bool existedBefore = fs::exists(fs::symlink_status(usual));
    FolderItem folder;
    // A relative TMPDIR and one that does not exist are both ignored, and /tmp is used.
    for (const char* tmpdir : {"relative/tmp", "/nonexistent-folder-for-sortomatica"}) {
        ScopedEnv tmp("TMPDIR", tmpdir);
        folder = FolderItem::TemporaryFolder();
        EXPECT_EQ(folder.Parent().Path(), "/tmp") << tmpdir;
        EXPECT_EQ(modeOf(folder.Path()), 0700u) << tmpdir;
    }
    // Leave /tmp as we found it (rmdir only takes the folder when it is empty).
    if (folder.Path() != usual || !existedBefore) {
        ::rmdir(folder.Path().c_str());
    }
}

// ExecutableFile names the running test binary, checked here by its name "platform_tests".
TEST(FolderItemSpecial, ExecutableFileIsThisProgram) {
    const FolderItem exe = FolderItem::ExecutableFile();
    EXPECT_TRUE(exe.Exists());
    EXPECT_FALSE(exe.IsFolder());
    EXPECT_GT(exe.Length(), 0);
    EXPECT_EQ(exe.Name(), "platform_tests");
}

// ---------------------------------------------------------------------------
// Binary streams

TEST(FolderItemBinaryStream, NumbersHaveKnownBytesInBothOrders) {
    struct Case {
        const char* what;
        std::function<void(BinaryOutputStream&)> write;
        std::function<bool(BinaryInputStream&)> readsBack;
        const char* little;
        const char* big;
    };
// ROW builds one Case: the name from the stringified type and value, lambdas calling Write<Type>
// and Read<Type>, and the expected hex in each byte order. For example, UInt16 0x0102 is "0201"
// little endian and "0102" big endian.
#define ROW(Type, value, little, big)                                                             \
    Case {                                                                                        \
#Type " " #value,                                                                         \
            [](BinaryOutputStream &                                                               \
               out) { out.Write##Type(value); },                                                  \
                                              [](BinaryInputStream &                              \
                                                 in) { return in.Read##Type() == (value); },      \
                                                                                          little, \
                                                                                          big     \
    }
    const Case cases[] = {
        ROW(UInt8, uint8_t{0xAB}, "AB", "AB"),
        ROW(Int8, int8_t{-2}, "FE", "FE"),
        ROW(UInt16, uint16_t{0x0102}, "0201", "0102"),
        ROW(Int16, int16_t{-2}, "FEFF", "FFFE"),
        ROW(UInt32, uint32_t{0x01020304}, "04030201", "01020304"),
        ROW(UInt32, uint32_t{0xFFFFFFFE}, "FEFFFFFF", "FFFFFFFE"),
        ROW(Int32, int32_t{-123456789}, "EB32A4F8", "F8A432EB"),
        ROW(Int32, std::numeric_limits<int32_t>::min(), "00000080", "80000000"),
        ROW(UInt64, uint64_t{0x0102030405060708}, "0807060504030201", "0102030405060708"),
        ROW(Int64, int64_t{-2}, "FEFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFE"),
        ROW(Single, 1.0f, "0000803F", "3F800000"),
        ROW(Single, -2.5f, "000020C0", "C0200000"),
        ROW(Double, 1.0, "000000000000F03F", "3FF0000000000000"),
        ROW(Double, -0.1, "9A9999999999B9BF", "BFB999999999999A"),
    };
#undef ROW
    // Each case runs in both byte orders. Writing must give exactly the bytes, with Position at
    // Length. Reading those bytes back must give the value, with no failure and at the end.
    for (const Case& c : cases) {
        for (bool little : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (little ? " little endian" : " big endian"));
            const std::string hex = little ? c.little : c.big;

            BinaryOutputStream out;
            out.LittleEndian = little;
            c.write(out);
            EXPECT_EQ(toHex(out.Bytes()), hex);
            EXPECT_EQ(out.Position(), out.Length());

            BinaryInputStream in(fromHex(hex));
            in.LittleEndian = little;
            EXPECT_TRUE(c.readsBack(in));
            EXPECT_FALSE(in.Failed());
            EXPECT_TRUE(in.EndOfFile());
        }
    }
}

TEST(FolderItemBinaryStream, MixedRecordRoundTrips) {
    BinaryOutputStream out;
    out.WriteBytes("PWF");
    out.WriteUInt8(2);
    // Byte order applies per call and can change within one stream.
    out.LittleEndian = false;
    out.WriteInt32(-70000);
    out.LittleEndian = true;
    out.WriteUInt16(800);
    out.WriteDouble(3.25);
    out.WriteBytes(std::string("\x00\xFF", 2));
    // The total is 3 + 1 + 4 + 2 + 8 + 2 = 20 bytes.
    EXPECT_EQ(out.Length(), 3 + 1 + 4 + 2 + 8 + 2);

    BinaryInputStream in(out.Bytes());
    EXPECT_EQ(in.Length(), out.Length());
    EXPECT_EQ(in.ReadBytes(3), "PWF");
    EXPECT_EQ(in.ReadUInt8(), 2);
    in.LittleEndian = false;
    EXPECT_EQ(in.ReadInt32(), -70000);
    in.LittleEndian = true;
    // Position 8 is 3 + 1 + 4, just past the big-endian Int32.
    EXPECT_EQ(in.Position(), 8);
    EXPECT_EQ(in.ReadUInt16(), 800);
    EXPECT_EQ(in.ReadDouble(), 3.25);
    EXPECT_FALSE(in.EndOfFile());
    EXPECT_EQ(in.Remaining(), 2);
    EXPECT_EQ(in.ReadBytes(2), std::string("\x00\xFF", 2));
    EXPECT_TRUE(in.EndOfFile());
    EXPECT_FALSE(in.Failed());

    // Moving back to byte 4 and reading again gives the same value, and it does not set Failed.
    in.SetPosition(4);
    EXPECT_FALSE(in.Failed());
    in.LittleEndian = false;
    EXPECT_EQ(in.ReadInt32(), -70000) << "reading again after moving back";
}

TEST(FolderItemBinaryStream, ReadsPastTheEndFailAndStayFailed) {
    BinaryInputStream in(std::string("\x01\x02\x03", 3));
    EXPECT_EQ(in.ReadUInt16(), 0x0201);
    EXPECT_FALSE(in.Failed());
    // A read needing more bytes than are left returns 0, sets Failed, and moves to the end (3).
    EXPECT_EQ(in.ReadUInt32(), 0u) << "one byte left is not enough";
    EXPECT_TRUE(in.Failed());
    EXPECT_TRUE(in.EndOfFile());
    EXPECT_EQ(in.Position(), 3);
    in.SetPosition(0);
    EXPECT_EQ(in.ReadUInt8(), 1);
    // Failed stays set after SetPosition and after later reads that succeed.
    EXPECT_TRUE(in.Failed()) << "the flag is sticky";

    // Every kind of read on an empty stream.
    const std::function<bool(BinaryInputStream&)> reads[] = {
        [](BinaryInputStream& s) { return s.ReadUInt8() == 0; },
        [](BinaryInputStream& s) { return s.ReadInt8() == 0; },
        [](BinaryInputStream& s) { return s.ReadUInt16() == 0; },
        [](BinaryInputStream& s) { return s.ReadInt16() == 0; },
        [](BinaryInputStream& s) { return s.ReadUInt32() == 0; },
        [](BinaryInputStream& s) { return s.ReadInt32() == 0; },
        [](BinaryInputStream& s) { return s.ReadUInt64() == 0; },
        [](BinaryInputStream& s) { return s.ReadInt64() == 0; },
        [](BinaryInputStream& s) { return s.ReadSingle() == 0.0f; },
        [](BinaryInputStream& s) { return s.ReadDouble() == 0.0; },
        [](BinaryInputStream& s) { return s.ReadBytes(1).empty(); },
    };
    int index = 0;
    // On an empty stream, every kind of read returns zero or empty, sets Failed, and leaves
    // Position at 0.
    for (const auto& read : reads) {
        BinaryInputStream empty;
        EXPECT_TRUE(read(empty)) << index;
        EXPECT_TRUE(empty.Failed()) << index;
        EXPECT_EQ(empty.Position(), 0) << index;
        ++index;
    }

    // Short byte reads give what is left.
    BinaryInputStream text("abcdef");
    text.ReadBytes(2);
    // A short ReadBytes returns what is left ("cdef" of the 4 remaining) and sets Failed.
    EXPECT_EQ(text.ReadBytes(10), "cdef");
    EXPECT_TRUE(text.Failed());

    BinaryInputStream huge("abc");
    // The largest int64 count returns the remaining bytes without overflowing.
    EXPECT_EQ(huge.ReadBytes(std::numeric_limits<int64_t>::max()), "abc");
    EXPECT_TRUE(huge.Failed());

    BinaryInputStream negative("abc");
    // A negative count reads nothing, sets Failed, and keeps the position.
    EXPECT_EQ(negative.ReadBytes(-1), "");
    EXPECT_TRUE(negative.Failed());
    EXPECT_EQ(negative.Position(), 0);

    // A bad SetPosition, past the end or negative, sets Failed and moves to the end (3), so the
    // next read gives 0.
    for (int64_t bad : {int64_t{4}, int64_t{-1}, std::numeric_limits<int64_t>::max()}) {
        BinaryInputStream seek("abc");
        seek.SetPosition(bad);
        EXPECT_TRUE(seek.Failed()) << bad;
        EXPECT_EQ(seek.Position(), 3) << bad;
        EXPECT_EQ(seek.ReadUInt8(), 0) << bad;
    }
    BinaryInputStream toEnd("abc");
    toEnd.SetPosition(3);
    EXPECT_FALSE(toEnd.Failed()) << "the very end is a fine place to be";
}

TEST(FolderItemBinaryStream, OutputCanPatchEarlierBytes) {
    BinaryOutputStream out;
    // Writing a placeholder and patching it after SetPosition(0) gives "03000000" followed by
    // "abc". Position is 4 after the patch, and Length stays 7.
    out.WriteUInt32(0);  // count, filled in below
    out.WriteBytes("abc");
    ASSERT_TRUE(out.SetPosition(0));
    out.WriteUInt32(3);
    EXPECT_EQ(toHex(out.Bytes()), "03000000616263");
    EXPECT_EQ(out.Position(), 4);
    EXPECT_EQ(out.Length(), 7);

    // A write across the end overwrites, then grows.
    ASSERT_TRUE(out.SetPosition(6));
    // Starting at 6, the little-endian 0x4241 overwrites 'c' with 'A' and appends 'B', growing the
    // stream to 8 bytes.
    out.WriteUInt16(0x4241);
    EXPECT_EQ(out.Bytes(), std::string("\x03\x00\x00\x00"
                                       "abAB",
                                       8));

    // Moving past Length, or below 0, returns false and keeps Position at 8.
    EXPECT_FALSE(out.SetPosition(9));
    EXPECT_FALSE(out.SetPosition(-1));
    EXPECT_EQ(out.Position(), 8);
}

TEST_F(FolderItemTest, BinaryStreamsGoThroughFiles) {
    BinaryOutputStream out;
    out.LittleEndian = false;
    out.WriteUInt32(0xCAFEF00D);
    out.WriteSingle(0.5f);
    const FolderItem file = root.Child("font.pwff");
    // BinaryOutputStream saves through FolderItem's atomic save: 4 + 4 = 8 bytes. Open reads them
    // back, and gives nullopt for a missing file; saving into a missing folder fails.
    ASSERT_TRUE(out.SaveAtomically(file));
    EXPECT_EQ(file.Length(), 8);

    std::optional<BinaryInputStream> in = BinaryInputStream::Open(file);
    ASSERT_TRUE(in.has_value());
    in->LittleEndian = false;
    EXPECT_EQ(in->ReadUInt32(), 0xCAFEF00Du);
    EXPECT_EQ(in->ReadSingle(), 0.5f);
    EXPECT_TRUE(in->EndOfFile());
    EXPECT_FALSE(in->Failed());

    EXPECT_FALSE(BinaryInputStream::Open(root.Child("missing")).has_value());
    EXPECT_FALSE(out.SaveAtomically(root.Child("missing").Child("file")));
}

}  // namespace
