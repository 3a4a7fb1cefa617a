#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Small file and text helpers that several test programs share.
namespace test_files {

// A text split at line feeds; a final line feed gives a last, empty part.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A name for a test case: the letters and digits of its description.
inline std::string CaseName(const char* description) {
    std::string name;
    for (const char* p = description; *p != '\0'; ++p) {
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9')) {
            name += *p;
        }
    }
    return name;
}

// Writes the bytes, making the folders above the file as needed.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A character device for a test to put a link to in a file's place:
// /dev/null, which a test that is not root could not replace even by a
// fault of the code under test. Run as root, a device of the test's own in
// `folder` (the null device's numbers) instead, so that such a fault cannot
// take the machine's /dev/null; nothing where root may not make one.
inline std::optional<std::filesystem::path> DeviceToLinkTo(const std::filesystem::path& folder) {
    if (::geteuid() != 0) {
        return "/dev/null";
    }
    const std::filesystem::path device = folder / "null-device";
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        return std::nullopt;
    }
    return device;
}

}  // namespace test_files
