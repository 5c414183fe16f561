// Folders of a test process's own for the files its tests write. Test programs
// run side by side, so no two of them may ever write the same path.
#pragma once
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fakes {

// A new, empty folder under the system's temporary folder, removed with
// everything in it when the object goes away.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vello_test_XXXXXX").string();
        if (mkdtemp(&pattern[0])) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    // Writes the bytes to the named file in this folder and returns its path.
    template <typename Byte>
    std::string Write(const std::string& name, const std::vector<Byte>& bytes) const {
        std::string path = File(name);
        if (FILE* file = std::fopen(path.c_str(), "wb")) {
            if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        return path;
    }

private:
    std::string path_;
};

// The folder of this whole process, for helpers that write files outside a fixture.
inline const TempFolder& ProcessTempFolder() {
    static TempFolder folder;
    return folder;
}

}  // namespace fakes
