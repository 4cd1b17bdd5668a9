#pragma once
// Which hard-copy drivers write a plot file, shared by every kit so the real
// and the scripted one answer alike.
#include <string>

namespace kit {

// The driver's name as the Driver menu shows it, without its mnemonic.
std::string hardCopyDriverName(int driver);

// Blank when the driver writes plot files; otherwise the reason it cannot,
// in words for a message box: the Windows-only drivers, and numbers that
// name no driver.
std::string hardCopyUnavailable(int driver);

}  // namespace kit
