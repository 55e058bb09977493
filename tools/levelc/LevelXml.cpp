// Level XML writer and the source-to-asset compile step.
#include "LevelXml.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Base64.h"

namespace levelc {

// Produces the shipped asset from a level source. compileLevelFile reads the source and passes it
// to compileLevelText, which parses it and, if that succeeds, encodes the XML from writeLevelXml;
// the result then goes to disk. Each step that fails adds a diagnostic and ends the compile with
// false. The board's title is not written to the XML.
std::string writeLevelXml(const LevelBoard& board) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
    out << "<BubbleLevel story=\"" << board.story << "\" number=\"" << board.level << "\">\n";
    out << "    <MinCol>" << board.lowestRow() << "</MinCol>\n";
    out << "    <MaxCol>" << board.highestRow() << "</MaxCol>\n";
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            const std::vector<int>& codes = board.codes(r, c);
            if (codes.empty()) continue;
            out << "    <SpriteNode><Row>" << r << "</Row><Column>" << c << "</Column><Flags>";
            for (int code : codes) out << "<Flag>" << code << "</Flag>";
            out << "</Flags></SpriteNode>\n";
        }
    }
    out << "</BubbleLevel>\n";
    return out.str();
}

// `asset` is assigned only after a successful parse, so a failure leaves it as it was.
bool compileLevelText(const std::string& text, const std::string& fileName, std::string& asset,
                      std::vector<Diagnostic>& errors) {
    LevelBoard board;
    if (!parseLevelSource(text, fileName, board, errors)) return false;
    asset = base64Encode(writeLevelXml(board));
    return true;
}

// Binary mode keeps line ends as stored. `data` is unchanged if the file cannot be opened.
bool readWholeFile(const std::string& path, std::string& data) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    data = ss.str();
    return true;
}

bool compileLevelFile(const std::string& sourcePath, const std::string& outputPath,
                      std::vector<Diagnostic>& errors) {
    std::string text;
    if (!readWholeFile(sourcePath, text)) {
        errors.push_back({sourcePath, 0, "cannot read the level source"});
        return false;
    }
    std::string asset;
    if (!compileLevelText(text, sourcePath, asset, errors)) return false;
    std::error_code ec;
    std::filesystem::path out(outputPath);
    // The error code is not read here: if the directory is still missing, the side file fails to
    // open and the check on the stream reports it.
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
    // Written to a side file and renamed so an interrupted build never leaves half a level.
    std::string tmp = outputPath + ".part";
    {
        // The enclosing block closes the stream, flushing its buffer, before the rename.
        std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
        file << asset;
        if (!file) {
            errors.push_back({outputPath, 0, "cannot write the level asset"});
            return false;
        }
    }
    // Replaces an existing asset; until this succeeds, the old one stays in place.
    std::filesystem::rename(tmp, outputPath, ec);
    if (ec) {
        errors.push_back({outputPath, 0, "cannot write the level asset: " + ec.message()});
        return false;
    }
    return true;
}

}  // namespace levelc
