// Reads the readable level source: a header, then the board drawn top row first.
// Row and width errors are reported per line so a designer can find them at once.
#include "LevelBoard.h"

#include <cctype>
#include <sstream>

#include "StoryNames.h"

namespace levelc {

namespace {
// The position of a letter is its colour code, so the order is part of the source format: colourOf
// searches this string and codesToToken indexes it. "D" is code 1 and "P" is code 5.
const char kColourLetters[] = "BDKCRP";  // bird, dolphin, duck, crocodile, rabbit, pig
// Codes 0 to 5 are the colours, so these start at 6. kCobweb is the highest and isCellCode uses it
// as its upper bound, so a code added above 13 must move that bound too.
enum { kPoison = 6, kBomb = 7, kCracked = 8, kShell = 9, kFrozen = 10, kNeedle = 11,
       kSwirl = 12, kCobweb = 13 };

struct Special {
    const char* token;
    int code;
};
// Read in both directions, by tokenToCodes and codesToToken, so one entry here covers parsing and
// printing. Each special is a cell with a single code.
const Special kSpecials[] = {
    {"po", kPoison}, {"tb", kBomb}, {"fr", kFrozen}, {"nd", kNeedle}, {"sw", kSwirl},
};

// Case matters: "B" gives 0, while "b" gives -1 and is no colour.
int colourOf(char letter) {
    for (int i = 0; i < 6; ++i)
        if (kColourLetters[i] == letter) return i;
    return -1;
}

bool isCellCode(int code) { return code >= 0 && code <= kCobweb; }

// "(3,10)": a raw code list for anything the short tokens do not name.
bool parseRawCodes(const std::string& token, std::vector<int>& codes) {
    if (token.size() < 3 || token.front() != '(' || token.back() != ')') return false;
    std::string body = token.substr(1, token.size() - 2);
    size_t start = 0;
    // The <= gives a trailing comma one more pass: in "(3,)" the second part starts at the end of
    // the body, comes out empty and is refused. With < the list would pass as "(3)".
    while (start <= body.size()) {
        size_t comma = body.find(',', start);
        std::string part = body.substr(start, comma == std::string::npos ? std::string::npos
                                                                         : comma - start);
        // Three digits at most keep std::stoi far from overflow; the range itself is checked by
        // isCellCode, so "200" gets through here and fails there.
        if (part.empty() || part.size() > 3) return false;
        for (char ch : part)
            if (!std::isdigit((unsigned char)ch)) return false;
        int code = std::stoi(part);
        if (!isCellCode(code)) return false;
        // Codes are appended before the later parts are checked, so "(3,99)" fails with 3 already
        // in the list. The caller has to clear it.
        codes.push_back(code);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !codes.empty();
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// The same white space the word split skips (a line of only a vertical tab or
// form feed is blank, not a header line without words).
const char kSpace[] = " \t\n\v\f\r";

// "Forest, Desert, ..." in play order, for the message that rejects another name.
std::string storyList() {
    std::string list;
    for (int story = 1; story <= STORY_COUNT; ++story) list += (story > 1 ? ", " : "") + std::string(storyName(story));
    return list;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(kSpace);
    // A blank string has no first character to keep, and substr would throw on a start of npos.
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(kSpace);
    return s.substr(a, b - a + 1);
}

// Accepts digits with an optional leading minus, at most six characters in all, so the range is
// -99999 to 999999 and std::stoi cannot overflow. A plus sign or inner space is refused, and
// `value` is left alone on failure.
bool parseInt(const std::string& s, int& value) {
    if (s.empty() || s.size() > 6) return false;
    size_t i = (s[0] == '-') ? 1 : 0;
    // A lone "-" has no digits, and std::stoi would throw on it.
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (!std::isdigit((unsigned char)s[i])) return false;
    value = std::stoi(s);
    return true;
}

// "Forest_3.txt" -> ("Forest", 3); false for any other shape of name.
bool storyAndLevelFromName(const std::string& fileName, std::string& story, int& level) {
    // Without a separator find_last_of returns npos, and npos + 1 wraps to 0, which keeps the
    // whole name.
    std::string base = fileName.substr(fileName.find_last_of("/\\") + 1);
    size_t dot = base.rfind('.');
    if (dot != std::string::npos) base = base.substr(0, dot);
    size_t bar = base.rfind('_');
    if (bar == std::string::npos) return false;
    story = base.substr(0, bar);
    // The level is not range-checked here: "Forest_99.txt" yields 99, which then shows up as a
    // mismatch with the header. `story` may already be changed when the result is false.
    return storyNumber(story) > 0 && parseInt(base.substr(bar + 1), level);
}

// Grid lines are kept until the text ends, because a line's row depends on how many lines follow
// it. The line number travels along for the error messages.
struct GridLine {
    int lineNo;
    std::vector<std::string> tokens;
};

// Serves one parse. run feeds lines to headerLine until the "board" line, collects the rest as
// grid lines, then calls checkHeader and placeGrid. The board and the error list are held by
// reference, so both must outlive the parser, and the list must start empty because placeGrid
// takes any entry in it as a failure of this source.
class Parser {
public:
    Parser(const std::string& fileName, LevelBoard& board, std::vector<Diagnostic>& errors)
        : m_file(fileName), m_board(board), m_errors(errors) {}

    void run(const std::string& text);

private:
    void error(int line, const std::string& message) { m_errors.push_back({m_file, line, message}); }
    void headerLine(int lineNo, const std::string& line);
    void placeGrid();
    void placeRow(const GridLine& gl, int row);
    void checkHeader();

    std::string m_file;
    LevelBoard& m_board;
    std::vector<Diagnostic>& m_errors;
    std::vector<GridLine> m_grid;
    // Never goes back to false: after the "board" line even a line such as "level 3" is read as a
    // grid row.
    bool m_inBoard = false;
    // Board row of the last grid line; stays 0 when the header has no "bottom" line.
    int m_bottom = 0;
    int m_bottomLine = 0;
    // Source lines count from 1, so 0 in these fields means the header line has not been seen.
    int m_storyLine = 0;
    int m_levelLine = 0;
    int m_boardLine = 0;
};

void Parser::run(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = trim(raw);
        // Skipped lines still count in lineNo but take no board row, so blank lines inside the
        // grid do not shift it. A cobweb token such as "B#" is not mistaken for a comment, because
        // its # is never first.
        if (line.empty() || line[0] == '#') continue;
        if (m_inBoard)
            m_grid.push_back({lineNo, splitWords(line)});
        else
            headerLine(lineNo, line);
    }
    // Runs before the test for a missing grid, so header mistakes and a missing "board" line are
    // reported together.
    checkHeader();
    if (!m_inBoard) {
        error(lineNo, "no \"board\" line: the grid must follow a line that says board");
        return;
    }
    placeGrid();
}

void Parser::headerLine(int lineNo, const std::string& line) {
    std::vector<std::string> words = splitWords(line);
    // There is at least one word, since run passes on only trimmed lines that are not blank.
    const std::string& key = words[0];
    // The rest is cut from the line, not rebuilt from the words, so a title keeps its inner
    // spacing.
    std::string rest = trim(line.substr(key.size()));
    if (key == "board" && words.size() == 1) {
        m_inBoard = true;
        m_boardLine = lineNo;
    } else if (key == "story") {
        m_storyLine = lineNo;
        m_board.story = rest;
        if (storyNumber(rest) == 0)
            error(lineNo, "unknown story \"" + rest + "\" (" + storyList() + ")");
    } else if (key == "level") {
        m_levelLine = lineNo;
        // An out-of-range number is still stored in the board, but the recorded error makes the
        // whole parse fail.
        if (!parseInt(rest, m_board.level) || m_board.level < 1 || m_board.level > 25)
            error(lineNo, "level must be a number from 1 to 25, not \"" + rest + "\"");
    } else if (key == "bottom") {
        m_bottomLine = lineNo;
        if (!parseInt(rest, m_bottom)) error(lineNo, "bottom must be a row number, not \"" + rest + "\"");
    } else if (key == "title") {
        m_board.title = rest;
    } else {
        error(lineNo, "unknown header line \"" + line + "\" (expected story, level, bottom, title or board)");
    }
}

void Parser::checkHeader() {
    if (m_storyLine == 0) error(1, "missing \"story\" line");
    if (m_levelLine == 0) error(1, "missing \"level\" line");
    std::string story;
    int level = 0;
    // The comparison needs both header lines and a file name of the right shape; a name like
    // "draft.txt" is not compared. "Forest_3.txt" with "level 4" in its header is an error on the
    // story line.
    if (storyAndLevelFromName(m_file, story, level) && m_storyLine && m_levelLine &&
        (story != m_board.story || level != m_board.level)) {
        error(m_storyLine, "header says " + m_board.story + " level " + std::to_string(m_board.level) +
                               " but the file is named for " + story + " level " + std::to_string(level));
    }
}

void Parser::placeGrid() {
    // Checking the bottom row is enough, as each other row lies above it.
    if (m_bottom < 0) {
        error(m_bottomLine, "row " + std::to_string(m_bottom) + " is outside the board (rows 0-59)");
        return;
    }
    if (m_grid.empty()) {
        error(m_boardLine, "the board has no rows");
        return;
    }
    // The last grid line is the bottom row; each line above it is one row higher.
    int count = (int)m_grid.size();
    for (int i = 0; i < count; ++i) {
        // With three lines and bottom 2, the first line is row 4 and the last is row 2.
        int row = m_bottom + (count - 1 - i);
        if (row >= BOARD_ROWS) {
            error(m_grid[i].lineNo, "row " + std::to_string(row) + " is outside the board (rows 0-59)");
            continue;
        }
        placeRow(m_grid[i], row);
    }
    // Any error so far, from the header as well, ends the work here, so the checks below see only
    // a completely placed grid.
    if (!m_errors.empty()) return;
    // Only occupied cells count, so leading lines of dots do not raise the top row.
    int top = m_board.highestRow();
    if (top < 0) {
        error(m_boardLine, "the board is empty");
    } else if (top > kMaxTopRow) {
        // Inverts the row formula above: with three lines from bottom 57, top row 59 gives index 3
        // - 1 - 2 = 0, the first line.
        const GridLine& gl = m_grid[count - 1 - (top - m_bottom)];
        error(gl.lineNo, "MaxCol would be " + std::to_string(top) +
                             ", above 58: the ceiling row must still fit above the top row");
    }
}

void Parser::placeRow(const GridLine& gl, int row) {
    int width = rowWidth(row);
    int n = (int)gl.tokens.size();
    const char* parity = (row % 2 == 0) ? "even" : "odd";
    // Columns count from 0, so the width is also the first column outside the row. A wrong width
    // places no cell of the line.
    if (n > width) {
        error(gl.lineNo, "row " + std::to_string(row) + " has " + std::to_string(n) + " cells: column " +
                             std::to_string(width) + " is outside the row (an " + parity + " row holds " +
                             std::to_string(width) + ")");
        return;
    }
    if (n < width) {
        error(gl.lineNo, "row " + std::to_string(row) + " has " + std::to_string(n) + " cells, an " + parity +
                             " row holds " + std::to_string(width) + " (write . for an empty cell)");
        return;
    }
    for (int col = 0; col < n; ++col) {
        std::vector<int> codes;
        if (!tokenToCodes(gl.tokens[col], codes)) {
            error(gl.lineNo, "\"" + gl.tokens[col] + "\" in column " + std::to_string(col) + " of row " +
                                 std::to_string(row) + " is not a cell code");
            // Going on lets one pass report each bad token in the row.
            continue;
        }
        m_board.grid[row][col].vecFlag = codes;
    }
}
}  // namespace

// Scans BOARD_COLS cells in each row whatever its width. That works for parsed boards because
// placeRow leaves the cells beyond a narrow row's width empty.
int LevelBoard::lowestRow() const {
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c)
            if (occupied(r, c)) return r;
    return -1;
}

int LevelBoard::highestRow() const {
    for (int r = BOARD_ROWS - 1; r >= 0; --r)
        for (int c = 0; c < BOARD_COLS; ++c)
            if (occupied(r, c)) return r;
    return -1;
}

int LevelBoard::cellCount() const {
    int n = 0;
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) n += occupied(r, c) ? 1 : 0;
    return n;
}

std::string Diagnostic::text() const { return file + ":" + std::to_string(line) + ": error: " + message; }

// Replaces `codes` and leaves it empty on failure. An empty list with a true result is the "."
// cell, so callers must test the result and not the list.
bool tokenToCodes(const std::string& token, std::vector<int>& codes) {
    codes.clear();
    if (token == ".") return true;
    int colour = token.empty() ? -1 : colourOf(token[0]);
    if (colour >= 0 && token.size() == 1) {
        // A plain bird carries two codes: "D" becomes {1, 9}, while "D*" becomes {1, 8} and "D#"
        // {1, 13}.
        codes = {colour, kShell};
        return true;
    }
    if (colour >= 0 && token.size() == 2 && (token[1] == '*' || token[1] == '#')) {
        codes = {colour, token[1] == '*' ? kCracked : kCobweb};
        return true;
    }
    for (const Special& s : kSpecials) {
        if (token == s.token) {
            codes = {s.code};
            return true;
        }
    }
    if (parseRawCodes(token, codes)) return true;
    codes.clear();
    return false;
}

// Counterpart of tokenToCodes: prefers the short token and falls back to the raw form, so {3, 9}
// prints as "C" and {3, 10} as "(3,10)".
std::string codesToToken(const std::vector<int>& codes) {
    if (codes.empty()) return ".";
    // The range test also keeps the index within the six letters.
    if (codes.size() == 2 && codes[0] >= 0 && codes[0] <= 5) {
        std::string letter(1, kColourLetters[codes[0]]);
        if (codes[1] == kShell) return letter;
        if (codes[1] == kCracked) return letter + "*";
        if (codes[1] == kCobweb) return letter + "#";
    }
    // A single colour code is not in this table, so {2} prints as "(2)" and is read back as {2},
    // not as the plain bird {2, 9}.
    if (codes.size() == 1)
        for (const Special& s : kSpecials)
            if (s.code == codes[0]) return s.token;
    std::string raw = "(";
    for (size_t i = 0; i < codes.size(); ++i) raw += (i ? "," : "") + std::to_string(codes[i]);
    return raw + ")";
}

bool parseLevelSource(const std::string& text, const std::string& fileName, LevelBoard& board,
                      std::vector<Diagnostic>& errors) {
    board = LevelBoard();
    size_t before = errors.size();
    // A separate list keeps errors the caller already holds from looking like failures of this
    // source, which would make placeGrid skip its top-row checks.
    std::vector<Diagnostic> own;
    Parser(fileName, board, own).run(text);
    errors.insert(errors.end(), own.begin(), own.end());
    return errors.size() == before;
}

std::string formatLevelSource(const LevelBoard& board) {
    std::string out = "story " + board.story + "\nlevel " + std::to_string(board.level) + "\n";
    if (!board.title.empty()) out += "title " + board.title + "\n";
    int low = board.lowestRow();
    int top = board.highestRow();
    // An empty board is written without rows, and parseLevelSource rejects that text.
    if (low < 0) return out + "board\n";
    if (low > 0) out += "bottom " + std::to_string(low) + "\n";
    out += "board\n";
    // Four characters a cell and a two-space indent on odd rows draw the honeycomb.
    for (int r = top; r >= low; --r) {
        std::string line = (r % 2 == 1) ? "  " : "";
        // Empty rows between the lowest and highest are written as dots, because the parser
        // derives row numbers from the count of lines.
        for (int c = 0; c < rowWidth(r); ++c) {
            std::string tok = codesToToken(board.codes(r, c));
            line += tok;
            // "B" gets three spaces, while "(3,10)" is already longer than four characters and
            // gets one, as the parser needs white space between tokens.
            if (c + 1 < rowWidth(r)) line += std::string(tok.size() < 4 ? 4 - tok.size() : 1, ' ');
        }
        out += line + "\n";
    }
    return out;
}

}  // namespace levelc
