// Texture files found undecodable in this run: asked for again while they are
// unchanged (the same name, size and time), they are refused for the same
// reason without being read and decoded again. A few of the latest are kept.
#pragma once
#include <cstdint>
#include <string>

namespace standin {

struct FileStamp {
    std::string name;  // as the caller gave it
    uint64_t size = 0;
    int64_t seconds = 0;  // the last change
    int64_t nanoseconds = 0;
};

// True, with the reason it was refused for, when the file was refused before.
bool RefusedBefore(const FileStamp& file, std::string* why);
void RememberRefusal(const FileStamp& file, const std::string& why);

}  // namespace standin
