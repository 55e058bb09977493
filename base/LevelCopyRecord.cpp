// The level copy record: hashing the shipped bytes and comparing a stored record.
#include "LevelCopyRecord.h"
#include <cinttypes>
#include <cstdio>

uint64_t fnv1a64(const std::string& bytes) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char ch : bytes) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return h;
}

std::string formatLevelCopyRecord(const std::string& shipped) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "size %zu\nfnv1a64 %016" PRIx64 "\n", shipped.size(), fnv1a64(shipped));
    return buf;
}

bool levelCopyRecordMatches(const std::string& record, const std::string& shipped) {
    // Compared as text: the record is only ever written by formatLevelCopyRecord.
    return !record.empty() && record == formatLevelCopyRecord(shipped);
}
