/*
 * Takes the second number of a process's statm file, its resident pages, and multiplies it by the
 * page size: 2500 pages of 4096 bytes give 10240000.
 */
#include "Platform/ProcessMemory.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

std::int64_t residentBytesIn(const char* statm) {
    FILE* file = std::fopen(statm, "r");
    if (file == nullptr) return 0;
    long long size = 0, resident = 0;
    const int read = std::fscanf(file, "%lld %lld", &size, &resident);
    std::fclose(file);
    // Both numbers must parse; otherwise the result is 0, as for a file that cannot be opened.
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : 0;
}

}  // namespace

std::int64_t processResidentBytes() { return residentBytesIn("/proc/self/statm"); }

std::int64_t processResidentBytesOf(pid_t pid) {
    return residentBytesIn(("/proc/" + std::to_string(pid) + "/statm").c_str());
}
