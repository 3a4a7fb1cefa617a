#pragma once

#include <cstdint>
#include <string>

// The facts about the computer and its system that a crash report states.
// The hardware overview is made once per run (MIS) as "Key: Value" lines;
// every instance reads its fields from it in Constructor. Never the host
// name or a serial number: the report leaves the machine.
class MachineInformation {
public:
    // Fields of the hardware overview; "" or the start values until Constructor.
    std::string CPUSpeed;
    std::string CPUType;
    std::string MachineName;
    std::string MachineModel;
    int32_t NumberOfCores = 0;
    std::string InstalledMemory;
    std::string SerialNumber;
    std::string BusSpeed;
    std::string BootROMVersion;
    std::string L2Cache;
    std::string SMCVersion;
    std::string SuddenMotionSensor;
    int32_t NumberOfProcessors = 0;
    double InstalledMemoryAsBytes = 0;
    // The speed's number times 1024 for "MHz", 1048576 for "GHz".
    double CPUSpeedAsHertz = 0;
    // The media player's version once asked; 0 before.
    double MediaPlayerInfoCache = 0;

    // The hardware overview of this run; "" until one was made.
    static inline std::string MIS;
    // The time zone's name once found; "" until then.
    static inline std::string TimeZoneCache;
    // The folder that stands for "/" where the facts are read (a test tree in tests).
    static inline std::string SystemRoot = "/";

    // Forgets the overview and the time zone found, and reads "/" again.
    static void ResetShared() {
        MIS.clear();
        TimeZoneCache.clear();
        SystemRoot = "/";
    }

    // True when the processor's name holds "Intel" in any case.
    bool IsIntelMac() const;
    // Sets both counts to 1, makes the overview when there is none yet, and
    // reads the fields from it.
    void Constructor();
    // "Linux " and the kernel's release; "" when the system does not say.
    std::string OperatingSystem() const;
    // The release's major and minor number as one number (6.1.0-18 gives 6.1).
    double OperatingSystemAsVersion() const;
    // QuickTime is not there: 0, "Not Available", False.
    double QuicktimeVersion() const;
    std::string QuickTimeInfo() const;
    bool QuickTimeInstalled() const;
    // The Windows Media Player is never there: -1, "Not avilable", False.
    double WindowsMediaPlayerVersion();
    std::string WindowsMediaPlayerInfo();
    bool WindowsMediaPlayerInstalled();
    // Local time's offset from GMT now, in whole minutes (cut towards zero).
    int32_t OffsetFromGMT() const;
    // The name of the system's time zone, looked up once per run; "" when
    // none is found (looked up again next time).
    std::string TimeZone() const;
    // The English name of the user's language, "" for one outside the table.
    std::string Language() const;
    // Never translated code.
    bool InRosetta() const;
    // Whether the system add-on Application Enhancer is installed.
    bool IsAPEinstalled() const;

private:
    // Reads the fields from an overview text, line by line.
    void ParseOverview(const std::string& overview);
};
