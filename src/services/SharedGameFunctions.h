#pragma once

#include <cstdint>
#include <string>

// Program-wide state and the small services every subsystem reaches.
namespace SharedGameFunctions {

extern std::string ApplicationName;
extern std::string SupportEmailAddress;
extern std::string SupportPageURL;
std::string ApplicationPublisher();
void SetApplicationPublisher(const std::string& name);

// The mouse position in the main window's coordinates (may lie outside it).
int32_t mouseXpostion();
int32_t mouseYposition();

}  // namespace SharedGameFunctions
