// Whole files read into memory, for the readers that parse from bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Replaces out with the file's bytes; false when the file cannot be opened or a read fails,
// with errno telling why.
bool ReadFileBytes(const char* fileName, std::vector<uint8_t>* out);
// Why a file could not be opened or read, for a person: "no such file" for ENOENT, else
// "cannot be read (<the system's words>)".
std::string ReadErrorText(int error);
// Why the file cannot be opened or read as the game reads it (fopen by its exact name); empty
// when it can.
std::string FileReadProblem(const char* fileName);
