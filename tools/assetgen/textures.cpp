#include "assetgen.h"
bool WriteEffectTextures(const std::string&) { return true; }
