// PNG files decoded a band of rows at a time into RGBA8, so that a large sheet
// goes to its texture without its whole decoded copy in memory: a 12 MiB
// picture decoded whole costs 24 MiB or more on the way (inflated rows and the
// picture), a band a few hundred kilobytes. Knows nothing of GL.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

class PngRowReader {
public:
    PngRowReader() = default;
    ~PngRowReader();
    PngRowReader(const PngRowReader&) = delete;
    PngRowReader& operator=(const PngRowReader&) = delete;

    // Opens the file and reads its header. False for a file that is no PNG or
    // is interlaced (its rows do not come in order): decode those whole. A
    // broken header is logged.
    bool open(const std::string& fullPath);
    int width() const { return m_iWidth; }
    int height() const { return m_iHeight; }
    // The next `rows` rows, top first, as RGBA8 into `dst` (rows * width * 4
    // bytes). False, logged, when the file is broken or its rows run out.
    bool read(uint8_t* dst, int rows);

private:
    void close();
    std::FILE* m_pFile = nullptr;
    void* m_pPng = nullptr;   // png_structp
    void* m_pInfo = nullptr;  // png_infop
    int m_iWidth = 0, m_iHeight = 0, m_iRow = 0;
    std::string m_strPath;
};

}  // namespace engine
