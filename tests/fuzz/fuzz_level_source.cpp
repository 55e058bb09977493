// The level compiler's source format: any text is either refused with
// diagnostics that name a line, or compiles into an asset that the game's own
// decoder and level reader turn back into exactly the board the source drew,
// and whose source text, written out again, parses to the same board.
#include <memory>
#include <string>
#include <vector>
#include "Base64.h"
#include "FuzzSupport.h"
#include "LevelBoard.h"
#include "LevelCheck.h"
#include "LevelFile.h"
#include "LevelXml.h"

using namespace levelc;

namespace {
bool sameGrid(const BubbleGrid& a, const BubbleGrid& b) {
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c)
            if (a[r][c].vecFlag != b[r][c].vecFlag) return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Boards are large: kept off the stack as the game keeps them.
    std::unique_ptr<LevelBoard> board(new LevelBoard);
    std::vector<Diagnostic> errors;
    if (!parseLevelSource(text, "fuzz.txt", *board, errors)) {
        FUZZ_CHECK(!errors.empty());
        for (const Diagnostic& d : errors) FUZZ_CHECK(!d.message.empty() && d.line >= 0);
        return 0;
    }
    FUZZ_CHECK(errors.empty());
    checkSensible(*board);

    std::string asset;
    FUZZ_CHECK(compileLevelText(text, "fuzz.txt", asset, errors));
    std::string xml;
    FUZZ_CHECK(base64Decode(asset, xml, Base64Mode::Strict));
    FUZZ_CHECK(xml == writeLevelXml(*board));
    FUZZ_CHECK(base64Decode(reinterpret_cast<const unsigned char*>(asset.data()), static_cast<int>(asset.size())) ==
               xml);

    struct Scratch { BubbleGrid grid; };
    std::unique_ptr<Scratch> read(new Scratch);
    int minRow = -1, maxRow = -1;
    FUZZ_CHECK(readLevelText(xml, read->grid, minRow, maxRow, nullptr, nullptr));
    FUZZ_CHECK(sameGrid(read->grid, board->grid));
    FUZZ_CHECK(minRow == board->lowestRow() && maxRow == board->highestRow());

    std::unique_ptr<LevelBoard> again(new LevelBoard);
    std::vector<Diagnostic> againErrors;
    FUZZ_CHECK(parseLevelSource(formatLevelSource(*board), "fuzz.txt", *again, againErrors));
    FUZZ_CHECK(sameGrid(again->grid, board->grid));
    return 0;
}
