// The bot's trace lines (see BotTrace.h).
#include "BotTrace.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "GameLayer.h"

// Prints a run's decisions to stderr for reading by eye. traceDecision shows the board and the
// chosen plan before a shot, traceLanding how the flight compared with its forecast. Neither asks
// botTraceOn, so the caller must.
bool botTraceOn() {
    const char* v = std::getenv("BA_BOT_TRACE");
    return v && v[0] == '1';
}

namespace {

// One character a cell: its colour, '=' for the ceiling, a letter for a special.
char cellChar(const std::vector<int>& f) {
    if (f.empty()) return '.';
    if (f.back() == CELL_ANCHOR) return '=';
    if (isColourCode(f.front())) return static_cast<char>('0' + f.front());
    static const char kSpecials[] = "pbisfnwc";  // poison, bomb, ice, shell, frozen, needle, swirl, cobweb
    // kSpecials follows the order of the cell codes from CELL_POISON on. The clamp keeps the index
    // within its eight letters: lower codes show as 'p', higher ones as 'c'.
    int i = std::min(7, std::max(0, f.back() - CELL_POISON));
    return kSpecials[i];
}

}  // namespace

void traceDecision(const GameLayer* layer, int shot, const ShotContext& ctx, const ShotPlan& plan) {
    std::fprintf(stderr, "shot %d: rows %d..%d offset %.1f speed %.2f ready %d/%d next %d/%d combo %d\n", shot,
                 layer->getMinRow(), layer->getMaxRow(), layer->getScrollOffset(), layer->getMoveSpeed(),
                 ctx.readyColour, ctx.readyProp, ctx.nextColour, ctx.nextProp, ctx.comboCount);
    // One row beyond the filled ones on each side, kept within the board: rows 4..12 print as 13
    // down to 3.
    int top = std::min(BOARD_ROWS - 1, layer->getMaxRow() + 1), bottom = std::max(0, layer->getMinRow() - 1);
    for (int r = top; r >= bottom; --r) {
        // A cell takes four characters, so two spaces shift odd rows by half a cell.
        std::string line = (r % 2) ? "  " : "";
        for (int c = 0; c < rowWidth(r); ++c) {
            line += cellChar(layer->bubbleAt(r, c).vecFlag);
            // A sprite (and so a body) on an empty cell is worth seeing.
            line += (layer->bubbleAt(r, c).vecFlag.empty() && layer->spriteAt(r, c)) ? "*  " : "   ";
        }
        std::fprintf(stderr, "  %2d %s\n", r, line.c_str());
    }
    std::fprintf(stderr, "  plan: angle %.2f swap %d prop %d -> cell (%d,%d) value %.1f matched %d dropped %d stays %d\n",
                 plan.angle * 57.29578f, plan.swap, plan.loadProp, plan.cell.nRow, plan.cell.nCol, plan.value,
                 plan.outcome.matched, plan.outcome.dropped, plan.outcome.stays);
}

void traceLanding(bool asForecast, int bubblesLeft, const Flight& f, const std::vector<BoardPoint>& flown) {
    std::fprintf(stderr, "  -> %s, %d bubbles left\n", asForecast ? "as forecast" : "NOT as forecast", bubblesLeft);
    if (asForecast) return;
    // Runs to the end of the longer path: with 5 real points and 3 forecast ones, the last two
    // lines have only the real half.
    for (size_t i = 0; i < flown.size() || i < f.path.size(); ++i) {
        if (i < flown.size()) std::fprintf(stderr, "     real %6.1f %6.1f", flown[i].x, flown[i].y);
        else std::fprintf(stderr, "     real      -      -");
        if (i < f.path.size()) std::fprintf(stderr, "   forecast %6.1f %6.1f\n", f.path[i].x, f.path[i].y);
        else std::fprintf(stderr, "\n");
    }
}

