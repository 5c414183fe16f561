// The asset generator: writes the game's complete data folder, byte for byte
// the same on every run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes bytes to folder/name; false (with a line on standard error) on failure.
bool WriteAssetFile(const std::string& folder, const std::string& name,
                    const std::vector<uint8_t>& bytes);

// Each returns false when a file could not be written.
bool WriteParameterFile(const std::string& folder);
bool WriteIcon(const std::string& folder);
bool WriteEffectTextures(const std::string& folder);
bool WriteMeshes(const std::string& folder);
bool WriteSounds(const std::string& folder);
