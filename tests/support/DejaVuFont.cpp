/*
 * Converts the system's DejaVu Sans file on the first call only and keeps the encoded outline font
 * for the rest of the program. A failed conversion prints the path and the reason, then aborts.
 */
#include "tests/support/DejaVuFont.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/font/FontConverter.h"
#include "tools/font/FontFiles.h"

const char* const kDejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

const std::vector<uint8_t>& DejaVuOutlineFile() {
    static const std::vector<uint8_t> file = [] {
        COutlineFont font;
        std::string error;
        if (!MakeOutlineFont(kDejaVuSansPath, &font, &error)) {
            fprintf(stderr, "cannot convert %s: %s\n", kDejaVuSansPath, error.c_str());
            abort();
        }
        return EncodeOutlineFont(font);
    }();
    return file;
}
