// DejaVu Sans (Debian's fonts-dejavu-core) through the font converter: the outline form the
// data build makes the menu font of, for the font tests and the fuzz targets that draw text
// without a data set.
#pragma once

#include <cstdint>
#include <vector>

extern const char* const kDejaVuSansPath;

// The converter's outline form of DejaVu Sans, encoded (made once per program; a failed
// conversion ends the program with the reason).
const std::vector<uint8_t>& DejaVuOutlineFile();
