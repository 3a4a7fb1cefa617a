/*
 * Gathers the machine and system facts that a crash report states, by way of a hardware overview
 * text made of "Key: Value" lines. Overview turns the platform's MachineFacts into that text once
 * per run and keeps it in the shared MIS. Constructor then parses MIS line by line, and
 * kOverviewKeys maps each key it recognises, compared without regard to case, to the field that
 * key sets. Speed and memory values keep their text and also get a number scaled by the unit they
 * end in. Most other methods ask the system each time they are called; the time zone is cached per
 * run and the media player version per instance.
 */
#include "diagnostics/MachineInformation.h"

#include <filesystem>
#include <initializer_list>
#include <vector>

#include "diagnostics/NumberPatterns.h"
#include "platform/base/Clock.h"
#include "platform/base/Numbers.h"
#include "platform/base/Text.h"
#include "platform/data/Variant.h"
#include "platform/system/FolderItem.h"
#include "platform/system/SystemInfo.h"

namespace {

using platform::Trimmed;

// A text read as a number the way the framework reads one: the number at its
// start, 0 when it holds none.
double NumberOf(const std::string& text) {
    return platform::Variant(Trimmed(text)).DoubleValue();
}

bool EndsWith(const std::string& text, const char* ending) {
    // The ending is compared without regard to case, so "2.4 ghz" also matches the unit "GHz".
    const std::string end(ending);
    return text.size() >= end.size() &&
           platform::EqualsIgnoreCase(text.substr(text.size() - end.size()), end);
}

// The text without its last n characters ("" when it is shorter).
std::string WithoutLast(const std::string& text, size_t n) {
    // For example, WithoutLast("2.4 GHz", 3) gives "2.4 ", which NumberOf then trims and reads as
    // 2.4.
    return text.size() > n ? text.substr(0, text.size() - n) : "";
}

// An overview line's key (before the first ":") and value (between the first
// and the second ":"), both trimmed; a line without ":" is all key.
void SplitLine(const std::string& line, std::string& key, std::string& value) {
    // For example, "Processor Speed: 2.90 GHz" gives key "Processor Speed" and value "2.90 GHz". A
    // value that holds a second colon, such as "10:30", is cut at that colon and becomes "10".
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
        key = Trimmed(line);
        value.clear();
        return;
    }
    key = Trimmed(line.substr(0, colon));
    const size_t second = line.find(':', colon + 1);
    value = Trimmed(line.substr(
        colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1));
}

struct Unit {
    const char* name;
    double factor;
};

// The number of a value such as "2.4 GHz": the value without its last
// unitLength characters, times the factor of the unit it ends in; the bare
// number for any other ending.
double Scaled(const std::string& value, size_t unitLength, std::initializer_list<Unit> units) {
    // The caller fixes how many characters are cut, whichever unit then matches. For example,
    // "2.90 GHz" with 3 reads 2.90 and returns 2.90 × 1048576 = 3040870.4.
    const double number = NumberOf(WithoutLast(value, unitLength));
    for (const Unit& unit : units) {
        if (EndsWith(value, unit.name)) {
            return number * unit.factor;
        }
    }
    return number;
}

void SetSpeed(MachineInformation& m, const std::string& value) {
    m.CPUSpeed = value;
    // Both units are three letters long, so one cut length serves both. For example, "800 MHz"
    // gives 800 × 1024 = 819200.
    m.CPUSpeedAsHertz = Scaled(value, 3, {{"MHz", 1024.0}, {"GHz", 1048576.0}});
}

void SetMemory(MachineInformation& m, const std::string& value) {
    m.InstalledMemory = value;
    // Every unit here is two letters long. For example, "16 GB" gives 16 × 1073741824 =
    // 17179869184.
    m.InstalledMemoryAsBytes =
        Scaled(value, 2, {{"MB", 1048576.0}, {"GB", 1073741824.0}, {"TB", 1099511627776.0}});
}

void SetCores(MachineInformation& m, const std::string& value) {
    // A value with no leading number reads as 0, so the core count becomes 0 rather than keeping
    // the 1 that Constructor set.
    m.NumberOfCores = platform::toInt(NumberOf(value));
}

// The overview's keys and what each sets.
struct OverviewKey {
    const char* key;
    void (*apply)(MachineInformation&, const std::string&);
};

// Several keys set the same field. Because ParseOverview applies the lines in order, the last of
// them in the text wins. Overview writes only the machine name, model, processor name, speed,
// processor count, core count and memory. The remaining keys take effect only when MIS holds them.
const OverviewKey kOverviewKeys[] = {
    {"Machine Name", [](MachineInformation& m, const std::string& v) { m.MachineName = v; }},
    {"Machine Model", [](MachineInformation& m, const std::string& v) { m.MachineModel = v; }},
    {"CPU Type", [](MachineInformation& m, const std::string& v) { m.CPUType = v; }},
    {"Processor Name", [](MachineInformation& m, const std::string& v) { m.CPUType = v; }},
    {"Number Of Cores", SetCores},
    {"Total Number Of Cores", SetCores},
    {"Number of Processors",
     [](MachineInformation& m, const std::string& v) {
         m.NumberOfProcessors = platform::toInt(NumberOf(v));
     }},
    {"CPU Speed", SetSpeed},
    {"Processor Speed", SetSpeed},
    {"L2 Cache", [](MachineInformation& m, const std::string& v) { m.L2Cache = v; }},
    {"L2 Cache (shared)", [](MachineInformation& m, const std::string& v) { m.L2Cache = v; }},
    {"L2 Cache (per processor)",
     [](MachineInformation& m, const std::string& v) { m.L2Cache = v; }},
    {"Memory", SetMemory},
    {"Bus Speed", [](MachineInformation& m, const std::string& v) { m.BusSpeed = v; }},
    {"Boot ROM Version", [](MachineInformation& m, const std::string& v) { m.BootROMVersion = v; }},
    {"Serial Number", [](MachineInformation& m, const std::string& v) { m.SerialNumber = v; }},
    {"SMC Version", [](MachineInformation& m, const std::string& v) { m.SMCVersion = v; }},
};

// ParseOverview handles this key apart from the table, because its value stands on the following
// line.
const char* const kSuddenMotionSensor = "Sudden Motion Sensor";

// "2.90 GHz", or "800 MHz" below one GHz.
std::string SpeedText(int64_t kiloHertz) {
    // For example, 2900000 kHz gives "2.90 GHz", while 800000 kHz stays below the threshold and
    // gives "800 MHz".
    if (kiloHertz >= 1000000) {
        return NumberPatterns::Fixed(double(kiloHertz) / 1e6, 2) + " GHz";
    }
    return NumberPatterns::Fixed(double(kiloHertz) / 1e3, 0) + " MHz";
}

// The memory in whole GB ("16 GB"), or in whole MB below one GB.
std::string MemoryText(int64_t kiloBytes) {
    // Adding half a unit before the integer division rounds to the nearest whole number. For
    // example, 16300000 kB gives (16300000 + 524288) / 1048576, which is 16 "GB", and 786432 kB
    // gives (786432 + 512) / 1024, which is 768 "MB".
    constexpr int64_t kPerGB = 1048576;
    if (kiloBytes >= kPerGB) {
        return std::to_string((kiloBytes + kPerGB / 2) / kPerGB) + " GB";
    }
    return std::to_string((kiloBytes + 512) / 1024) + " MB";
}

// The hardware overview in its own keys, one "Key: Value" line per fact the
// system gave; nothing for a machine that gave none.
std::string Overview(const platform::MachineFacts& facts) {
    std::string text;
    // Empty values write no line. Together with count, which gives "" for 0 or a negative number,
    // this means a missing fact leaves no key behind, and ParseOverview keeps that field's start
    // value.
    const auto line = [&text](const char* key, const std::string& value) {
        if (!value.empty()) {
            text += std::string(key) + ": " + value + "\n";
        }
    };
    const auto count = [](int32_t n) { return n > 0 ? std::to_string(n) : std::string(); };
    // The vendor and the product name are joined by a space only when both are present.
    std::string model = facts.vendor;
    if (!facts.productName.empty()) {
        model += (model.empty() ? "" : " ") + facts.productName;
    }
    line("Machine Name", facts.productFamily);
    line("Machine Model", model);
    line("Processor Name", facts.processorName);
    line("Processor Speed", facts.processorKHz > 0 ? SpeedText(facts.processorKHz) : "");
    line("Number of Processors", count(facts.processors));
    line("Total Number Of Cores", count(facts.cores));
    line("Memory", facts.memoryKB > 0 ? MemoryText(facts.memoryKB) : "");
    return text;
}

// The language of a locale name ("fr_FR.UTF-8") as a number of the language
// table below; -1 for a language outside it. The C locale speaks English.
int32_t LanguageCode(const std::string& locale) {
    // The language is everything before the first "_", "." or "@". For example, "fr_FR.UTF-8"
    // gives "fr", and the territory "fr" is read only when a "_" follows the language.
    const size_t end = locale.find_first_of("_.@");
    const std::string language = platform::FoldCase(locale.substr(0, end));
    std::string territory;
    if (end != std::string::npos && locale[end] == '_') {
        territory =
            platform::FoldCase(locale.substr(end + 1, locale.find_first_of(".@", end) - end - 1));
    }
    // FoldCase turns "C" and "POSIX" into the lower-case forms compared here, so both map to code
    // 0, English.
    if (language.empty() || language == "c" || language == "posix") {
        return 0;
    }
    // For example, "zh_TW.UTF-8" gives 19, while "zh_CN" and a bare "zh" give -1.
    if (language == "zh") {
        // Only the traditional script has a place in the table.
        return territory == "tw" || territory == "hk" || territory == "mo" ? 19 : -1;
    }
    // Some languages share a code: "nb", "nn" and "no" all give 9, and "he" and "iw" both give 10.
    static const struct {
        const char* language;
        int32_t code;
    } kCodes[] = {
        {"en", 0},  {"fr", 1},  {"de", 2},  {"it", 3},  {"nl", 4},  {"sv", 5},  {"es", 6},
        {"da", 7},  {"pt", 8},  {"nb", 9},  {"nn", 9},  {"no", 9},  {"he", 10}, {"iw", 10},
        {"ja", 11}, {"ar", 12}, {"fi", 13}, {"el", 14}, {"is", 15}, {"mt", 16}, {"tr", 17},
        {"hr", 18}, {"ur", 20}, {"hi", 21}, {"th", 22}, {"ko", 23},
    };
    for (const auto& entry : kCodes) {
        if (language == entry.language) {
            return entry.code;
        }
    }
    return -1;
}

// LanguageCode's numbers index this table, so the order of these names has to stay in step with
// the codes there; index 19 is the traditional Chinese entry.
const char* const kLanguageNames[] = {
    "English",   "French",   "German",  "Italian",    "Dutch",
    "Swedish",   "Spanish",  "Danish",  "Portuguese", "Norwegian",
    "Hebrew",    "Japanese", "Arabic",  "Finnish",    "Greek",
    "Icelandic", "Maltese",  "Turkish", "Croatian",   "Chinese (Traditional)",
    "Urdu",      "Hindi",    "Thai",    "Korean",
};

}  // namespace

bool MachineInformation::IsIntelMac() const {
    return platform::FoldCase(CPUType).find("intel") != std::string::npos;
}

void MachineInformation::Constructor() {
    // The counts are reset before parsing, so an overview that lacks them reports 1. The other
    // fields keep whatever values they had before.
    NumberOfProcessors = 1;
    NumberOfCores = 1;
    // MIS is shared by all instances, so only the first Constructor of a run, or the first after
    // ResetShared, reads the machine under SystemRoot.
    if (MIS.empty()) {
        MIS = Overview(platform::SystemInfo::Machine(SystemRoot));
    }
    ParseOverview(MIS);
}

void MachineInformation::ParseOverview(const std::string& overview) {
    // Splitting stops at the end of the text, so a trailing "\n" adds no empty last line. An empty
    // line in the middle gives an empty key, which no rule matches.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < overview.size()) {
        size_t end = overview.find('\n', start);
        if (end == std::string::npos) {
            end = overview.size();
        }
        lines.push_back(overview.substr(start, end - start));
        start = end + 1;
    }
    std::string key, value;
    for (size_t i = 0; i < lines.size(); ++i) {
        SplitLine(lines[i], key, value);
        // When the sensor's line is the last line, nextValue stays "" and the field is cleared.
        if (platform::EqualsIgnoreCase(key, kSuddenMotionSensor)) {
            // Its state stands on the line below ("State: Enabled").
            std::string nextKey, nextValue;
            if (i + 1 < lines.size()) {
                SplitLine(lines[i + 1], nextKey, nextValue);
            }
            SuddenMotionSensor = nextValue;
            continue;
        }
        for (const OverviewKey& rule : kOverviewKeys) {
            if (platform::EqualsIgnoreCase(key, rule.key)) {
                rule.apply(*this, value);
                break;
            }
        }
    }
}

std::string MachineInformation::OperatingSystem() const {
    const std::string release = platform::SystemInfo::KernelRelease();
    // An empty release gives "" rather than the kernel name on its own.
    return release.empty() ? "" : platform::SystemInfo::KernelName() + " " + release;
}

double MachineInformation::OperatingSystemAsVersion() const {
    const std::string release = platform::SystemInfo::KernelRelease();
    // For example, "6.1.0-18" has its point at index 1, and its digits stop at index 3, so "6.1"
    // is read as 6.1. A release without a point, such as "6", is read whole.
    const size_t point = release.find('.');
    if (point == std::string::npos) {
        return NumberOf(release);
    }
    const size_t minorEnd = release.find_first_not_of("0123456789", point + 1);
    return NumberOf(release.substr(0, minorEnd));
}

double MachineInformation::QuicktimeVersion() const {
    return 0;
}

std::string MachineInformation::QuickTimeInfo() const {
    return QuickTimeInstalled() ? NumberPatterns::Fixed(QuicktimeVersion(), 2) : "Not Available";
}

bool MachineInformation::QuickTimeInstalled() const {
    return false;
}

double MachineInformation::WindowsMediaPlayerVersion() {
    // 0 marks a version not yet asked for. The first call stores -1, so
    // WindowsMediaPlayerInstalled returns false and WindowsMediaPlayerInfo gives its not-available
    // text.
    if (MediaPlayerInfoCache == 0) {
        MediaPlayerInfoCache = -1;
    }
    return MediaPlayerInfoCache;
}

std::string MachineInformation::WindowsMediaPlayerInfo() {
    return WindowsMediaPlayerInstalled() ? NumberPatterns::Fixed(WindowsMediaPlayerVersion(), 2)
                                         : "Not avilable";
}

bool MachineInformation::WindowsMediaPlayerInstalled() {
    return WindowsMediaPlayerVersion() > -1;
}

int32_t MachineInformation::OffsetFromGMT() const {
    const platform::LocalTime now = platform::SystemInfo::LocalTimeAt(platform::Clock::Now());
    // Integer division cuts towards zero. For example, -12600 seconds gives -210 minutes.
    return static_cast<int32_t>(now.utcOffsetSeconds / 60);
}

std::string MachineInformation::TimeZone() const {
    if (TimeZoneCache.empty()) {
        // An empty name cannot be told apart from "not looked up", so a failed lookup is tried
        // again on the next call.
        TimeZoneCache = platform::SystemInfo::TimeZoneName(SystemRoot);
    }
    return TimeZoneCache;
}

std::string MachineInformation::Language() const {
    const int32_t code = LanguageCode(platform::SystemInfo::MessagesLocale());
    // A code of -1, or one past the end of the table, gives "".
    constexpr int32_t kNames = int32_t(sizeof kLanguageNames / sizeof kLanguageNames[0]);
    return code >= 0 && code < kNames ? kLanguageNames[code] : "";
}

bool MachineInformation::InRosetta() const {
    return false;
}

bool MachineInformation::IsAPEinstalled() const {
    // The path is joined under SystemRoot, so a test tree can stand in for "/". The Name check
    // compares without regard to case.
    const platform::FolderItem item(
        (std::filesystem::path(SystemRoot) / "Library/Frameworks/ApplicationEnhancer.framework")
            .string());
    return item.Exists() &&
           platform::EqualsIgnoreCase(item.Name(), "ApplicationEnhancer.framework");
}
