// Waiting on what another thread does, such as the sound mixer, which falls
// behind on a busy machine: a test waits for the outcome itself, never a set time.
#pragma once
#include <chrono>
#include <functional>
#include <thread>

namespace fakes {

// True once `done` holds; false when it still does not after a bound no delay comes near.
inline bool Eventually(const std::function<bool()>& done) {
    auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > bound) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace fakes
