// The report sender's preferences file and the installation identifier.
//
// The file: "TDBPF", 0x01 0x00, the folder's and the file's names (a 16-bit
// length each, then the bytes), a 16-bit count of entries, then the entries
// back to back, each a key item and a value item. An item is a type byte
// and what that type carries; every number is big-endian.
#include <cerrno>
#include <cstdio>

#include "diagnostics/ReportSender.h"
#include "platform/base/Numbers.h"
#include "platform/base/Random.h"
#include "platform/base/Text.h"
#include "platform/data/Dictionary.h"
#include "platform/desktop/Alert.h"
#include "platform/system/DebugLog.h"
#include "platform/system/FolderItem.h"

namespace {

const char kMagic[] = "TDBPF";

// The type bytes: the framework's numbers of the value types.
enum TypeCode : uint8_t {
    kNil = 0,
    kInteger = 2,
    kInt64 = 3,
    kSingle = 4,
    kDouble = 5,
    kCurrency = 6,
    kDate = 7,
    kString = 8,
    kObject = 9,
    kBoolean = 11,
    kColor = 16,
};

// Lengths and the count are 16 bits wide.
constexpr size_t kLongest = 65535;

// The largest preferences file that is read: thousands of times what the
// sender keeps (a name, an address, a window's size, an identifier). A
// larger one is no file of ours, and is never read.
constexpr int64_t kMostPrefsFileBytes = 1024 * 1024;

// The text as the file can hold it: at most 65,535 bytes, cut where a
// character begins so that no character is split. A longer length would
// wrap around and the rest of the file would be read wrongly.
std::string Storable(const std::string& text) {
    if (text.size() <= kLongest) {
        return text;
    }
    size_t end = kLongest;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

void WriteText(platform::BinaryOutputStream& out, const std::string& text) {
    const std::string stored = Storable(text);
    out.WriteUInt16(static_cast<uint16_t>(stored.size()));
    out.WriteBytes(stored);
}

void WriteItem(platform::BinaryOutputStream& out, const platform::Variant& value) {
    using Kind = platform::Variant::Kind;
    switch (value.GetKind()) {
        case Kind::Integer:
            out.WriteUInt8(kInteger);
            out.WriteInt32(value.IntegerValue());
            break;
        case Kind::Int64:
        case Kind::UInt64:
            out.WriteUInt8(kInt64);
            out.WriteUInt64(value.UInt64Value());
            break;
        case Kind::Double:
            out.WriteUInt8(kDouble);
            out.WriteDouble(value.DoubleValue());
            break;
        case Kind::Date:
            out.WriteUInt8(kDate);
            out.WriteInt32(platform::toInt(value.DateValue().secondsSinceEpoch));
            break;
        case Kind::String:
            out.WriteUInt8(kString);
            WriteText(out, value.StringValue());
            break;
        case Kind::Boolean:
            out.WriteUInt8(kBoolean);
            out.WriteUInt8(value.BooleanValue() ? 1 : 0);
            break;
        case Kind::Color: {
            const uint32_t colour = value.ColorValue().value;
            out.WriteUInt8(kColor);
            out.WriteUInt8(static_cast<uint8_t>((colour >> 16) & 0xFF));
            out.WriteUInt8(static_cast<uint8_t>((colour >> 8) & 0xFF));
            out.WriteUInt8(static_cast<uint8_t>(colour & 0xFF));
            break;
        }
        // The other types are written as their type byte alone.
        case Kind::Nil:
            out.WriteUInt8(kNil);
            break;
        case Kind::Single:
            out.WriteUInt8(kSingle);
            break;
        case Kind::Currency:
            out.WriteUInt8(kCurrency);
            break;
        default:
            out.WriteUInt8(kObject);
            break;
    }
}

// One item; False when the bytes ended inside it. A type without a payload
// of its own reads as nothing (Nil).
bool ReadItem(platform::BinaryInputStream& in, platform::Variant& item) {
    const uint8_t code = in.ReadUInt8();
    switch (code) {
        case kInteger:
            item = in.ReadInt32();
            break;
        case kInt64:
            item = in.ReadUInt64();
            break;
        case kDouble:
            item = in.ReadDouble();
            break;
        case kDate:
            item = platform::Date{double(in.ReadInt32())};
            break;
        case kString: {
            const uint16_t length = in.ReadUInt16();
            item = in.ReadBytes(length);
            break;
        }
        case kBoolean:
            item = in.ReadUInt8() != 0;
            break;
        case kColor: {
            const uint32_t red = in.ReadUInt8();
            const uint32_t green = in.ReadUInt8();
            const uint32_t blue = in.ReadUInt8();
            item = platform::Color{(red << 16) | (green << 8) | blue};
            break;
        }
        default:
            item = platform::Variant();
            break;
    }
    return !in.Failed();
}

// A name of the header, compared without regard to case with the one
// expected (as the writer stored it).
bool ReadName(platform::BinaryInputStream& in, const std::string& expected) {
    const uint16_t length = in.ReadUInt16();
    const std::string name = in.ReadBytes(length);
    return !in.Failed() && platform::EqualsIgnoreCase(name, Storable(expected));
}

platform::FolderItem PrefsFolder(const std::string& folder) {
    const platform::FolderItem place = platform::FolderItem::PreferencesFolder().Child(folder);
    if (place.IsValid() && !place.Exists()) {
        place.CreateAsFolder();
    }
    return place;
}

// Moves what stands in the file's place aside, as the game keeps a damaged
// preferences file, and says in one line why and where it went; the path it
// is kept under comes back ("" when it could not be moved).
std::string KeepAside(const platform::FolderItem& file, const std::string& why) {
    platform::FolderItem aside;
    const std::string kept = file.MoveAsideAsDamaged(aside);
    platform::DebugLog::Write(
        "Preferences file " + file.Path() + " " + why +
        (kept.empty() ? "; it is kept as " + aside.Path() : ", nor moved aside: " + kept));
    return kept.empty() ? aside.Path() : "";
}

platform::Random& Generator() {
    static platform::Random generator;
    return generator;
}

}  // namespace

std::string ReportSender::PrefsBytes(const platform::DictionaryPtr& prefs,
                                     const std::string& folder, const std::string& name) {
    platform::BinaryOutputStream out;
    out.LittleEndian = false;
    out.WriteBytes(kMagic);
    out.WriteUInt8(0x01);
    out.WriteUInt8(0x00);
    WriteText(out, folder);
    WriteText(out, name);
    // The count is 16 bits wide: entries beyond it are left out rather than
    // written behind a count that does not cover them.
    const int count = prefs ? std::min(prefs->Count(), int(kLongest)) : 0;
    out.WriteUInt16(static_cast<uint16_t>(count));
    for (int i = 0; i < count; ++i) {
        WriteItem(out, prefs->Key(i));
        WriteItem(out, prefs->ValueAt(i));
    }
    return out.Bytes();
}

platform::DictionaryPtr ReportSender::ReadPrefsBytes(const std::string& bytes,
                                                     const std::string& folder,
                                                     const std::string& name, bool* ours) {
    platform::DictionaryPtr prefs = platform::Dictionary::Create();
    if (ours != nullptr) {
        *ours = true;
    }
    platform::BinaryInputStream in(bytes);
    in.LittleEndian = false;
    const std::string magic = in.ReadBytes(5);
    const uint8_t first = in.ReadUInt8();
    const uint8_t second = in.ReadUInt8();
    if (!platform::EqualsIgnoreCase(magic, kMagic) || first != 0x01 || second != 0x00 ||
        !ReadName(in, folder) || !ReadName(in, name)) {
        // No bytes at all hold nothing to lose.
        if (ours != nullptr) {
            *ours = bytes.empty();
        }
        return prefs;
    }
    const uint16_t count = in.ReadUInt16();
    // A file cut short or damaged gives the entries read up to there.
    for (int i = 0; i < count && !in.Failed(); ++i) {
        platform::Variant key;
        platform::Variant value;
        if (!ReadItem(in, key) || !ReadItem(in, value)) {
            break;
        }
        if (!key.IsNil()) {
            prefs->SetValue(key, value);
        }
    }
    return prefs;
}

void ReportSender::SavePrefs(const platform::DictionaryPtr& prefs, const std::string& folder,
                             const std::string& name, const platform::SystemWindow* over) {
    const platform::FolderItem file = PrefsFolder(folder).Child(name + ".prefs");
    // Never through what is no file of ours (a pipe, a device, a link to one,
    // a loop of links) that took the file's place after loading: it goes
    // aside first, and where it cannot, the save below refuses.
    if (const int refusal = file.IsValid() ? file.WhyNotSavable() : 0; refusal != 0) {
        KeepAside(file, "not saved over (" +
                            platform::FolderItem::WhyNotRead(refusal, kMostPrefsFileBytes) + ")");
    }
    // Written beside the old file and put in its place whole: a write that
    // fails on the way leaves the old file as it was. The player's name and
    // e-mail address are for no one else to read.
    if (file.IsValid() && file.SaveAtomically(PrefsBytes(prefs, folder, name),
                                              platform::FolderItem::Access::Private)) {
        return;
    }
    const std::string fileName = file.IsValid() ? file.Name() : name + ".prefs";
    platform::AlertRequest box;
    box.message = name + " Preferences Error" + "\r\r" +
                  "Unable to create/access the prefernces file " + fileName;
    box.parent = over;
    platform::Alert::Run(box);
}

platform::DictionaryPtr ReportSender::LoadPrefs(const std::string& folder, const std::string& name,
                                                std::string* keptAs) {
    if (keptAs != nullptr) {
        keptAs->clear();
    }
    const platform::FolderItem file = PrefsFolder(folder).Child(name + ".prefs");
    if (!file.IsValid()) {
        return platform::Dictionary::Create();
    }
    const std::optional<std::string> bytes = file.ReadAll(kMostPrefsFileBytes);
    if (!bytes) {
        // Read as missing. What cannot be a file of ours (one too large, a
        // pipe, a device or a folder, or a link to one, a loop of links) is
        // kept aside, unread, as the game keeps a damaged preferences file;
        // the next save makes a new one.
        const int error = errno;
        const std::string why = platform::FolderItem::WhyNotRead(error, kMostPrefsFileBytes);
        if (error == EFBIG || error == EINVAL || error == EISDIR || error == ELOOP) {
            const std::string kept = KeepAside(file, "not read (" + why + ")");
            if (keptAs != nullptr) {
                *keptAs = kept;
            }
        } else if (error != ENOENT) {
            platform::DebugLog::Write("Preferences file " + file.Path() + " not read: " + why);
        }
        return platform::Dictionary::Create();
    }
    bool ours = true;
    platform::DictionaryPtr prefs = ReadPrefsBytes(*bytes, folder, name, &ours);
    if (!ours) {
        // Another version's file, or another program's: read as missing, and
        // kept aside the same way before a save writes ours in its place.
        const std::string kept = KeepAside(file, "not read (its header is not this version's)");
        if (keptAs != nullptr) {
            *keptAs = kept;
        }
    }
    return prefs;
}

std::string ReportSender::UniqueID() {
    std::string id;
    for (int i = 1; i <= 16; ++i) {
        const int32_t x = platform::toInt(Generator().Number() * 24 + 65);
        char pair[8];
        std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned>(x & 0xFF));
        id += pair;
        if (i == 4 || i == 6 || i == 8 || i == 12) {
            id += "-";
        }
    }
    return id;
}
