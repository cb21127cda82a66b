// PNG files of surfaces, through libpng: screenshots, printed pages and test pictures.
#pragma once

#include "Surface.h"

namespace platform {

// FALSE when the file cannot be written.
PLATFORM_API BOOL WritePng(const Surface& surface, const char* path);
// A surface at a scale other than one is written with its density (96 pixels a logical inch
// times the scale). Reads any PNG into opaque pixels, the scale from its density; FALSE (and the
// surface untouched) when it cannot be read.
PLATFORM_API BOOL ReadPng(const char* path, Surface& surface);

} // namespace platform
