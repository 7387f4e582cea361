#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

// Reads a field of /proc/self/status in kB, such as "VmRSS" or "VmHWM";
// -1 when there is no such field.
inline long statusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    return -1;
}
