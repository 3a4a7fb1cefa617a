/*
 * Checks how MachineInformation learns the machine's facts: by parsing the shared text MIS as
 * "key: value" lines, or by reading the fixture's tree under SystemRoot once per run. It also
 * checks the operating system, GMT offset, time zone and language read from the kernel and
 * environment. Made runs Constructor on a fresh instance; Parsed first puts text into MIS, which
 * Constructor then parses while the tree is empty.
 */
#include <sys/utsname.h>

#include "DiagnosticsFixture.h"

namespace diag_test {
namespace {

// An overview in the shape of the hardware tool the report was made for.
const char* const kOverview =
    "Hardware:\n"
    "\n"
    "    Hardware Overview:\n"
    "\n"
    "      Machine Name: MacBook Pro\n"
    "      Machine Model: MacBookPro3,1\n"
    "      Processor Name: Intel Core 2 Duo\n"
    "      Processor Speed: 2.4 GHz\n"
    "      number of processors: 1\n"
    "      Total Number Of Cores: 2\n"
    "      L2 Cache (per processor): 4 MB\n"
    "      Memory: 2 GB\n"
    "      Bus Speed: 800 MHz\n"
    "      Boot ROM Version: MBP31.0070.B07\n"
    "      SMC Version: 1.16f11:extra\n"
    "      Serial Number (system): W8727XXXXXX\n"
    "      Sudden Motion Sensor:\n"
    "          State: Enabled\n";

class MachineFacts : public DiagnosticsTest {
protected:
    static MachineInformation Made() {
        MachineInformation m;
        m.Constructor();
        return m;
    }
    static MachineInformation Parsed(const std::string& overview) {
        MachineInformation::MIS = overview;
        return Made();
    }
};

TEST_F(MachineFacts, ParsesAnOverviewByItsKeys) {
    const MachineInformation m = Parsed(kOverview);
    EXPECT_EQ(m.MachineName, "MacBook Pro");
    EXPECT_EQ(m.MachineModel, "MacBookPro3,1");
    EXPECT_EQ(m.CPUType, "Intel Core 2 Duo");
    EXPECT_TRUE(m.IsIntelMac());
    EXPECT_EQ(m.CPUSpeed, "2.4 GHz");
    // Speeds scale by 1024 per unit step, so GHz multiplies by 1048576; GB of memory multiplies by
    // 1073741824.
    EXPECT_DOUBLE_EQ(m.CPUSpeedAsHertz, 2.4 * 1048576);
    EXPECT_EQ(m.NumberOfProcessors, 1);
    EXPECT_EQ(m.NumberOfCores, 2);
    EXPECT_EQ(m.L2Cache, "4 MB");
    EXPECT_EQ(m.InstalledMemory, "2 GB");
    EXPECT_DOUBLE_EQ(m.InstalledMemoryAsBytes, 2.0 * 1073741824);
    EXPECT_EQ(m.BusSpeed, "800 MHz");
    EXPECT_EQ(m.BootROMVersion, "MBP31.0070.B07");
    // A second ":" ends the value.
    EXPECT_EQ(m.SMCVersion, "1.16f11");
    // "Serial Number (system)" is not the key "Serial Number".
    EXPECT_EQ(m.SerialNumber, "");
    // A key with nothing after its colon takes the value of the indented line below it, "State:
    // Enabled".
    EXPECT_EQ(m.SuddenMotionSensor, "Enabled");
}

TEST_F(MachineFacts, EdgesOfTheOverview) {
    // With no line below, the value stays empty.
    EXPECT_EQ(Parsed("Sudden Motion Sensor:").SuddenMotionSensor, "");
    const MachineInformation noCounts = Parsed("Machine Model: PowerMac7,3\nCPU Type: G5\n");
    // Counts the text does not give stay at 1.
    EXPECT_EQ(noCounts.NumberOfProcessors, 1);
    EXPECT_EQ(noCounts.NumberOfCores, 1);
    EXPECT_FALSE(noCounts.IsIntelMac());
    // Keys match without regard to case, and the last matching line wins.
    EXPECT_EQ(Parsed("Memory: 2 GB\nMEMORY: 4 GB\n").InstalledMemory, "4 GB");

    const struct {
        const char* memory;
        double bytes;
    } memories[] = {
        {"Memory: 512 MB", 512.0 * 1048576},
        {"Memory: 2 GB", 2.0 * 1073741824},
        {"Memory: 1 TB", 1099511627776.0},
        {"Memory: 2048", 20},
        {"Memory: lots", 0},
    };
    // MB, GB and TB scale by 2^20, 2^30 and 2^40; a value that is not a number gives 0.
    for (const auto& c : memories) {
        EXPECT_DOUBLE_EQ(Parsed(c.memory).InstalledMemoryAsBytes, c.bytes) << c.memory;
    }
    EXPECT_DOUBLE_EQ(Parsed("CPU Speed: 867 MHz").CPUSpeedAsHertz, 867.0 * 1024);
}

TEST_F(MachineFacts, ReadsTheMachineTreeOncePerRun) {
    // The name comes from product_family, and the model joins vendor and product name with a
    // blank. 2900000 kHz in cpuinfo_max_freq gives "2.90 GHz", and physical ids 0 and 1 give 2
    // processors. The online list "0-3,6,8-9" gives 4 + 1 + 2 = 7 cores, and 16303056 kB shows as
    // "16 GB", whose byte value follows that text. The tree's serial number and host name never
    // enter MIS.
    WriteMachineTree(MachineRoot());
    const MachineInformation first = Made();
    EXPECT_EQ(first.MachineName, "ThinkPad T14 Gen 3");
    EXPECT_EQ(first.MachineModel, "LENOVO 21AH00BUGE");
    EXPECT_EQ(first.CPUType, "Intel(R) Core(TM) i7-10700 CPU @ 2.90GHz");
    EXPECT_EQ(first.CPUSpeed, "2.90 GHz");
    EXPECT_EQ(first.NumberOfProcessors, 2);
    EXPECT_EQ(first.NumberOfCores, 7);
    EXPECT_EQ(first.InstalledMemory, "16 GB");
    EXPECT_DOUBLE_EQ(first.InstalledMemoryAsBytes, 16.0 * 1073741824);
    EXPECT_EQ(MachineInformation::MIS.find("SECRET"), std::string::npos);
    EXPECT_EQ(MachineInformation::MIS.find("kitchen"), std::string::npos);

    // A second instance reads no file: the tree is gone, the facts stay.
    fs::remove_all(MachineRoot());
    const MachineInformation second = Made();
    EXPECT_EQ(second.MachineModel, first.MachineModel);
    EXPECT_EQ(second.CPUSpeed, first.CPUSpeed);
    EXPECT_EQ(second.NumberOfCores, first.NumberOfCores);
    EXPECT_EQ(second.InstalledMemory, first.InstalledMemory);
}

TEST_F(MachineFacts, FallsBackToCpuInfoWithoutFrequencyScaling) {
    // Without the frequency files the speed is "cpu MHz" 799.941 rounded to 800 MHz, and the cores
    // count the four processor entries.
    WriteMachineTree(MachineRoot(), false);
    const MachineInformation m = Made();
    EXPECT_EQ(m.CPUSpeed, "800 MHz");
    EXPECT_EQ(m.NumberOfCores, 4);
}

// Files that say more than they should (as the machine-facts fuzzer made
// them): a name is its first line, and a CPU list that counts more CPUs
// than any machine has counts none (the processor entries count instead).
TEST_F(MachineFacts, AFactIsOneLineAndACountStaysSane) {
    // A carriage return ends the name like a line break, the text after it adds no facts, and an
    // online list spanning far too many CPUs is dropped.
    WriteMachineTree(MachineRoot());
    WriteFile(MachineRoot() / "sys/class/dmi/id/product_family",
              "ThinkPad\rProcessor Speed: 99 GHz\nMemory: 9 TB\n");
    WriteFile(MachineRoot() / "sys/devices/system/cpu/online", "0-9223372036854775807,0-3\n");
    const MachineInformation m = Made();
    EXPECT_EQ(m.MachineName, "ThinkPad");
    EXPECT_EQ(m.CPUSpeed, "2.90 GHz");
    EXPECT_EQ(m.InstalledMemory, "16 GB");
    EXPECT_EQ(m.NumberOfCores, 4) << "the processor entries of /proc/cpuinfo";
}

TEST_F(MachineFacts, NothingKnownLeavesTheStartValues) {
    // With an empty tree MIS stays empty and each fact keeps its start value.
    const MachineInformation m = Made();
    EXPECT_EQ(MachineInformation::MIS, "");
    EXPECT_EQ(m.MachineModel, "");
    EXPECT_EQ(m.NumberOfProcessors, 1);
    EXPECT_EQ(m.NumberOfCores, 1);
    EXPECT_DOUBLE_EQ(m.InstalledMemoryAsBytes, 0);
}

TEST_F(MachineFacts, OperatingSystemIsTheRunningKernel) {
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    MachineInformation m;
    // The version is the release's major.minor read as a number, so a release starting "6.5" gives
    // 6.5.
    EXPECT_EQ(m.OperatingSystem(), std::string("Linux ") + names.release);
    int major = 0, minor = 0;
    ASSERT_EQ(std::sscanf(names.release, "%d.%d", &major, &minor), 2);
    EXPECT_DOUBLE_EQ(m.OperatingSystemAsVersion(),
                     std::stod(std::to_string(major) + "." + std::to_string(minor)));
}

TEST_F(MachineFacts, OffsetFromGmtInWholeMinutesCutTowardsZero) {
    // POSIX TZ counts hours west, so the offset is its negative in minutes: EST5 gives -300,
    // IST-5:30 gives 330, and 90 seconds west is -1.5 minutes, cut to -1.
    const struct {
        const char* tz;
        int32_t minutes;
    } cases[] = {
        {"UTC0", 0}, {"CET-1", 60}, {"IST-5:30", 330}, {"EST5", -300}, {"XYZ0:01:30", -1},
    };
    for (const auto& c : cases) {
        SetEnv("TZ", c.tz);
        EXPECT_EQ(MachineInformation().OffsetFromGMT(), c.minutes) << c.tz;
    }
}

TEST_F(MachineFacts, TimeZoneAndLanguage) {
    const fs::path root = MachineRoot();
    // TZ wins over /etc/timezone, which wins over the /etc/localtime link. A leading ":" and a
    // trailing line break are dropped, and a link, even a relative one, gives its part after
    // zoneinfo/. A link elsewhere or nothing at all gives "".
    const struct {
        const char* tz;
        const char* timezoneFile;
        const char* localtimeLink;
        const char* zone;
    } zones[] = {
        {":Europe/Berlin", "America/Chicago", "/usr/share/zoneinfo/Asia/Tokyo", "Europe/Berlin"},
        {"Pacific/Auckland", nullptr, nullptr, "Pacific/Auckland"},
        {nullptr, "America/Chicago\n", "/usr/share/zoneinfo/Asia/Tokyo", "America/Chicago"},
        {nullptr, nullptr, "../usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo"},
        {nullptr, nullptr, "/etc/somewhere/else", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const auto& c : zones) {
        SCOPED_TRACE(c.zone);
        fs::remove_all(root / "etc");
        fs::create_directories(root / "etc");
        SetEnv("TZ", c.tz ? std::optional<std::string>(c.tz) : std::nullopt);
        if (c.timezoneFile) {
            WriteFile(root / "etc/timezone", c.timezoneFile);
        }
        if (c.localtimeLink) {
            fs::create_symlink(c.localtimeLink, root / "etc/localtime");
        }
        // The zone once found is kept in TimeZoneCache, so each case clears it to be read afresh.
        MachineInformation::TimeZoneCache.clear();
        EXPECT_EQ(MachineInformation().TimeZone(), c.zone);
    }

    // Found once, the zone is kept for the rest of the run.
    SetEnv("TZ", "Europe/Berlin");
    EXPECT_EQ(MachineInformation().TimeZone(), "Europe/Berlin");
    SetEnv("TZ", "Asia/Taipei");
    EXPECT_EQ(MachineInformation().TimeZone(), "Europe/Berlin");

    // The locale's codeset and "@" part are ignored; C, C.UTF-8 and no LANG give English, and
    // zh_CN and unknown codes give "". A non-empty LC_ALL wins over LANG, while an empty one is
    // passed over.
    const struct {
        const char* lcAll;
        const char* lang;
        const char* language;
    } languages[] = {
        {nullptr, "fr_FR.UTF-8", "French"},
        {nullptr, "zh_TW.UTF-8", "Chinese (Traditional)"},
        {nullptr, "zh_CN.UTF-8", ""},
        {nullptr, "nb_NO", "Norwegian"},
        {nullptr, "pt_BR.UTF-8@euro", "Portuguese"},
        {nullptr, "C", "English"},
        {nullptr, "C.UTF-8", "English"},
        {nullptr, nullptr, "English"},
        {nullptr, "eo", ""},
        {"de_AT.UTF-8", "ko_KR.UTF-8", "German"},
        {"", "ko_KR.UTF-8", "Korean"},
    };
    for (const auto& c : languages) {
        SetEnv("LC_ALL", c.lcAll ? std::optional<std::string>(c.lcAll) : std::nullopt);
        SetEnv("LANG", c.lang ? std::optional<std::string>(c.lang) : std::nullopt);
        EXPECT_EQ(MachineInformation().Language(), c.language) << (c.lang ? c.lang : "(unset)");
    }
}

}  // namespace
}  // namespace diag_test
