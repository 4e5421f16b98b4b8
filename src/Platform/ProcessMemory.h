#pragma once
// This process's resident memory as the kernel counts it.
#include <cstdint>

// Bytes resident now; 0 when the kernel does not say.
std::int64_t processResidentBytes();
