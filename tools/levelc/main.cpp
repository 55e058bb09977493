// levelc: compiles a readable level source into the game's base64 level asset.
//   levelc SOURCE OUTPUT        compile one level
//   levelc --xml SOURCE         print the plain XML (for a designer's eyes)
//   levelc --check SOURCE...    parse and run the design checks, write nothing
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "LevelCheck.h"
#include "LevelXml.h"

using namespace levelc;

namespace {
int report(const std::vector<Diagnostic>& errors) {
    for (const Diagnostic& d : errors) std::fprintf(stderr, "%s\n", d.text().c_str());
    return errors.empty() ? 0 : 1;
}

int checkSources(int argc, char** argv) {
    int bad = 0;
    for (int i = 2; i < argc; ++i) {
        std::string text;
        std::vector<Diagnostic> errors;
        LevelBoard board;
        if (!readWholeFile(argv[i], text)) errors.push_back({argv[i], 0, "cannot read the level source"});
        if (errors.empty() && parseLevelSource(text, argv[i], board, errors)) {
            for (const std::string& p : checkSensible(board)) errors.push_back({argv[i], 0, p});
        }
        bad += report(errors);
    }
    return bad ? 1 : 0;
}

int printXml(const char* path) {
    std::string text;
    std::vector<Diagnostic> errors;
    LevelBoard board;
    if (!readWholeFile(path, text)) errors.push_back({path, 0, "cannot read the level source"});
    if (errors.empty() && parseLevelSource(text, path, board, errors)) std::fputs(writeLevelXml(board).c_str(), stdout);
    return report(errors);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--check") == 0) return checkSources(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--xml") == 0) return printXml(argv[2]);
    if (argc != 3 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: levelc SOURCE OUTPUT | levelc --xml SOURCE | levelc --check SOURCE...\n");
        return 2;
    }
    std::vector<Diagnostic> errors;
    compileLevelFile(argv[1], argv[2], errors);
    return report(errors);
}
