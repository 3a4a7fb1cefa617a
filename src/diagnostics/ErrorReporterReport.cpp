// The crash report: header, body and footer, as ErrorReporter builds them.
#include <cstdio>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "diagnostics/ErrorReporter.h"
#include "diagnostics/MachineInformation.h"
#include "diagnostics/NumberPatterns.h"
#include "platform/base/Clock.h"
#include "platform/base/CountedObject.h"
#include "platform/data/Dictionary.h"
#include "platform/system/FolderItem.h"
#include "platform/system/SystemInfo.h"

namespace ErrorReporter {

namespace {

// Line and the blank lines between blocks all use this, so it sets the line ending of every line
// of the report.
const char* const kEndOfLine = "\n";
// ReportHeader writes both versions with two decimals through NumberPatterns::Fixed, so 1.2 shows
// as "1.20" and 1.06 as "1.06".
constexpr double kReportVersion = 1.2;
constexpr double kSenderVersion = 1.06;

// The processor family this build runs on.
#if defined(__x86_64__) || defined(__i386__)
const char* const kArchitecture = "Intel";
#elif defined(__powerpc__) || defined(__powerpc64__)
const char* const kArchitecture = "PowerPC";
#elif defined(__aarch64__) || defined(__arm__)
const char* const kArchitecture = "ARM";
#else
// The fallback when none of the macros above is defined, so the header's Architecture line always
// has a value.
const char* const kArchitecture = "Unknown";
#endif

// Stack entries this long that begin with a control character are noise.
constexpr size_t kLongestControlEntry = 255;

std::string Line(const std::string& text) {
    return text + kEndOfLine;
}

// Gives the word for AppVersion's stage code in the header's Version line. Any code other than 0
// to 3 gives "", and the line then ends in " )".
std::string StageWord(int32_t stageCode) {
    switch (stageCode) {
        case 0:
            return "Development";
        case 1:
            return "Alpha";
        case 2:
            return "Beta";
        case 3:
            return "Final";
        default:
            return "";
    }
}

// dynamic_cast on a pointer yields null instead of throwing when e is not a Kind, and it also
// succeeds for classes derived from Kind.
template <typename Kind>
bool IsA(const platform::RuntimeException& e) {
    return dynamic_cast<const Kind*>(&e) != nullptr;
}

// The kind texts of the runtime errors, tried in this order; the first class
// the error is (or derives from) gives its text.
struct KindRow {
    bool (*matches)(const platform::RuntimeException&);
    const char* text;
};

// KindText stops at the first matching row, so a class derived from two listed classes takes the
// text of the earlier row. The number in front of each name is part of the text and is written as
// it stands.
const KindRow kKinds[] = {
    {IsA<platform::FunctionNotFoundException>, "13 FunctionNotFoundException"},
    {IsA<platform::SpotlightException>, "17 SpotlightException"},
    {IsA<platform::ThreadAlreadyRunningException>, "18 ThreadAlreadyRunningException"},
    {IsA<platform::IllegalCastException>, "6 illegalCastException"},
    {IsA<platform::InvalidParentException>, "14 InvalidParentException"},
    {IsA<platform::KeyChainException>, "15 KeyChainException"},
    {IsA<platform::KeyNotFoundException>, "7 KeyNotFoundException"},
    {IsA<platform::NilObjectException>, "1 nilObjectException"},
    {IsA<platform::OLEException>, "12 OLEException"},
    {IsA<platform::OutOfBoundsException>, "2 OutOfBoundsException"},
    {IsA<platform::OutOfMemoryException>, "3 OutOfMemoryException"},
    {IsA<platform::KvScriptAlreadyRunningException>, "16 KvScriptAlreadyRunningException"},
    {IsA<platform::RegExException>, "9 RegExException"},
    {IsA<platform::RegistryAccessErrorException>, "10 RegistryAccessErrorException"},
    {IsA<platform::ShellNotRunningException>, "11 ShellNotRunningException"},
    {IsA<platform::SOAPException>, "16 SOAPException"},
    {IsA<platform::StackOverflowException>, "4 StackOverflowException"},
    {IsA<platform::TypeMismatchException>, "5 TypeMismatchException"},
    {IsA<platform::UnsupportedFormatException>, "8 UnsupportedFormatException"},
    {IsA<platform::XmlDomException>, "19 XmlDomException"},
    {IsA<platform::XmlException>, "20 XmlException"},
    {IsA<platform::XmlReaderException>, "21 XmlReaderException"},
};

// No row or custom class matched. This is also ErrorFacts' start value, so a null error or a
// non-standard throw still has a kind.
const char* const kUnknownKind = "0 Unknown Exception";

// What the report says of one error.
struct ErrorFacts {
    std::string kind = kUnknownKind;
    // 0 stands for no number, and Describe then leaves out the part in parentheses.
    int number = 0;
    std::string message;
    // Only runtime errors fill it. For standard errors, the report's Stack Trace block holds just
    // its heading.
    std::vector<std::string> stack;
};

// The table is tried first and CustomRuntimeException after it, so a custom class that also
// derives from a listed class takes that row. Otherwise a CustomType of "ParseError" gives "22
// ParseError".
std::string KindText(const platform::RuntimeException& e) {
    for (const KindRow& row : kKinds) {
        if (row.matches(e)) {
            return row.text;
        }
    }
    if (const auto* own = dynamic_cast<const CustomRuntimeException*>(&e)) {
        return "22 " + own->CustomType;
    }
    return kUnknownKind;
}

// The standard library's errors take the rows of the runtime errors they
// match; anything else thrown is an unknown error.
ErrorFacts FactsOf(const std::exception_ptr& error) {
    ErrorFacts facts;
    // std::rethrow_exception requires a non-null pointer, so a null error returns the start facts,
    // "0 Unknown Exception".
    if (!error) {
        return facts;
    }
    try {
        // The stored object's type can only be seen by rethrowing it. The more specific standard
        // errors are caught before std::exception, so each gets its own row text.
        std::rethrow_exception(error);
    } catch (const platform::RuntimeException& e) {
        facts.kind = KindText(e);
        facts.number = e.ErrorNumber;
        facts.message = e.Message;
        facts.stack = e.Stack();
    } catch (const std::out_of_range& e) {
        facts.kind = "2 OutOfBoundsException";
        facts.message = e.what();
    } catch (const std::bad_alloc& e) {
        facts.kind = "3 OutOfMemoryException";
        facts.message = e.what();
    } catch (const std::bad_cast& e) {
        facts.kind = "6 illegalCastException";
        facts.message = e.what();
    } catch (const std::exception& e) {
        // Other standard errors keep the unknown kind but report their what() text.
        facts.message = e.what();
    } catch (...) {
    }
    return facts;
}

// For example, kind "7 KeyNotFoundException" with number 3 and message "size" gives "7
// KeyNotFoundException (3) {size}".
std::string Describe(const ErrorFacts& facts) {
    std::string text = facts.kind;
    if (facts.number != 0) {
        text += " (" + std::to_string(facts.number) + ")";
    }
    if (!facts.message.empty()) {
        text += " {" + facts.message + "}";
    }
    return text;
}

// The debug points from the top down, each with its value; nothing when
// none is pushed.
std::string DebugStackBlock() {
    // With no points pushed, even the heading is left out, so the report shows no empty block.
    if (ErrorStackObjectAndFunction.empty()) {
        return "";
    }
    std::string block = Line("Debug Stack Trace:");
    // The walk runs backwards, so the point pushed last is listed first.
    for (auto it = ErrorStackObjectAndFunction.rbegin(); it != ErrorStackObjectAndFunction.rend();
         ++it) {
        std::string entry = *it;
        // ErrorStackDebugPoints may be null. A point with no value, or an empty one, is printed
        // bare; otherwise "Sorter.Run" with value "42" becomes "Sorter.Run.42".
        if (ErrorStackDebugPoints && ErrorStackDebugPoints->HasKey(*it)) {
            const std::string value = ErrorStackDebugPoints->Value(*it).StringValue();
            if (!value.empty()) {
                entry += "." + value;
            }
        }
        block += Line(entry);
    }
    return block + kEndOfLine;
}

}  // namespace

std::string ReportHeader() {
    MachineInformation machine;
    // The fields are filled only by Constructor. Because the overview is shared, the header and
    // footer read the same facts but make them only once.
    machine.Constructor();
    const platform::LocalTime now = platform::SystemInfo::LocalTimeAt(platform::Clock::Now());
    char when[64];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    const VersionFacts& v = AppVersion;

    std::string header;
    // The offset in minutes divided by 60 gives decimal hours. For example, +330 becomes 5.5 and
    // prints as "+05.50", and -210 prints as "-03.50".
    header += Line("Date/Time:      " + std::string(when) + " " +
                   NumberPatterns::SignedHours(machine.OffsetFromGMT() / 60.0));
    header += Line("OS Version:     " + machine.OperatingSystem());
    header += Line("Report Version: " + NumberPatterns::Fixed(kReportVersion, 2) +
                   " Sender Version: " + NumberPatterns::Fixed(kSenderVersion, 2));
    // The warning is framed above and below by rows of '#' as long as the warning itself, with a
    // blank line in front.
    if (machine.IsAPEinstalled()) {
        const std::string warning = "## unsanity haxies are installed, removal is advised ##";
        const std::string rule(warning.size(), '#');
        header += kEndOfLine + Line(rule) + Line(warning) + Line(rule);
    }
    header += kEndOfLine;
    header +=
        Line("Command: " + AppName + " (" + platform::FolderItem::ExecutableFile().Name() + ")");
    header += Line("Version: " + v.ShortVersion + " (" + std::to_string(v.MajorVersion) + "." +
                   std::to_string(v.MinorVersion) + "." + std::to_string(v.BugVersion) + " build=" +
                   std::to_string(v.NonReleaseVersion) + " " + StageWord(v.StageCode) + ")");
    // InRosetta returns false, so the compiled-in kArchitecture is what gets printed.
    header += Line("Architecture: " +
                   std::string(machine.InRosetta() ? "PowerPC in Rosetta" : kArchitecture));
    return header;
}

std::string ReportFooter() {
    MachineInformation machine;
    machine.Constructor();
    std::string footer;
    footer += Line("Model: " + machine.MachineModel + ", " +
                   std::to_string(machine.NumberOfProcessors) + " processors, " + machine.CPUType +
                   ", " + machine.CPUSpeed + ", " + machine.InstalledMemory);
    // Memory in use goes through MyFileSize. For example, 3000000 bytes prints as "3 MB", next to
    // the count of live counted objects.
    footer += Line("App Usage: " + MyFileSize(double(platform::SystemInfo::MemoryInUse())) + " (" +
                   std::to_string(platform::CountedObject::LiveCount()) + " objects)");
    footer += Line("Quicktime: " + machine.QuickTimeInfo());
    footer += Line("User Language: " + machine.Language());
    footer += Line("User Location: " + machine.TimeZone());
    return footer;
}

std::string MyFileSize(double bytes) {
    // Each step is 1024 times the one before. For example, 5000000000 bytes is below kTB and
    // prints as 4.66 GB rounded to "4.7 GB".
    constexpr double kKB = 1024.0;
    constexpr double kMB = kKB * 1024.0;
    constexpr double kGB = kMB * 1024.0;
    constexpr double kTB = kGB * 1024.0;
    if (bytes < kKB) {
        return NumberPatterns::Fixed(bytes, 0) + " Byte";
    }
    if (bytes < kMB) {
        return NumberPatterns::Fixed(bytes / kKB, 0) + " KB";
    }
    if (bytes < kGB) {
        return NumberPatterns::Fixed(bytes / kMB, 0) + " MB";
    }
    if (bytes < kTB) {
        return NumberPatterns::Fixed(bytes / kGB, 1) + " GB";
    }
    return NumberPatterns::Fixed(bytes / kTB, 1) + " TB";
}

std::string DescribeException(const std::exception_ptr& error) {
    return Describe(FactsOf(error));
}

std::string CrashReport(const std::exception_ptr& error) {
    // The facts are taken once and shared by the Exception line and the stack. The blocks follow
    // in this order: header, exception, stack, debug points, additional text and footer, with
    // blank lines between them.
    const ErrorFacts facts = FactsOf(error);
    std::string report = ReportHeader();
    report += kEndOfLine;
    report += Line("Exception: " + Describe(facts));
    report += Line("Stack Trace:");
    for (const std::string& entry : facts.stack) {
        // An entry is dropped only when it is both longer than 255 characters and starts with a
        // code below 32. Shorter entries that start with a control character are kept.
        const bool noise = entry.size() > kLongestControlEntry && !entry.empty() &&
                           static_cast<unsigned char>(entry[0]) < 32;
        if (!noise) {
            report += Line(entry);
        }
    }
    report += kEndOfLine;
    report += DebugStackBlock();
    if (!AdditionalInformation.empty()) {
        report += Line("Begin Additional Information:");
        // AdditionalInformation is written straight in front of the end marker, with no line break
        // added between them.
        report += Line(AdditionalInformation + "End Additional Information:");
        report += kEndOfLine;
    }
    report += ReportFooter();
    report += kEndOfLine;
    return report;
}

}  // namespace ErrorReporter
