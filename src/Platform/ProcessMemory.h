#pragma once
// A process's resident memory as the kernel counts it.
#include <sys/types.h>

#include <cstdint>

// Bytes this process holds resident now; 0 when the kernel does not say.
std::int64_t processResidentBytes();
// The same of another process of this user; 0 when it is gone or the kernel does not say.
std::int64_t processResidentBytesOf(pid_t pid);
