// SPDX-License-Identifier: MIT
// gtest-port.h: GoogleTest's place for a platform's own definitions, here for
// MinGW-w64's win32 thread model, whose C++ library has no std::mutex or
// std::condition_variable. GoogleTest's Notification (a one-way signal that
// only GoogleTest's own tests wait on) is the one thing that needs them; this
// one waits on an atomic flag instead.
#pragma once

#if defined(__MINGW32__) && !defined(_GLIBCXX_HAS_GTHREADS)
#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

class Notification
{
public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { notified_.store(true, std::memory_order_release); }
    void WaitForNotification()
    {
        while (!notified_.load(std::memory_order_acquire)) {
        }
    }

private:
    std::atomic<bool> notified_{false};
};

}  // namespace internal
}  // namespace testing
#endif
