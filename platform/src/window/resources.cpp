// The program's compiled resources, registered by type and name at start-up.
#include "window/resources.h"
#include <strings.h>
#include <string>
#include <vector>

namespace standin {
namespace {

struct Resource {
    std::string type, name;
    const unsigned char* data;
    size_t size;
};

std::vector<Resource>& Resources() {
    static std::vector<Resource> resources;
    return resources;
}

}  // namespace

ResourceRegistration::ResourceRegistration(const char* type, const char* name, const unsigned char* data,
                                           size_t size) {
    Resources().push_back({type, name, data, size});
}

// Resource names compare without regard to case, as the platform's do.
const unsigned char* FindResourceData(const char* type, const char* name, size_t* size) {
    if (!type || !name) return nullptr;
    for (const Resource& resource : Resources()) {
        if (strcasecmp(resource.type.c_str(), type) != 0 || strcasecmp(resource.name.c_str(), name) != 0)
            continue;
        if (size) *size = resource.size;
        return resource.data;
    }
    return nullptr;
}

}  // namespace standin
