// Level XML reader: "MinCol", "MaxCol", then one "SpriteNode" per occupied cell
// whose first three child nodes are row, column and the list of "Flag" codes.
#include "LevelFile.h"
#include <cstdio>
#include <cstdlib>
#include <tinyxml.h>
#include "XmlText.h"

namespace {
// A format may use up to three %d. Text past 159 characters is cut.
void say(const LevelLogFn& log, const char* fmt, int a = 0, int b = 0, int c = 0) {
    if (!log) return;
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    log(buf);
}

// ok says only that text was present: text that is not a number comes back as 0 with ok true.
int intText(const TiXmlNode* node, bool& ok) {
    const TiXmlElement* e = node ? node->ToElement() : nullptr;
    const char* text = e ? e->GetText() : nullptr;
    ok = text != nullptr;
    return text ? std::atoi(text) : 0;
}

void clearGrid(BubbleGrid& grid) {
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) grid[r][c].reset();
}

// The children count by position and their names are not checked. An XML comment in front of them
// would take the row's place, and the cell would be skipped.
void readSpriteNode(const TiXmlElement* node, BubbleGrid& grid, int maxRow, const LevelFlagFn& onFlag,
                    const LevelLogFn& log) {
    const TiXmlNode* rowNode = node->FirstChild();
    const TiXmlNode* colNode = rowNode ? rowNode->NextSibling() : nullptr;
    const TiXmlNode* flagsNode = colNode ? colNode->NextSibling() : nullptr;
    bool rowOk = false, colOk = false;
    int row = intText(rowNode, rowOk);
    int col = intText(colNode, colOk);
    if (!rowOk || !colOk || !flagsNode || !flagsNode->ToElement()) {
        say(log, "level SpriteNode without row, column and flags: skipped");
        return;
    }
    // This must pass before the grid is indexed. It also turns down column 8 on odd rows.
    if (!isBoardCell(row, col)) {
        say(log, "level cell row %d col %d outside the board: skipped", row, col);
        return;
    }
    // Cells above the highest real row would sit in or over the ceiling, where
    // no rule holds or clears them.
    if (maxRow >= 0 && row > maxRow) {
        say(log, "level cell row %d col %d above MaxCol %d: skipped", row, col, maxRow);
        return;
    }
    // File order becomes layer order: the first Flag is the bottom layer, which the colour rules
    // read with front(). Codes are added to what the cell already holds, so two nodes for one cell
    // build one stack.
    for (const TiXmlElement* flag = flagsNode->FirstChildElement("Flag"); flag;
         flag = flag->NextSiblingElement("Flag")) {
        bool ok = false;
        int code = intText(flag, ok);
        // A bad code drops only itself, and the cell keeps its other layers.
        if (!ok || !isLevelCellCode(code)) {
            say(log, "level code %d at row %d col %d is not a cell code: skipped", code, row, col);
            continue;
        }
        grid[row][col].vecFlag.push_back(code);
        if (onFlag) onFlag(row, col, code);
    }
}

// Each failure return comes before the first SpriteNode is read, so a rejected level never calls
// onFlag. Bounds missing from the file leave the caller's values unchanged.
bool readDocument(TiXmlDocument& doc, BubbleGrid& grid, int& minRow, int& maxRow,
                  const LevelFlagFn& onFlag, const LevelLogFn& log) {
    TiXmlElement* root = doc.RootElement();
    if (!root) {
        if (log) log("RootElement is null");
        return false;
    }
    const TiXmlElement* node = nullptr;
    int fileMax = -1;
    TiXmlElement* minEl = root->FirstChildElement("MinCol");
    // MaxCol is looked for only after MinCol. Without both, fileMax stays -1 and readSpriteNode
    // skips its ceiling check.
    TiXmlElement* maxEl = minEl ? minEl->NextSiblingElement("MaxCol") : nullptr;
    if (minEl) {
        bool ok = false;
        int v = intText(minEl, ok);
        if (v >= 0 && v < BOARD_ROWS) minRow = v;
        else say(log, "level MinCol %d outside the board: ignored", v);
    }
    if (minEl && maxEl) {
        bool ok = false;
        int v = intText(maxEl, ok);
        // The ceiling goes on the row above MaxCol, so 58 is the highest it may be.
        if (v < 0 || v > 58) {
            say(log, "level MaxCol %d outside 0-58: level rejected", v);
            // minRow may already hold the file's MinCol by now, so it is taken back.
            minRow = -1;
            return false;
        }
        maxRow = v;
        fileMax = v;
        // A lowest row above the highest would start the launcher's colour scan
        // past every bubble; the frame update recomputes it from the grid anyway.
        if (minRow > maxRow) {
            say(log, "level MinCol %d above MaxCol %d: MinCol ignored", minRow, maxRow);
            minRow = -1;
        }
        // The search starts after MaxCol, so cells listed before it are not read.
        node = maxEl->NextSiblingElement("SpriteNode");
    } else {
        node = root->FirstChildElement("SpriteNode");
    }
    for (; node; node = node->NextSiblingElement("SpriteNode"))
        readSpriteNode(node, grid, fileMax, onFlag, log);
    return true;
}
}  // namespace

bool readLevelFile(const std::string& path, BubbleGrid& grid, int& minRow, int& maxRow,
                   const LevelFlagFn& onFlag, const LevelLogFn& log) {
    // This TinyXML setting is global and acts during parsing, so it has to come before the load.
    // It stays off for documents parsed later.
    TiXmlBase::SetCondenseWhiteSpace(false);
    TiXmlDocument doc(path.c_str());
    bool opened = false;
    loadXmlFile(doc, path, opened, TIXML_ENCODING_UNKNOWN);
    // The opened flag is not consulted: a document left without a root is rejected here.
    bool ok = readDocument(doc, grid, minRow, maxRow, onFlag, log);
    if (!ok) clearGrid(grid);
    doc.Clear();
    return ok;
}

bool readLevelText(const std::string& xml, BubbleGrid& grid, int& minRow, int& maxRow,
                   const LevelFlagFn& onFlag, const LevelLogFn& log) {
    TiXmlBase::SetCondenseWhiteSpace(false);
    TiXmlDocument doc;
    parseXmlText(doc, xml, TIXML_ENCODING_UNKNOWN);
    bool ok = readDocument(doc, grid, minRow, maxRow, onFlag, log);
    // A rejected level leaves the grid empty, including anything it held before the call.
    if (!ok) clearGrid(grid);
    doc.Clear();
    return ok;
}
