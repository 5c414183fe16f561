// The data folder the build generates, which the tests read the game's assets from.
#pragma once
#include <string>

inline std::string DataFolder() { return VELLO_DATA_FOLDER; }
inline std::string DataFile(const std::string& name) { return DataFolder() + "/" + name; }
