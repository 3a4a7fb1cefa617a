#include "platform/system/FolderItem.h"

#include "platform/base/Termination.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

// "dir/name", without doubling the slash of "/".
std::string joinPath(const std::string& folder, std::string_view name) {
    std::string out = folder;
    if (out.empty() || out.back() != '/') {
        out += '/';
    }
    out += name;
    return out;
}

// The folder part of an absolute path ("/" for "/a").
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

// An environment variable when it is set to an absolute path, else "".
std::string absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') {
        return "";
    }
    return value;
}

// The user's home folder: $HOME when it is an absolute path, else the passwd entry.
std::string homeFolder() {
    std::string home = absoluteEnv("HOME");
    if (!home.empty()) {
        return home;
    }
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    for (;;) {
        struct passwd entry {};
        struct passwd* found = nullptr;
        const int err = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (err == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (err == 0 && found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
            return found->pw_dir;
        }
        return "";
    }
}

// $XDG_CONFIG_HOME when absolute, else ~/.config ("" when there is no home at all).
std::string configFolder() {
    std::string config = absoluteEnv("XDG_CONFIG_HOME");
    if (!config.empty()) {
        return config;
    }
    const std::string home = homeFolder();
    return home.empty() ? "" : joinPath(home, ".config");
}

// The error every write into a file fails with while a test asks so (0: none).
int gWriteFailure = 0;
// Whether saves go as on a file system that cannot swap two names, and what
// a test has happen while a save writes (see WhileSaving).
bool gWithoutExchange = false;
std::function<void()> gWhileSaving;

// Writes every byte, going on after short writes and interruptions.
bool writeAll(int fd, const std::string& bytes) {
    if (gWriteFailure != 0 && !bytes.empty()) {
        errno = gWriteFailure;
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// How the temporary files of a save of `name` begin; a number in hex follows.
// Long names are cut so the temporary name stays within the file system's limit.
std::string temporaryPrefixFor(const std::string& name) {
    std::string prefix = ".";
    prefix.append(name, 0, 100);
    prefix += ".save-";
    return prefix;
}

// A name for a temporary file beside `name` in `folder` that nobody is likely to have taken.
std::string temporaryNameFor(const std::string& folder, const std::string& name) {
    static unsigned counter = 0;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const unsigned long long mix = (static_cast<unsigned long long>(now.tv_nsec) << 20) ^
                                   (static_cast<unsigned long long>(::getpid()) << 8) ^ ++counter;
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, "%llx", mix);
    return joinPath(folder, temporaryPrefixFor(name) + suffix);
}

// When this run of the program began (near enough: when it was loaded). A
// temporary file older than that cannot belong to a save we are making.
const struct timespec gRunStart = [] {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}();

bool modifiedBeforeRunStart(const struct stat& info) {
    return info.st_mtim.tv_sec < gRunStart.tv_sec ||
           (info.st_mtim.tv_sec == gRunStart.tv_sec && info.st_mtim.tv_nsec < gRunStart.tv_nsec);
}

// A file by its identity on disk.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FileIdentity& other) const = default;
};

// Calls visit(entry) for each entry of a folder that can be read, stopping
// quietly at an error; false when the folder cannot be opened at all.
template <typename Visit>
bool forEachEntry(const fs::path& folder, Visit visit) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        return false;
    }
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        visit(*it);
    }
    return true;
}

// Whether the text goes on after `from` with digits only (hex digits when hex).
bool digitsFrom(const std::string& text, size_t from, bool hex) {
    return from < text.size() &&
           std::all_of(text.begin() + std::ptrdiff_t(from), text.end(), [hex](char c) {
               const auto u = static_cast<unsigned char>(c);
               return hex ? std::isxdigit(u) != 0 : std::isdigit(u) != 0;
           });
}

// Which of the files some process has open, as far as /proc lets us see (the
// processes of other users are closed to us). When /proc cannot be read at
// all, every file counts as open.
std::vector<bool> openAnywhere(const std::vector<FileIdentity>& files) {
    std::vector<bool> open(files.size(), false);
    const bool readable = forEachEntry("/proc", [&](const fs::directory_entry& process) {
        const std::string pid = process.path().filename().string();
        if (!digitsFrom(pid, 0, false)) {
            return;
        }
        forEachEntry(process.path() / "fd", [&](const fs::directory_entry& fd) {
            struct stat info {};
            if (::stat(fd.path().c_str(), &info) != 0) {
                return;
            }
            for (size_t i = 0; i < files.size(); ++i) {
                open[i] = open[i] || files[i] == FileIdentity{info.st_dev, info.st_ino};
            }
        });
    });
    if (!readable) {
        open.assign(files.size(), true);
    }
    return open;
}

// Removes what interrupted saves of `name` left in `folder`: its temporary
// files that are older than this run and open nowhere. A newer one may be
// another copy of the game saving right now, and stays.
void removeStaleSaves(const std::string& folder, const std::string& name) {
    const std::string prefix = temporaryPrefixFor(name);
    std::vector<std::string> stale;
    std::vector<FileIdentity> identities;
    forEachEntry(folder, [&](const fs::directory_entry& entry) {
        const std::string child = entry.path().filename().string();
        if (child.compare(0, prefix.size(), prefix) != 0 ||
            !digitsFrom(child, prefix.size(), true)) {
            return;
        }
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            modifiedBeforeRunStart(info)) {
            stale.push_back(entry.path().string());
            identities.push_back(FileIdentity{info.st_dev, info.st_ino});
        }
    });
    if (stale.empty()) {
        return;
    }
    const std::vector<bool> open = openAnywhere(identities);
    for (size_t i = 0; i < stale.size(); ++i) {
        if (!open[i]) {
            ::unlink(stale[i].c_str());
        }
    }
}

// A folder that only we can use: a real folder (not a link), ours, mode 0700.
bool isPrivateFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 07777) == 0700;
}

// Makes sure a folder we have just made has exactly mode 0700 (the umask may have
// taken bits away) and is still the folder we made.
bool settlePrivateFolder(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return false;
    }
    if ((info.st_mode & 07777) != 0700) {
        ::chmod(path.c_str(), 0700);
    }
    return isPrivateFolder(path);
}

}  // namespace

// ---------------------------------------------------------------------------
// FolderItem

FolderItem::FolderItem(std::string path) {
    if (path.empty()) {
        return;
    }
    fs::path p(std::move(path));
    if (p.is_relative()) {
        std::error_code ec;
        const fs::path here = fs::current_path(ec);
        if (ec) {
            return;
        }
        p = here / p;
    }
    std::string tidy = p.lexically_normal().string();
    while (tidy.size() > 1 && tidy.back() == '/') {
        tidy.pop_back();
    }
    path_ = std::move(tidy);
}

std::string FolderItem::Name() const {
    if (path_.size() <= 1) {
        return "";
    }
    return path_.substr(path_.rfind('/') + 1);
}

bool FolderItem::Exists() const {
    struct stat info {};
    return IsValid() && ::stat(path_.c_str(), &info) == 0;
}

bool FolderItem::IsFolder() const {
    struct stat info {};
    return IsValid() && ::stat(path_.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int64_t FolderItem::Length() const {
    struct stat info {};
    if (!IsValid() || ::stat(path_.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return 0;
    }
    return static_cast<int64_t>(info.st_size);
}

FolderItem FolderItem::Parent() const {
    if (path_.size() <= 1) {
        return FolderItem();
    }
    FolderItem parent;
    parent.path_ = folderOf(path_);
    return parent;
}

FolderItem FolderItem::Child(const std::string& name) const {
    if (!IsValid() || name.empty() || name == "." || name == ".." ||
        name.find('/') != std::string::npos || name.find('\0') != std::string::npos) {
        return FolderItem();
    }
    FolderItem exact;
    exact.path_ = joinPath(path_, name);
    struct stat info {};
    if (::lstat(exact.path_.c_str(), &info) == 0) {
        return exact;
    }
    const std::string folded = FoldCase(name);
    for (FolderItem& child : Children()) {
        if (FoldCase(child.Name()) == folded) {
            return child;
        }
    }
    return exact;
}

std::vector<FolderItem> FolderItem::Children() const {
    std::vector<std::pair<std::string, FolderItem>> entries;  // folded name, item
    if (IsValid()) {
        std::error_code ec;
        fs::directory_iterator it(path_, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const std::string name = it->path().filename().string();
            FolderItem child;
            child.path_ = joinPath(path_, name);
            entries.emplace_back(FoldCase(name), std::move(child));
        }
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        return a.second.path_ < b.second.path_;
    });
    std::vector<FolderItem> out;
    out.reserve(entries.size());
    for (auto& entry : entries) {
        out.push_back(std::move(entry.second));
    }
    return out;
}

int FolderItem::Count() const {
    int count = 0;
    if (IsValid()) {
        std::error_code ec;
        fs::directory_iterator it(path_, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            ++count;
        }
    }
    return count;
}

bool FolderItem::CreateAsFolder() const {
    if (!IsValid()) {
        errno = EINVAL;
        return false;
    }
    std::error_code ec;
    fs::create_directories(path_, ec);
    if (IsFolder()) {
        return true;
    }
    errno = ec ? ec.value() : ENOTDIR;
    return false;
}

bool FolderItem::CreateAsPrivateFolder() const {
    if (!IsValid()) {
        errno = EINVAL;
        return false;
    }
    if (!IsFolder()) {
        const FolderItem parent = Parent();
        if (parent.IsValid() && !parent.IsFolder() && !parent.CreateAsPrivateFolder()) {
            return false;
        }
        if (::mkdir(path_.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    if (!settlePrivateFolder(path_)) {
        errno = EACCES;
        return false;
    }
    return true;
}

bool FolderItem::Delete() const {
    struct stat info {};
    if (!IsValid() || path_ == "/" || ::lstat(path_.c_str(), &info) != 0) {
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        return ::rmdir(path_.c_str()) == 0;
    }
    return ::unlink(path_.c_str()) == 0;
}

bool FolderItem::IsPlainFile() const {
    struct stat info {};
    return IsValid() && ::lstat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FolderItem::MoveWithoutReplacing(const FolderItem& to) const {
    if (!IsValid() || !to.IsValid() || path_ == "/") {
        errno = EINVAL;
        return false;
    }
    if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, to.path_.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system that cannot refuse by itself: we look first.
    struct stat info {};
    if (::lstat(to.path_.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(path_.c_str(), to.path_.c_str()) == 0;
}

std::string FolderItem::MoveAsideAsDamaged(FolderItem& aside) const {
    // How many damaged copies of one file are kept at most (".bad" to ".bad-999").
    constexpr int kMostKeptCopies = 999;
    const FolderItem folder = Parent();
    for (int n = 1; n <= kMostKeptCopies; ++n) {
        std::string name = Name() + ".bad";
        if (n > 1) {
            name += '-';
            name += std::to_string(n);
        }
        aside = folder.Child(name);
        if (!aside.IsValid()) {
            return "no name for the copy";
        }
        if (MoveWithoutReplacing(aside)) {
            return "";
        }
        const int error = errno;
        if (error != EEXIST) {
            return std::strerror(error);
        }
        struct stat info {};
        if (::lstat(aside.Path().c_str(), &info) != 0 ||
            !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) {
            return aside.Path() + " is in the way";
        }
    }
    return "too many damaged copies are kept already";
}

std::optional<std::string> FolderItem::ReadAll() const {
    return ReadAll(std::numeric_limits<int64_t>::max());
}

std::optional<std::string> FolderItem::ReadAll(int64_t mostBytes, OnEnding ending) const {
    const bool giveUp = ending == OnEnding::GiveUp;
    if (giveUp && Termination::Requested()) {
        errno = ECANCELED;
        return std::nullopt;
    }
    if (!IsValid()) {
        errno = ENOENT;
        return std::nullopt;
    }
    // O_NONBLOCK so that a pipe or a device with this name cannot hang the
    // game: it opens at once and is refused below. A regular file reads the
    // same either way.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    const auto fail = [fd](int error) -> std::optional<std::string> {
        ::close(fd);
        errno = error;
        return std::nullopt;
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return fail(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return fail(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    }
    if (info.st_size > mostBytes) {
        return fail(EFBIG);
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        if (giveUp && Termination::Requested()) {
            return fail(ECANCELED);
        }
        // A file that grows while it is read is cut off one byte past the
        // most, which is enough to know it is too large.
        const int64_t left = mostBytes - static_cast<int64_t>(bytes.size());
        const size_t want = left < static_cast<int64_t>(sizeof chunk)
                                ? static_cast<size_t>(left) + 1
                                : sizeof chunk;
        const ssize_t n = ::read(fd, chunk, want);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(errno);
        }
        if (n == 0) {
            break;
        }
        bytes.append(chunk, static_cast<size_t>(n));
        if (static_cast<int64_t>(bytes.size()) > mostBytes) {
            return fail(EFBIG);
        }
    }
    ::close(fd);
    return bytes;
}

std::string FolderItem::WhyNotRead(int error, int64_t mostBytes) {
    switch (error) {
        case ENOENT:
            return "it is missing";
        case EISDIR:
            return "it is a folder";
        case EINVAL:
            return "it is no plain file (a pipe, a device or a socket)";
        case ELOOP:
            return "it is a loop of symbolic links";
        case EFBIG:
            return "it is larger than " + std::to_string(mostBytes) + " bytes";
        case ECANCELED:
            return "the program is ending";
        default:
            return std::strerror(error);
    }
}

std::string FolderItem::ReadText() const {
    return ReadAll().value_or(std::string());
}

namespace {

// Writes the bytes to a file that is made this user's alone (0600) when it
// is missing, opened with the given way of writing (appending or replacing),
// never through a link. A replaced file is made 0600 as well.
bool writePrivately(const std::string& path, const std::string& bytes, int way) {
    if (path.size() <= 1) {
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | way | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const bool owned = (way & O_TRUNC) == 0 || ::fchmod(fd, 0600) == 0;
    const bool written = owned && writeAll(fd, bytes);
    return ::close(fd) == 0 && written;
}

}  // namespace

bool FolderItem::AppendPrivately(const std::string& bytes) const {
    return writePrivately(path_, bytes, O_APPEND);
}

bool FolderItem::WritePrivately(const std::string& bytes) const {
    return writePrivately(path_, bytes, O_TRUNC);
}

bool FolderItem::CreatePrivately(const std::string& bytes) const {
    if (path_.size() <= 1) {
        errno = EINVAL;
        return false;
    }
    const int fd =
        ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const bool written = writeAll(fd, bytes);
    const int error = errno;
    if (::close(fd) == 0 && written) {
        return true;
    }
    ::unlink(path_.c_str());
    errno = written ? EIO : error;
    return false;
}

void FolderItem::FailWritesWith(int error) {
    gWriteFailure = error;
}

void FolderItem::SaveWithoutExchange(bool without) {
    gWithoutExchange = without;
}

void FolderItem::WhileSaving(std::function<void()> meanwhile) {
    gWhileSaving = std::move(meanwhile);
}

int FolderItem::WhyNotSavable() const {
    struct stat info {};
    if (!IsValid() || ::stat(path_.c_str(), &info) != 0) {
        return errno == ELOOP ? ELOOP : 0;
    }
    if (S_ISREG(info.st_mode)) {
        return 0;
    }
    return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
}

namespace {

// Whether a save may put its file in the place of what bears the name itself
// (no link followed): 0 for a regular file, a link or nothing, else why not
// (EISDIR, EINVAL), as WhyNotSavable says it.
int whyNotReplaced(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) {
        return 0;
    }
    return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
}

// Puts the written temporary file in the place of `target`, in one step,
// but never in the place of a pipe, a device, a socket or a folder, however
// late it took the name. Where the file system can, the two names are
// swapped and what was there is looked at under the temporary name: a
// regular file (or a link) goes, anything else is swapped back. Elsewhere
// the target is looked at just before the rename.
bool putInPlace(const std::string& temp, const std::string& target) {
    if (gWithoutExchange) {
        errno = EINVAL;
    } else if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) ==
               0) {
        const int refusal = whyNotReplaced(temp);
        if (refusal == 0) {
            ::unlink(temp.c_str());
            return true;
        }
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
            // The save stands; what was there is kept under the temporary
            // name, which no later save removes (it is no regular file).
            return true;
        }
        errno = refusal;
        return false;
    }
    // Nothing there to swap with, or a file system that cannot swap.
    if (errno != ENOENT && errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    if (const int refusal = whyNotReplaced(target); refusal != 0) {
        errno = refusal;
        return false;
    }
    return ::rename(temp.c_str(), target.c_str()) == 0;
}

}  // namespace

bool FolderItem::SaveAtomically(const std::string& bytes, Access access) const {
    if (path_.size() <= 1) {
        errno = EINVAL;
        return false;
    }
    // A pipe, a device or a folder is no file of ours to replace, nor is a
    // loop of links; the target a link leads to is looked at once more, so
    // that no temporary file is made beside a device.
    if (const int refusal = WhyNotSavable(); refusal != 0) {
        errno = refusal;
        return false;
    }
    std::string target = path_;
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        std::error_code ec;
        const fs::path real = fs::canonical(target, ec);
        if (!ec) {
            target = real.string();
        }
    }
    if (const int refusal = whyNotReplaced(target); refusal != 0) {
        errno = refusal;
        return false;
    }
    const std::string folder = folderOf(target);
    const std::string name = target.substr(target.rfind('/') + 1);

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temporaryNameFor(folder, name);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    access == Access::Private ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    // Gives up, with errno still saying what went wrong.
    const auto fail = [&]() {
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(temp.c_str());
        errno = error;
        return false;
    };

    // A replaced file keeps its permissions, a private one none for the group
    // and others (a failure here is no reason not to save).
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        const mode_t kept = info.st_mode & (access == Access::Private ? 07700 : 07777);
        ::fchmod(fd, kept);
    }
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        return fail();
    }
    const int closed = ::close(fd);
    fd = -1;
    if (gWhileSaving) {
        gWhileSaving();
    }
    if (closed != 0 || !putInPlace(temp, target)) {
        return fail();
    }

    // The new file is in place; syncing the folder makes the rename itself durable.
    // Some file systems cannot sync a folder, which is no reason to report a failure:
    // the old file is gone by now and the new one is whole.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    removeStaleSaves(folder, name);
    return true;
}

FolderItem FolderItem::PreferencesFolder() {
    const std::string config = configFolder();
    return config.empty() ? FolderItem() : FolderItem(config);
}

FolderItem FolderItem::StateFolder() {
    std::string state = absoluteEnv("XDG_STATE_HOME");
    if (state.empty()) {
        const std::string home = homeFolder();
        if (home.empty()) {
            return FolderItem();
        }
        state = joinPath(joinPath(home, ".local"), "state");
    }
    return FolderItem(state);
}

FolderItem FolderItem::TemporaryFolder() {
    std::string base = absoluteEnv("TMPDIR");
    struct stat info {};
    if (base.empty() || ::stat(base.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        base = "/tmp";
    }
    const std::string usual = joinPath(base, "sortomatica-" + std::to_string(::geteuid()));
    if (::mkdir(usual.c_str(), 0700) == 0) {
        if (settlePrivateFolder(usual)) {
            return FolderItem(usual);
        }
    } else if (errno == EEXIST && isPrivateFolder(usual)) {
        return FolderItem(usual);
    }

    // The usual name is taken by something we cannot trust: make (once per base
    // folder) a fresh private folder with a random name and keep using it.
    static std::map<std::string, std::string> fresh;
    auto known = fresh.find(base);
    if (known != fresh.end() && isPrivateFolder(known->second)) {
        return FolderItem(known->second);
    }
    std::string pattern = usual + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr || !settlePrivateFolder(pattern)) {
        return FolderItem();
    }
    fresh[base] = pattern;
    return FolderItem(pattern);
}

namespace {
std::string gExecutable;
}  // namespace

void FolderItem::UseExecutable(const std::string& path) {
    gExecutable = path;
}

FolderItem FolderItem::ExecutableFile() {
    if (!gExecutable.empty()) {
        return FolderItem(gExecutable);
    }
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? FolderItem() : FolderItem(exe.string());
}

// ---------------------------------------------------------------------------
// BinaryInputStream

std::optional<BinaryInputStream> BinaryInputStream::Open(const FolderItem& file) {
    return Open(file, std::numeric_limits<int64_t>::max(), FolderItem::OnEnding::ReadOn);
}

std::optional<BinaryInputStream> BinaryInputStream::Open(const FolderItem& file, int64_t mostBytes,
                                                         FolderItem::OnEnding ending) {
    std::optional<std::string> bytes = file.ReadAll(mostBytes, ending);
    if (!bytes) {
        return std::nullopt;
    }
    return BinaryInputStream(std::move(*bytes));
}

uint64_t BinaryInputStream::readNumber(int size) {
    if (Remaining() < size) {
        position_ = Length();
        failed_ = true;
        return 0;
    }
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
        const uint64_t byte =
            static_cast<unsigned char>(bytes_[static_cast<size_t>(position_ + i)]);
        if (LittleEndian) {
            value |= byte << (8 * i);
        } else {
            value = (value << 8) | byte;
        }
    }
    position_ += size;
    return value;
}

uint8_t BinaryInputStream::ReadUInt8() {
    return static_cast<uint8_t>(readNumber(1));
}
int8_t BinaryInputStream::ReadInt8() {
    return static_cast<int8_t>(readNumber(1));
}
uint16_t BinaryInputStream::ReadUInt16() {
    return static_cast<uint16_t>(readNumber(2));
}
int16_t BinaryInputStream::ReadInt16() {
    return static_cast<int16_t>(readNumber(2));
}
uint32_t BinaryInputStream::ReadUInt32() {
    return static_cast<uint32_t>(readNumber(4));
}
int32_t BinaryInputStream::ReadInt32() {
    return static_cast<int32_t>(readNumber(4));
}
uint64_t BinaryInputStream::ReadUInt64() {
    return readNumber(8);
}
int64_t BinaryInputStream::ReadInt64() {
    return static_cast<int64_t>(readNumber(8));
}

float BinaryInputStream::ReadSingle() {
    return std::bit_cast<float>(static_cast<uint32_t>(readNumber(4)));
}

double BinaryInputStream::ReadDouble() {
    return std::bit_cast<double>(readNumber(8));
}

std::string BinaryInputStream::ReadBytes(int64_t count) {
    if (count < 0) {
        failed_ = true;
        return "";
    }
    if (count > Remaining()) {
        failed_ = true;
        count = Remaining();
    }
    std::string out = bytes_.substr(static_cast<size_t>(position_), static_cast<size_t>(count));
    position_ += count;
    return out;
}

void BinaryInputStream::SetPosition(int64_t position) {
    if (position < 0 || position > Length()) {
        position_ = Length();
        failed_ = true;
        return;
    }
    position_ = position;
}

// ---------------------------------------------------------------------------
// BinaryOutputStream

void BinaryOutputStream::writeNumber(uint64_t value, int size) {
    char bytes[8];
    for (int i = 0; i < size; ++i) {
        const int shift = LittleEndian ? 8 * i : 8 * (size - 1 - i);
        bytes[i] = static_cast<char>((value >> shift) & 0xFF);
    }
    WriteBytes(std::string_view(bytes, static_cast<size_t>(size)));
}

void BinaryOutputStream::WriteUInt8(uint8_t value) {
    writeNumber(value, 1);
}
void BinaryOutputStream::WriteInt8(int8_t value) {
    writeNumber(static_cast<uint8_t>(value), 1);
}
void BinaryOutputStream::WriteUInt16(uint16_t value) {
    writeNumber(value, 2);
}
void BinaryOutputStream::WriteInt16(int16_t value) {
    writeNumber(static_cast<uint16_t>(value), 2);
}
void BinaryOutputStream::WriteUInt32(uint32_t value) {
    writeNumber(value, 4);
}
void BinaryOutputStream::WriteInt32(int32_t value) {
    writeNumber(static_cast<uint32_t>(value), 4);
}
void BinaryOutputStream::WriteUInt64(uint64_t value) {
    writeNumber(value, 8);
}
void BinaryOutputStream::WriteInt64(int64_t value) {
    writeNumber(static_cast<uint64_t>(value), 8);
}
void BinaryOutputStream::WriteSingle(float value) {
    writeNumber(std::bit_cast<uint32_t>(value), 4);
}
void BinaryOutputStream::WriteDouble(double value) {
    writeNumber(std::bit_cast<uint64_t>(value), 8);
}

void BinaryOutputStream::WriteBytes(std::string_view bytes) {
    // Over the bytes after the position, then past the end.
    const size_t at = static_cast<size_t>(position_);
    const size_t over = std::min(bytes.size(), bytes_.size() - at);
    std::copy_n(bytes.data(), over, bytes_.begin() + static_cast<std::ptrdiff_t>(at));
    bytes_.append(bytes.substr(over));
    position_ += static_cast<int64_t>(bytes.size());
}

bool BinaryOutputStream::SetPosition(int64_t position) {
    if (position < 0 || position > Length()) {
        return false;
    }
    position_ = position;
    return true;
}

bool BinaryOutputStream::SaveAtomically(const FolderItem& file) const {
    return file.SaveAtomically(bytes_);
}

}  // namespace platform
