#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A file or folder on disk, named by its absolute path. It is a plain value: copying
// it copies the name, and it may name something that does not exist yet (a file we
// are about to save, a folder we are about to create). A default one names nothing.
class FolderItem {
public:
    FolderItem() = default;
    // Relative paths are taken from the current folder; "." and ".." parts and
    // trailing slashes are tidied away. An empty path names nothing.
    explicit FolderItem(std::string path);

    const std::string& Path() const { return path_; }
    // The last part of the path ("" for "/" and for an item that names nothing).
    std::string Name() const;
    bool IsValid() const { return !path_.empty(); }
    // Exists and IsFolder follow symbolic links.
    bool Exists() const;
    bool IsFolder() const;
    // Bytes of a file; 0 for folders and missing items.
    int64_t Length() const;
    // The folder holding it; names nothing for "/".
    FolderItem Parent() const;

    // A child by name, matched without regard to case (the game's FoldCase rule), an
    // exact-case match first; among several case variants the first in Children()
    // order wins. When nothing matches, the item the name would have, so the caller
    // can create it. A name that is not one path part ("", ".", "..", anything with
    // a '/') gives an item that names nothing.
    FolderItem Child(const std::string& name) const;
    // The items in this folder, in the order of their case-folded names (exact bytes
    // break ties). Empty when this is no folder or cannot be read.
    std::vector<FolderItem> Children() const;
    int Count() const;

    // Creates the folder and any missing folders above it; true when it exists as a
    // folder afterwards (else errno says why).
    bool CreateAsFolder() const;
    // Creates the folder and any missing folders above it as this user's alone
    // (0700), and makes a folder of ours that is there already 0700 as well.
    // True when it is then a real folder (no link) of ours with mode 0700.
    bool CreateAsPrivateFolder() const;
    // Removes a file, a symbolic link or an empty folder; true when it is gone.
    bool Delete() const;
    // True when this names a regular file itself (a symbolic link is not followed).
    bool IsPlainFile() const;
    // Gives the item the name `to` (on the same file system), but never over
    // something that already bears that name. False when it did not move,
    // with errno saying why: EEXIST when the name is taken.
    bool MoveWithoutReplacing(const FolderItem& to) const;

    // What a read does when the program is asked to end (SIGTERM) meanwhile.
    enum class OnEnding {
        // Reads to the end: for what the player would lose (the preferences).
        ReadOn,
        // Stops at once, and every later read fails at once (errno
        // ECANCELED): for the resources, so that loading never holds up the end.
        GiveUp,
    };
    // Moves a file that cannot be read out of the way, to the first free
    // name of <name>.bad, <name>.bad-2, <name>.bad-3, ... beside it, so that
    // every damaged copy stays. A symbolic link moves itself, never what it
    // leads to. A name taken by anything but such a kept copy (a file or a
    // link) ends the search: something is amiss there (a folder, say), and
    // the file stays where it is. "" when it moved (`aside` is then its new
    // name), else why it did not.
    std::string MoveAsideAsDamaged(FolderItem& aside) const;

    // The whole content of a regular file; nothing when it cannot be read.
    std::optional<std::string> ReadAll() const;
    // The one way a file that comes from outside the program is read: the
    // content of a regular file of at most `mostBytes`, read in pieces. It
    // never waits for a writer: a pipe, a device, a socket (EINVAL), a folder
    // (EISDIR), a loop of symbolic links (ELOOP) is refused as soon as it is
    // opened, and a link to a regular file is followed. A larger file
    // (EFBIG) is never read further than the limit. Nothing when it cannot be
    // read, errno saying why (see WhyNotRead).
    std::optional<std::string> ReadAll(int64_t mostBytes, OnEnding ending = OnEnding::ReadOn) const;
    // Why ReadAll(mostBytes) failed with the error, in words for a log line
    // ("it is a folder").
    static std::string WhyNotRead(int error, int64_t mostBytes);
    // ReadAll, or "" when the file cannot be read.
    std::string ReadText() const;

    // Who may read a file that a save makes.
    enum class Access {
        // The usual 0666 less the umask.
        Shared,
        // This user alone (0600): for what the player would not show others.
        Private,
    };
    // Saves the bytes so that the file holds either its old content or the whole new
    // one, never a mix: a temporary file beside it, every write checked, fsync, then a
    // rename over the old file and an fsync of the folder. A new file gets the mode
    // of its access, and so does the temporary file from the moment it is made. A
    // replaced file keeps its permission bits, a private one without those of the
    // group and others. Saving through a symbolic link replaces the file the link
    // points at. Only a regular file is ever replaced: where WhyNotSavable
    // refuses, so does the save, and what took the name while the file was
    // written (a pipe, a device) is left as it is; neither is ever opened. On
    // any failure it returns false with errno saying why, the temporary file is
    // removed and the old file is untouched. After a save that worked, the
    // temporary files an interrupted save of the same file left behind (older
    // than this run of the program and open nowhere) go.
    bool SaveAtomically(const std::string& bytes, Access access = Access::Shared) const;
    // Why a save must not go where this names, links followed, as ReadAll's
    // errors say it (WhyNotRead puts them in words): EINVAL for a pipe, a
    // device or a socket, EISDIR for a folder, ELOOP for a loop of symbolic
    // links. 0 where a save may go: a regular file, a link to one, or nothing
    // (a link to nothing included). Nothing is opened to find out.
    int WhyNotSavable() const;
    // Appends the bytes at the end of the file, which is made readable by this
    // user only (0600) when it is missing. A symbolic link in the file's place
    // is never followed. False when the file cannot be opened or not every byte
    // is written.
    bool AppendPrivately(const std::string& bytes) const;
    // Writes the bytes as the file's whole content, the file made readable
    // by this user only (0600) whether it was there or not. A symbolic link
    // in the file's place is never followed. False when the file cannot be
    // opened or not every byte is written.
    bool WritePrivately(const std::string& bytes) const;
    // Makes a new file of the bytes, readable by this user only (0600), never
    // over anything that bears its name already (false, errno EEXIST). False
    // when not every byte is written, and the file is then removed.
    bool CreatePrivately(const std::string& bytes) const;

    // Tests: from now on every write into a file fails with this error (ENOSPC
    // as on a full disk), or, given 0, writes work again. Installing the back
    // ends puts it back to 0.
    static void FailWritesWith(int error);
    // Tests: from now on saves put their file in place as on a file system
    // that cannot swap two names (true: the rename alone, after a last look
    // at what bears the name), or as this one can (false).
    static void SaveWithoutExchange(bool without);
    // Tests: from now on this runs in every save between the writing of the
    // temporary file and putting it in place, as another program may change
    // the folder then (nothing runs when it is empty).
    static void WhileSaving(std::function<void()> meanwhile);

    // Where the game keeps its preferences: $XDG_CONFIG_HOME when it is set and
    // absolute, else ~/.config.
    static FolderItem PreferencesFolder();
    // Where the game keeps what it writes for itself between runs (crash
    // reports): $XDG_STATE_HOME when it is set and absolute, else
    // ~/.local/state.
    static FolderItem StateFolder();
    // A private folder of this user (mode 0700) under $TMPDIR or /tmp, created on first
    // use. When the usual one is taken by someone else, is a link, or is open to
    // others, a fresh one with a random name is made instead.
    static FolderItem TemporaryFolder();
    // The running program's own file (or the one the back ends name instead).
    static FolderItem ExecutableFile();

    bool operator==(const FolderItem& other) const = default;

private:
    friend class Backends;
    // Where ExecutableFile points from now on; empty for the real program.
    static void UseExecutable(const std::string& path);

    std::string path_;
};

// Bytes read from a file, with numbers in either byte order. Every read is bounded:
// a read that runs past the end gives 0 (or the bytes that were left), moves to the
// end and sets Failed(), which stays set, so a file reader can check once at the end.
class BinaryInputStream {
public:
    BinaryInputStream() = default;
    explicit BinaryInputStream(std::string bytes) : bytes_(std::move(bytes)) {}

    // The whole file in a stream; nothing when it cannot be read.
    static std::optional<BinaryInputStream> Open(const FolderItem& file);
    // The same for a file from outside, read as FolderItem::ReadAll(mostBytes,
    // ending) reads it (errno says why when it is not).
    static std::optional<BinaryInputStream> Open(const FolderItem& file, int64_t mostBytes,
                                                 FolderItem::OnEnding ending);

    // Byte order of multi-byte numbers; may be changed between reads.
    bool LittleEndian = true;

    uint8_t ReadUInt8();
    int8_t ReadInt8();
    uint16_t ReadUInt16();
    int16_t ReadInt16();
    uint32_t ReadUInt32();
    int32_t ReadInt32();
    uint64_t ReadUInt64();
    int64_t ReadInt64();
    float ReadSingle();
    double ReadDouble();
    // The next `count` bytes, or what is left when fewer remain (that sets Failed).
    std::string ReadBytes(int64_t count);

    int64_t Position() const { return position_; }
    // Moves the read position; outside 0..Length() it stops at the end and sets Failed.
    void SetPosition(int64_t position);
    int64_t Length() const { return static_cast<int64_t>(bytes_.size()); }
    int64_t Remaining() const { return Length() - position_; }
    // True when every byte has been read. (Named so because EOF is a C macro.)
    bool EndOfFile() const { return position_ >= Length(); }
    bool Failed() const { return failed_; }

    const std::string& Bytes() const { return bytes_; }

private:
    // Reads `size` bytes as an unsigned number in the stream's byte order.
    uint64_t readNumber(int size);

    std::string bytes_;
    int64_t position_ = 0;
    bool failed_ = false;
};

// Bytes built up for a file, with numbers in either byte order. Writes go at
// Position() (the end, unless moved back to patch a count or an offset) and grow the
// stream as needed.
class BinaryOutputStream {
public:
    // Byte order of multi-byte numbers; may be changed between writes.
    bool LittleEndian = true;

    void WriteUInt8(uint8_t value);
    void WriteInt8(int8_t value);
    void WriteUInt16(uint16_t value);
    void WriteInt16(int16_t value);
    void WriteUInt32(uint32_t value);
    void WriteInt32(int32_t value);
    void WriteUInt64(uint64_t value);
    void WriteInt64(int64_t value);
    void WriteSingle(float value);
    void WriteDouble(double value);
    void WriteBytes(std::string_view bytes);

    int64_t Position() const { return position_; }
    // Moves the write position within 0..Length(); false (and no move) outside it.
    bool SetPosition(int64_t position);
    int64_t Length() const { return static_cast<int64_t>(bytes_.size()); }

    const std::string& Bytes() const { return bytes_; }

    // Saves everything written so far with FolderItem::SaveAtomically.
    bool SaveAtomically(const FolderItem& file) const;

private:
    // Writes the low `size` bytes of a number in the stream's byte order.
    void writeNumber(uint64_t value, int size);

    std::string bytes_;
    int64_t position_ = 0;
};

}  // namespace platform
