// The game is a 32-bit program: whatever it holds lives in 2 GiB of address
// space, and past that the call that allocates fails. Everything the stand-in
// keeps for the game (pixels, buffers, meshes, sounds, and a mesh file's parts
// while it is read) is counted against that one budget before it is allocated,
// and given back when it is freed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace standin {

const uint64_t kProcessBytes = uint64_t(2) << 30;

// False, taking nothing, when the bytes would pass the budget.
bool ReserveBytes(uint64_t bytes);
void ReleaseBytes(uint64_t bytes);
uint64_t BytesReserved();

// Bytes held for as long as the holder lives: memory the platform keeps for an
// object outside its containers (a texture's pixels in OpenGL, say).
class BudgetHold {
public:
    BudgetHold() = default;
    BudgetHold(BudgetHold&& other) noexcept : bytes_(other.bytes_) { other.bytes_ = 0; }
    BudgetHold& operator=(BudgetHold&& other) noexcept {
        std::swap(bytes_, other.bytes_);
        return *this;
    }
    ~BudgetHold() { ReleaseBytes(bytes_); }
    // False, holding what it held before, when the bytes cannot be had.
    bool Hold(uint64_t bytes) {
        if (!ReserveBytes(bytes)) return false;
        ReleaseBytes(bytes_);
        bytes_ = bytes;
        return true;
    }

    // False, holding what it held, when the bytes more cannot be had.
    bool Grow(uint64_t more) {
        if (!ReserveBytes(more)) return false;
        bytes_ += more;
        return true;
    }
    void Clear() {
        ReleaseBytes(bytes_);
        bytes_ = 0;
    }

private:
    uint64_t bytes_ = 0;
};

// Containers whose storage is counted: an allocation that would pass the budget
// throws std::bad_alloc, as running out of memory does.
template <typename T>
struct BudgetAllocator {
    using value_type = T;
    BudgetAllocator() = default;
    template <typename U>
    BudgetAllocator(const BudgetAllocator<U>&) {}
    T* allocate(size_t count) {
        if (count > SIZE_MAX / sizeof(T) || !ReserveBytes(uint64_t(count) * sizeof(T))) throw std::bad_alloc();
        try {
            return std::allocator<T>().allocate(count);
        } catch (...) {
            ReleaseBytes(uint64_t(count) * sizeof(T));
            throw;
        }
    }
    void deallocate(T* p, size_t count) {
        std::allocator<T>().deallocate(p, count);
        ReleaseBytes(uint64_t(count) * sizeof(T));
    }
    template <typename U>
    bool operator==(const BudgetAllocator<U>&) const { return true; }
    template <typename U>
    bool operator!=(const BudgetAllocator<U>&) const { return false; }
};

template <typename T>
using BudgetVector = std::vector<T, BudgetAllocator<T>>;

}  // namespace standin
