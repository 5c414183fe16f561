// The program's compiled resources: on Windows the resource compiler puts them into
// the executable; here the build registers them at start-up.
#pragma once
#include <cstddef>

namespace standin {

struct ResourceRegistration {
    ResourceRegistration(const char* type, const char* name, const unsigned char* data, size_t size);
};

// The bytes of a registered resource (the icon file's bytes for an icon), or none.
const unsigned char* FindResourceData(const char* type, const char* name, size_t* size);

}  // namespace standin
