// assetgen FOLDER: writes the game's data folder.
#include <cstdio>
#include "assetgen.h"

bool WriteAssetFile(const std::string& folder, const std::string& name,
                    const std::vector<uint8_t>& bytes) {
    std::string path = folder + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "assetgen: cannot create %s\n", path.c_str());
        return false;
    }
    // A short write is caught by comparing the count written with the vector's size.
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose runs first, so the file is closed even after a short write, and a failed final flush
    // also counts as failure.
    written = (std::fclose(file) == 0) && written;
    if (!written) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return written;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen FOLDER\n");
        // Exit 2 marks bad usage, apart from exit 1 for a write failure.
        return 2;
    }
    std::string folder = argv[1];
    // The && chain stops at the first file that fails, so the files after it are not written.
    bool ok = WriteParameterFile(folder) && WriteIcon(folder) && WriteEffectTextures(folder) &&
              WriteMeshes(folder) && WriteSounds(folder);
    return ok ? 0 : 1;
}
