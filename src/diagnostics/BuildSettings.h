#pragma once

#include <cstdint>

// The settings this build was made with: where players get help and where
// crash reports go, the version facts, the developer console's code. They
// come from the build's configuration through one generated source file
// (BuildSettings.cpp.in), so that changing one recompiles that file alone.
namespace BuildSettings {

// The program's version, "major.minor.patch", and its three numbers.
const char* Version();
int32_t VersionMajor();
int32_t VersionMinor();
int32_t VersionPatch();
// The build number and the stage: 0 development, 1 alpha, 2 beta, 3 final.
int32_t BuildNumber();
int32_t StageCode();

// Where players get help: the support mail address, web page and mail server.
const char* SupportEmail();
const char* SupportPage();
const char* MailServer();
// The address the report sender posts crash reports to, scheme included.
const char* ReportUrl();
// The page where players download a fresh copy.
const char* DownloadPage();
// Scheme and host of the preferences document type's address.
const char* DtdBase();
// The letters that open the developer console on the plant screen.
const char* ConsoleCode();

}  // namespace BuildSettings
