#include "assetgen.h"
bool WriteIcon(const std::string&) { return true; }
