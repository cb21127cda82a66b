// Compares a rectangle of a screen dump (an X server's xwd, or a Wayland compositor's PPM as grim
// writes it) with the same rectangle of a PNG picture: exit status 0 when every pixel is the same, 1 when some differ (they are counted),
// 2 when a file cannot be read.
//
//   picture_compare SCREEN.xwd PICTURE.png LEFT TOP RIGHT BOTTOM [PICTURE-LEFT PICTURE-TOP]
//
// The rectangle is in screen pixels; the picture's pixel (PICTURE-LEFT, PICTURE-TOP) (default:
// LEFT, TOP) is the one that lies at (LEFT, TOP) on the screen.
//
//   picture_compare --save SCREEN.xwd OUT.png
//
// writes the screen dump as a PNG picture.
//
//   picture_compare --blocks PICTURE [LEFT TOP RIGHT BOTTOM]
//
// counts the 2 x 2 blocks of a picture (PNG, or a screen dump), or of a rectangle of it, whose
// pixels are not all the same: none in a picture drawn at one scale and doubled.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
    uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

uint32_t BigEndian(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// A dump of a 24-bit true-colour screen: 32 bits a pixel.
bool ReadXwd(const std::string& path, Picture& picture)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 100)
        return false;
    auto field = [&](int index) { return BigEndian(bytes.data() + 4 * index); };
    const uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7);
    const uint32_t bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    if (bitsPerPixel != 32)
        return false;
    const std::size_t start = headerSize + std::size_t(colours) * 12;
    if (bytes.size() < start + std::size_t(bytesPerLine) * height)
        return false;
    picture.width = int(width);
    picture.height = int(height);
    picture.pixels.resize(std::size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = bytes.data() + start + std::size_t(y) * bytesPerLine + std::size_t(x) * 4;
            const uint32_t value = byteOrder == 0 ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                                                  : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16;
            picture.pixels[std::size_t(y) * width + x] = value & 0xFFFFFF;
        }
    return true;
}

// A binary PPM of 8-bit channels (P6), as grim writes one.
bool ReadPpm(const std::string& path, Picture& picture)
{
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int most = 0;
    file >> magic >> picture.width >> picture.height >> most;
    file.get();
    if (!file || magic != "P6" || most != 255 || picture.width <= 0 || picture.height <= 0)
        return false;
    std::vector<unsigned char> bytes(std::size_t(picture.width) * std::size_t(picture.height) * 3);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return false;
    picture.pixels.resize(bytes.size() / 3);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = uint32_t(bytes[3 * i]) << 16 | uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
    return true;
}

bool ReadScreen(const std::string& path, Picture& picture)
{
    std::ifstream file(path, std::ios::binary);
    char first[2] = {};
    file.read(first, 2);
    return first[0] == 'P' && first[1] == '6' ? ReadPpm(path, picture) : ReadXwd(path, picture);
}

bool ReadPng(const std::string& path, Picture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return false;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.pixels.resize(std::size_t(image.width) * image.height);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    return true;
}

bool WritePng(const Picture& picture, const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(std::size_t(picture.width) * picture.height * 3);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        rgb[3 * i] = (picture.pixels[i] >> 16) & 0xFF;
        rgb[3 * i + 1] = (picture.pixels[i] >> 8) & 0xFF;
        rgb[3 * i + 2] = picture.pixels[i] & 0xFF;
    }
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

} // namespace

int main(int argc, char** argv)
{
    if ((argc == 3 || argc == 7) && std::string(argv[1]) == "--blocks") {
        Picture picture;
        if (!ReadPng(argv[2], picture) && !ReadScreen(argv[2], picture)) {
            std::cerr << "picture_compare: cannot read the picture " << argv[2] << '\n';
            return 2;
        }
        int left = 0, top = 0, right = picture.width, bottom = picture.height;
        if (argc == 7) {
            left = std::max(0, std::atoi(argv[3]));
            top = std::max(0, std::atoi(argv[4]));
            right = std::min(picture.width, std::atoi(argv[5]));
            bottom = std::min(picture.height, std::atoi(argv[6]));
        }
        long mixed = 0, blocks = 0;
        for (int y = top; y + 1 < bottom; y += 2)
            for (int x = left; x + 1 < right; x += 2) {
                ++blocks;
                const uint32_t p = picture.At(x, y);
                mixed += picture.At(x + 1, y) != p || picture.At(x, y + 1) != p || picture.At(x + 1, y + 1) != p;
            }
        std::cout << "picture_compare: " << mixed << " of " << blocks << " 2x2 blocks mixed\n";
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--save") {
        Picture screen;
        if (!ReadScreen(argv[2], screen) || !WritePng(screen, argv[3])) {
            std::cerr << "picture_compare: cannot turn " << argv[2] << " into " << argv[3] << '\n';
            return 2;
        }
        return 0;
    }
    if (argc != 7 && argc != 9) {
        std::cerr << "usage: picture_compare SCREEN.xwd PICTURE.png LEFT TOP RIGHT BOTTOM [PICTURE-LEFT PICTURE-TOP]\n";
        return 2;
    }
    Picture screen, picture;
    if (!ReadScreen(argv[1], screen)) {
        std::cerr << "picture_compare: cannot read the screen dump " << argv[1] << '\n';
        return 2;
    }
    if (!ReadPng(argv[2], picture)) {
        std::cerr << "picture_compare: cannot read the picture " << argv[2] << '\n';
        return 2;
    }
    const int left = std::atoi(argv[3]), top = std::atoi(argv[4]), right = std::atoi(argv[5]), bottom = std::atoi(argv[6]);
    const int pictureLeft = argc == 9 ? std::atoi(argv[7]) : left, pictureTop = argc == 9 ? std::atoi(argv[8]) : top;
    long differing = 0, compared = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const int px = x - left + pictureLeft, py = y - top + pictureTop;
            if (x < 0 || y < 0 || x >= screen.width || y >= screen.height || px < 0 || py < 0 || px >= picture.width ||
                py >= picture.height) {
                std::cerr << "picture_compare: the rectangle leaves the screen or the picture\n";
                return 2;
            }
            ++compared;
            differing += screen.At(x, y) != picture.At(px, py);
        }
    std::cout << "picture_compare: " << compared << " pixels compared, " << differing << " differ\n";
    return differing ? 1 : 0;
}
