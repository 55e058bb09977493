// libpng reports errors by a long jump back to the frame that set it up; only
// libpng's own C frames lie between, so no C++ object is skipped on the way.
#include "PngRowReader.h"
#include <png.h>
#include <csetjmp>
#include "Log.h"

namespace engine {

namespace {

void onPngError(png_structp png, png_const_charp message) {
    const std::string* path = static_cast<const std::string*>(png_get_error_ptr(png));
    log("Image: cannot decode '%s': %s", path ? path->c_str() : "?", message ? message : "error");
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}  // recoverable: the picture still decodes

}  // namespace

PngRowReader::~PngRowReader() { close(); }

void PngRowReader::close() {
    if (m_pPng) {
        png_structp png = static_cast<png_structp>(m_pPng);
        png_infop info = static_cast<png_infop>(m_pInfo);
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
    m_pPng = m_pInfo = nullptr;
    if (m_pFile) std::fclose(m_pFile);
    m_pFile = nullptr;
    m_iWidth = m_iHeight = m_iRow = 0;
}

bool PngRowReader::open(const std::string& fullPath) {
    close();
    m_strPath = fullPath;
    m_pFile = std::fopen(fullPath.c_str(), "rb");
    if (!m_pFile) return false;
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, m_pFile) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        close();
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &m_strPath, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    m_pPng = png;
    m_pInfo = info;
    if (!png || !info) {
        close();
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        close();
        return false;
    }
    png_init_io(png, m_pFile);
    png_set_sig_bytes(png, sizeof signature);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    const int type = png_get_color_type(png, info);
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE || w == 0 || h == 0 || w > 16384 ||
        h > 16384) {
        close();
        return false;
    }
    // Whatever the file holds, RGBA with eight bits a channel, as the whole-file
    // decoder gives: palettes and grey expanded, 16 bits cut to their high byte,
    // a transparent colour made alpha, opaque alpha added where none is stored.
    png_set_expand(png);
    png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != (size_t)w * 4) {
        close();
        return false;
    }
    m_iWidth = (int)w;
    m_iHeight = (int)h;
    return true;
}

bool PngRowReader::read(uint8_t* dst, int rows) {
    if (!m_pPng || !dst || rows < 0 || m_iRow + rows > m_iHeight) {
        if (m_pPng) log("Image: '%s' has no more rows to read", m_strPath.c_str());
        return false;
    }
    png_structp png = static_cast<png_structp>(m_pPng);
    if (setjmp(png_jmpbuf(png))) {
        close();
        return false;
    }
    for (int i = 0; i < rows; ++i) png_read_row(png, dst + (size_t)i * m_iWidth * 4, nullptr);
    m_iRow += rows;
    return true;
}

}  // namespace engine
