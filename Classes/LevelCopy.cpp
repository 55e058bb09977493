// Decoding a shipped level into the writable directory, and re-decoding it after
// an update changed the shipped file. Both files are replaced atomically.
#include "LevelCopy.h"
#include <memory>
#include "Base64.h"
#include "BubbleTypes.h"
#include "LevelCopyRecord.h"
#include "LevelFile.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

using engine::FileUtils;

const char* const kLevelCopyRecordSuffix = ".source";

namespace {
bool readIfPresent(const std::string& path, std::string& out) {
    out.clear();
    FileUtils* fu = FileUtils::getInstance();
    return fu->isFileExist(path) && fu->getFileData(path, out);
}

// A decoded level the reader rejects (no root, a ceiling outside the grid) must
// never replace a copy that plays.
bool readsAsLevel(const std::string& xml) {
    struct Scratch { BubbleGrid grid; };
    std::unique_ptr<Scratch> scratch(new Scratch);
    int minRow = -1, maxRow = -1;
    return readLevelText(xml, scratch->grid, minRow, maxRow, nullptr, nullptr);
}
}  // namespace

void refreshLevelCopy(const std::string& assetPath, const std::string& copyPath) {
    FileUtils* fu = FileUtils::getInstance();
    bool haveCopy = fu->isFileExist(copyPath);
    std::string recordPath = copyPath + kLevelCopyRecordSuffix;
    std::string shipped;
    if (!readIfPresent(assetPath, shipped) || shipped.empty()) {
        if (haveCopy) engine::log("level %s: no shipped file, keeping the decoded copy", assetPath.c_str());
        return;
    }
    std::string record;
    if (haveCopy && readIfPresent(recordPath, record) && levelCopyRecordMatches(record, shipped)) return;

    std::string xml = base64Decode(reinterpret_cast<const unsigned char*>(shipped.data()),
                                   static_cast<int>(shipped.size()));
    if (haveCopy && !readsAsLevel(xml)) {
        engine::log("level %s: the shipped file does not decode to a level, keeping the decoded copy",
                    assetPath.c_str());
        return;
    }
    if (haveCopy) engine::log("level %s changed since it was decoded: decoding it again", assetPath.c_str());
    // The copy goes first: a stop between the two writes leaves an old record,
    // and the next load simply decodes again.
    if (!fu->writeFileAtomically(copyPath, xml)) return;
    fu->writeFileAtomically(recordPath, formatLevelCopyRecord(shipped));
}
