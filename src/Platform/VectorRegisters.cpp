/*
 * Zeroes the upper halves with one AVX instruction, after a processor check whose result is kept
 * from the first call; does nothing on other architectures.
 */
#include "Platform/VectorRegisters.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {

__attribute__((target("avx"))) void zeroUpperVectorHalves() { _mm256_zeroupper(); }

bool processorHasAvx() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return has;
}

}  // namespace

void clearUpperVectorHalves() {
    if (processorHasAvx()) zeroUpperVectorHalves();
}
#else
void clearUpperVectorHalves() {}
#endif
