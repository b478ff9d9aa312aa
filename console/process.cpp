/*
 * Works on raw descriptors and semaphores. A capture points descriptor 2 at a temporary file until
 * finish(), called at the latest by the destructor, restores it and folds the text. The watchdog's
 * thread sleeps on armed_, then waits on done_ for the grace period and calls on_hang_ if that
 * runs out. Either finish() may be called again without harm.
 */
#include "process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace console {

void reopen_closed_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free number, which is this one.
        const int opened = open("/dev/null", O_RDWR);
        if (opened != fd && opened >= 0) close(opened);
    }
}

StderrCapture::StderrCapture() {
    std::fflush(stderr);
    file_ = std::tmpfile();
    if (file_ == nullptr) return;  // no capture: what is written goes through
    saved_ = dup(2);
    if (saved_ < 0 || dup2(fileno(file_), 2) < 0) {
        // Undoing everything leaves file_ null, which turns finish() into a no-op.
        if (saved_ >= 0) close(saved_);
        saved_ = -1;
        std::fclose(file_);
        file_ = nullptr;
    }
}

StderrCapture::~StderrCapture() {
    finish();
}

std::string StderrCapture::finish() {
    if (file_ == nullptr) return {};
    // Flushed before descriptor 2 is switched back, or buffered text would miss the file.
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;

    std::string folded, line;
    auto end_line = [&] {
        const auto first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos) {
            if (!folded.empty()) folded += "; ";
            folded += line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        }
        line.clear();
    };
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) {
        if (c == '\n')
            end_line();
        else
            line += static_cast<char>(c);
    }
    // The last line may lack its newline.
    end_line();
    std::fclose(file_);
    file_ = nullptr;
    return folded;
}

Watchdog::Watchdog(std::chrono::milliseconds grace, std::function<void()> on_hang)
    : grace_(grace), on_hang_(std::move(on_hang)) {
    sem_init(&armed_, 0, 0);
    sem_init(&done_, 0, 0);
}

Watchdog::~Watchdog() {
    finish();
    sem_destroy(&armed_);
    sem_destroy(&done_);
}

void Watchdog::start() {
    thread_ = std::thread([this] { watch(); });
}

void Watchdog::arm() noexcept {
    sem_post(&armed_);
}

void Watchdog::finish() {
    if (!finished_.exchange(true)) {
        // finished_ is already set, so a thread never armed wakes on armed_ and leaves; one in its
        // grace period wakes on done_.
        sem_post(&done_);
        sem_post(&armed_);
    }
    if (thread_.joinable()) thread_.join();
}

void Watchdog::watch() {
    while (sem_wait(&armed_) != 0 && errno == EINTR) {
    }
    if (finished_) return;
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    // sem_timedwait() takes an absolute time with tv_nsec below one second: 1000 ms of grace at
    // 900,000,000 ns gives 1,900,000,000, so one second is carried and 900,000,000 remains.
    const auto ns = std::chrono::nanoseconds(grace_).count() + deadline.tv_nsec;
    deadline.tv_sec += static_cast<time_t>(ns / 1'000'000'000);
    deadline.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    int waited = 0;
    while ((waited = sem_timedwait(&done_, &deadline)) != 0 && errno == EINTR) {
    }
    if (waited != 0 && !finished_) on_hang_();
}

}  // namespace console
