// What the console needs of the process itself, apart from the window: sane
// standard descriptors, catching what a library prints during start-up, and a
// watchdog that ends the process when an orderly end hangs. Plain POSIX.
#pragma once

#include <semaphore.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace console {

// A descriptor among 0, 1 and 2 that is closed at start would be taken by the
// next file or socket opened (the X connection, say), and a line meant for
// standard error would then land there. Each closed one is opened on
// /dev/null.
void reopen_closed_standard_descriptors();

// Catches what is written to standard error while it lives.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Puts standard error back and returns what was caught, its lines joined
    // with "; " and blank ones dropped.
    std::string finish();

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

// Ends the process when an end, once begun, takes longer than `grace`: a
// window system that no longer answers would otherwise hold it for good.
class Watchdog {
public:
    Watchdog(std::chrono::milliseconds grace, std::function<void()> on_hang);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Starts the watchdog's thread; throws std::system_error when it cannot.
    void start();
    // The end has begun. Safe to call from a signal handler.
    void arm() noexcept;
    // The end went well: the watchdog stands down and its thread is joined.
    void finish();

private:
    void watch();

    std::chrono::milliseconds grace_;
    std::function<void()> on_hang_;
    sem_t armed_;
    sem_t done_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

}  // namespace console
