#include "Png.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>

namespace platform {

namespace {

// Pixels per metre of a surface at its scale: 96 a logical inch.
png_uint_32 pixelsPerMetre(DeviceScale scale) { return png_uint_32(std::lround(96.0 / 0.0254 * scale.Factor())); }

// A picture at a scale other than one says its density in a pHYs chunk, so that viewers show it
// at the size it stands for; the simple writer has no room for that chunk.
BOOL WriteScaledPng(const Surface& surface, const char* path, const std::vector<uint8_t>& rgb)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return FALSE;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(surface.width), png_uint_32(surface.height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        const png_uint_32 density = pixelsPerMetre(surface.scale);
        png_set_pHYs(png, info, density, density, PNG_RESOLUTION_METER);
        png_write_info(png, info);
        for (int y = 0; y < surface.height; ++y)
            png_write_row(png, rgb.data() + std::size_t(y) * std::size_t(surface.width) * 3);
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return std::fclose(file) == 0 && written ? TRUE : FALSE;
}

// The scale a file's pHYs chunk gives, one when it has none or gives no metres.
DeviceScale scaleOfFile(const char* path)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return DeviceScale();
    uint8_t bytes[8];
    DeviceScale scale;
    const auto number = [](const uint8_t* b) { return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]; };
    // The signature, then chunks of length, type, data and check, up to the first image data.
    if (std::fread(bytes, 1, 8, file) == 8) {
        while (std::fread(bytes, 1, 8, file) == 8) {
            const uint32_t length = number(bytes);
            if (std::memcmp(bytes + 4, "IDAT", 4) == 0)
                break;
            if (std::memcmp(bytes + 4, "pHYs", 4) == 0 && length == 9) {
                uint8_t data[9];
                if (std::fread(data, 1, 9, file) == 9 && data[8] == PNG_RESOLUTION_METER)
                    scale = DeviceScale::FromFactor(number(data) * 0.0254 / 96.0);
                break;
            }
            if (std::fseek(file, long(length) + 4, SEEK_CUR) != 0)
                break;
        }
    }
    std::fclose(file);
    return scale;
}

} // namespace

BOOL WritePng(const Surface& surface, const char* path)
{
    if (!path || surface.width <= 0 || surface.height <= 0)
        return FALSE;
    std::vector<uint8_t> rgb(std::size_t(surface.width) * std::size_t(surface.height) * 3);
    uint8_t* out = rgb.data();
    for (uint32_t pixel : surface.pixels) {
        *out++ = uint8_t(pixel >> 16);
        *out++ = uint8_t(pixel >> 8);
        *out++ = uint8_t(pixel);
    }
    if (!surface.scale.IsOne())
        return WriteScaledPng(surface, path, rgb);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(surface.width);
    image.height = png_uint_32(surface.height);
    image.format = PNG_FORMAT_RGB;
    const int written = png_image_write_to_file(&image, path, 0, rgb.data(), 0, nullptr);
    png_image_free(&image);
    return written ? TRUE : FALSE;
}

BOOL ReadPng(const char* path, Surface& surface)
{
    if (!path)
        return FALSE;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return FALSE;
    // Pictures larger than any window or page are refused rather than allocated.
    if (uint64_t(image.width) * image.height > (uint64_t(1) << 28)) {
        png_image_free(&image);
        return FALSE;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // Transparent parts are composed over white, the colour of an empty surface.
    png_color white{255, 255, 255};
    if (!png_image_finish_read(&image, &white, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return FALSE;
    }
    Surface result(int(image.width), int(image.height));
    const uint8_t* in = rgb.data();
    for (uint32_t& pixel : result.pixels) {
        pixel = uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
        in += 3;
    }
    result.scale = scaleOfFile(path);
    surface = std::move(result);
    return TRUE;
}

} // namespace platform
