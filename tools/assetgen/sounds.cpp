#include "assetgen.h"
bool WriteSounds(const std::string&) { return true; }
