#pragma once
// Writes a whole buffer with write(2), retrying short writes and interruptions.
// Async-signal-safe, so the crash handler may use it too.
#include <unistd.h>

#include <cerrno>
#include <cstddef>

inline bool writeFully(int fd, const void* data, size_t size) {
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, next, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        next += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}
