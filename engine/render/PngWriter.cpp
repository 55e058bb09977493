// Screenshots and test references: RGBA rows written as PNG with fixed settings,
// so the same pixels always give the same bytes.
#include <stb_image_write.h>
#include "../Log.h"
#include "Renderer.h"

namespace engine {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < (size_t)width * (size_t)height * 4) {
        log("writePng: no pixels for '%s' (%dx%d)", path.c_str(), width, height);
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        log("writePng: cannot write '%s'", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
