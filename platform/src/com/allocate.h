// Storage whose size a caller chooses: a platform call that cannot have it fails
// the way the platform reports it instead of letting the exception out.
#pragma once
#include <new>
#include <stdexcept>
#include <vector>

namespace standin {

template <typename T, typename Allocator>
bool TryAssign(std::vector<T, Allocator>* storage, size_t count, const T& value) noexcept {
    try {
        storage->assign(count, value);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

}  // namespace standin
