#include "engine/core/FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

bool ReadFileBytes(const char* fileName, std::vector<uint8_t>* out) {
    out->clear();
    if (!fileName)
        return false;
    FILE* file = fopen(fileName, "rb");
    if (!file)
        return false;
    // Read at once into room for the size the file has now; a file that is not a regular one
    // or grows meanwhile is read on in pieces.
    struct stat status {};
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        out->resize(static_cast<size_t>(status.st_size));
        out->resize(fread(out->data(), 1, out->size(), file));
    }
    uint8_t chunk[65536];
    size_t got;
    while (!ferror(file) && (got = fread(chunk, 1, sizeof chunk, file)) > 0)
        out->insert(out->end(), chunk, chunk + got);
    const bool read = !ferror(file);
    // The caller may want to say why: the close must not change the read's reason.
    const int reason = errno;
    fclose(file);
    errno = reason;
    return read;
}

std::string ReadErrorText(int error) {
    if (error == ENOENT)
        return "no such file";
    return std::string("cannot be read (") + strerror(error) + ")";
}

std::string FileReadProblem(const char* fileName) {
    FILE* file = fileName ? fopen(fileName, "rb") : nullptr;
    if (!file)
        return ReadErrorText(fileName ? errno : ENOENT);
    char byte;
    const bool failed = fread(&byte, 1, 1, file) == 0 && ferror(file);
    const int reason = errno;
    fclose(file);
    return failed ? ReadErrorText(reason) : std::string();
}
