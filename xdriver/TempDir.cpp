/*
 * Makes a unique /tmp directory with mkdtemp, deletes it recursively on destruction, and reads
 * whole files into strings.
 */
#include "xdriver/TempDir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

TempDir::TempDir() {
    char pattern[] = "/tmp/tarvokin-xdriver-XXXXXX";
    if (mkdtemp(pattern) != nullptr) {
        dir = pattern;
    }
}

TempDir::~TempDir() {
    if (!dir.empty()) {
        std::error_code ignored;
        // Gives the owner back full rights on the top directory, so remove_all can still list and
        // delete what is inside it.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(dir, ignored);
    }
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
