// The browser build has no PNG library that reads a row at a time: the reader
// opens nothing, and every picture takes the whole-file decoder instead.
#include "PngRowReader.h"

namespace engine {

PngRowReader::~PngRowReader() { close(); }

void PngRowReader::close() {
    m_pFile = nullptr;
    m_pPng = m_pInfo = nullptr;
    m_iWidth = m_iHeight = m_iRow = 0;
}

bool PngRowReader::open(const std::string& fullPath) {
    m_strPath = fullPath;
    return false;
}

bool PngRowReader::read(uint8_t*, int) { return false; }

}  // namespace engine
