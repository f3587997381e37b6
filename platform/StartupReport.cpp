#include "platform/StartupReport.h"

#include <cstdio>

void StartupReport::add(const std::string& name, const std::string& value) {
    text += name;
    text += ": ";
    text += value;
    text += '\n';
}

bool StartupReport::writeTo(const char* path) const {
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return (std::fclose(file) == 0) && written;
}
