// Decoded pictures: PNG and JPEG files turned into tightly packed RGBA8 rows
// (top row first). Knows nothing of GL, so the texture loader thread can use it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Ref.h"

namespace engine {

// Plain pixel buffer; safe to fill on any thread (no reference counting).
struct ImageData {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
    bool empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
};

// Decodes a whole file (full path) or an in-memory PNG/JPEG; false + log on failure.
bool decodeImageFile(const std::string& fullPath, ImageData& out);
bool decodeImageData(const uint8_t* data, size_t size, ImageData& out, const char* nameForLog);
// Reads only the header: the picture's size, or false when the file is no PNG/JPEG.
bool readImageSize(const std::string& fullPath, int& width, int& height);

class Image : public Ref {
public:
    Image() = default;
    bool initWithImageFile(const std::string& path);  // resolved through FileUtils
    bool initWithImageData(const uint8_t* data, size_t size);
    bool initWithRawData(const uint8_t* rgba, int width, int height);
    int getWidth() const { return m_tData.width; }
    int getHeight() const { return m_tData.height; }
    const std::vector<uint8_t>& getData() const { return m_tData.rgba; }
    const ImageData& getImageData() const { return m_tData; }
    ImageData& getImageData() { return m_tData; }
    bool saveToFile(const std::string& path) const;  // PNG

private:
    ImageData m_tData;
};

}  // namespace engine
