// What a decoded level copy was made from: the size and 64-bit FNV-1a hash of
// the shipped bytes, kept as a small text record beside the copy so an update
// that changes a shipped level reaches players who decoded the old one.
#pragma once
#include <cstdint>
#include <string>

// 64-bit FNV-1a over `bytes`.
uint64_t fnv1a64(const std::string& bytes);

// The record text for a shipped file: "size N\nfnv1a64 HHHHHHHHHHHHHHHH\n".
std::string formatLevelCopyRecord(const std::string& shipped);

// True when `record` (the text of the record file) was written for exactly
// these shipped bytes. A missing, empty or unreadable record never matches.
bool levelCopyRecordMatches(const std::string& record, const std::string& shipped);
