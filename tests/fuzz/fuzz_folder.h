// The folder a fuzz target works in: its own, made once per process, since the
// game opens its data files by name from the working folder. The target changes
// into it, so the runner gives libFuzzer absolute paths.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace fuzz {

inline const std::string& WorkingFolder() {
    static std::string folder = [] {
        char pattern[] = "/tmp/vello_fuzz_XXXXXX";
        std::string made = mkdtemp(pattern) ? pattern : ".";
        if (chdir(made.c_str()) != 0) made = ".";
        return made;
    }();
    return folder;
}

// Writes the input under the given name in the working folder and returns the path.
inline std::string WriteInWorkingFolder(const char* name, const uint8_t* data, size_t size) {
    std::string path = WorkingFolder() + "/" + name;
    // A new file each time: rewriting one in place makes the file system flush it.
    std::remove(path.c_str());
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}

}  // namespace fuzz
