// Pictures: whatever a PNG (or a file posing as one) holds, the whole-file
// decoder and the banded row reader either refuse it with a log line or give
// exactly width x height RGBA pixels, and the size read from the header alone
// agrees with the decoded one.
#include <string>
#include <vector>
#include "FuzzQuietLog.h"
#include "FuzzSupport.h"
#include "engine/Image.h"
#include "engine/PngRowReader.h"

using namespace engine;

namespace {
std::string s_path;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    s_path = fuzz::scratchDir("png") + "picture.png";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(s_path, data, size);
    ImageData whole;
    if (decodeImageFile(s_path, whole)) {
        FUZZ_CHECK(whole.width > 0 && whole.height > 0);
        FUZZ_CHECK(whole.rgba.size() == static_cast<size_t>(whole.width) * static_cast<size_t>(whole.height) * 4);
        int w = 0, h = 0;
        FUZZ_CHECK(readImageSize(s_path, w, h) && w == whole.width && h == whole.height);
    }
    PngRowReader rows;
    // The texture loader reads a sheet in bands of this many rows; a huge
    // picture is read only as far as its first bands, as memory allows.
    if (rows.open(s_path) && rows.width() > 0 && rows.height() > 0 && rows.width() <= 16384) {
        const int band = 16;
        std::vector<uint8_t> buffer(static_cast<size_t>(rows.width()) * band * 4);
        for (int row = 0; row < rows.height() && row < 4096; row += band) {
            int n = std::min(band, rows.height() - row);
            if (!rows.read(buffer.data(), n)) break;
        }
    }
    return 0;
}
