// PNG/JPEG decoding into RGBA8. The free functions touch no shared state, so
// the texture loader thread calls them directly.
#include "Image.h"
#include <cstdio>
#include <cstring>
#include <stb_image.h>
#include "FileUtils.h"
#include "Log.h"
#include "render/Renderer.h"

namespace engine {

// File and memory input both end in decodeImageData, which has stb_image expand the picture to
// four channels and copies the result into an ImageData. decodeImageFile only gathers the bytes
// first, and the Image methods add path lookup or fill m_tData from ready-made pixels. Each
// decoder clears its output before checking anything, so a failed call leaves an empty picture,
// not the previous one.
bool decodeImageData(const uint8_t* data, size_t size, ImageData& out, const char* nameForLog) {
    out = ImageData();
    // stb_image takes the length as an int, so a size above 0x7fffffff would turn negative in the
    // cast below.
    if (!data || size == 0 || size > 0x7fffffff) {
        log("Image: no data for '%s'", nameForLog ? nameForLog : "?");
        return false;
    }
    int w = 0, h = 0, comp = 0;
    unsigned char* pixels = stbi_load_from_memory(data, (int)size, &w, &h, &comp, 4);
    if (!pixels || w <= 0 || h <= 0) {
        log("Image: cannot decode '%s': %s", nameForLog ? nameForLog : "?", stbi_failure_reason());
        if (pixels) stbi_image_free(pixels);
        return false;
    }
    out.width = w;
    out.height = h;
    // Widening to size_t before multiplying keeps large pictures from overflowing int; a 2 x 3
    // picture copies 24 bytes.
    out.rgba.assign(pixels, pixels + (size_t)w * (size_t)h * 4);
    stbi_image_free(pixels);
    return true;
}

bool decodeImageFile(const std::string& fullPath, ImageData& out) {
    out = ImageData();
    FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) {
        log("Image: cannot open '%s'", fullPath.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    // An empty file arrives here with size 0 and is refused there, with its path in the log.
    return decodeImageData(bytes.data(), bytes.size(), out, fullPath.c_str());
}

bool readImageSize(const std::string& fullPath, int& width, int& height) {
    int comp = 0;
    width = height = 0;
    return stbi_info(fullPath.c_str(), &width, &height, &comp) != 0 && width > 0 && height > 0;
}

bool Image::initWithImageFile(const std::string& path) {
    return decodeImageFile(FileUtils::getInstance()->fullPathForFilename(path), m_tData);
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    return decodeImageData(data, size, m_tData, "memory");
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height) {
    m_tData = ImageData();
    if (!rgba || width <= 0 || height <= 0) return false;
    m_tData.width = width;
    m_tData.height = height;
    // The pixels are copied, so the caller keeps ownership of its buffer.
    m_tData.rgba.assign(rgba, rgba + (size_t)width * (size_t)height * 4);
    return true;
}

bool Image::saveToFile(const std::string& path) const {
    return writePng(path, m_tData.width, m_tData.height, m_tData.rgba);
}

}  // namespace engine
