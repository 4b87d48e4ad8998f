#include "Engine/Tool/ToolModule.h"

#include "Engine/Tool/ExcelLexicon.h"

namespace vosk::zarn::tool {

void ToolModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_ExcelLexicon, "vosk.zarn.tool.Lexicon.Excel", &ExcelLexicon::create});
}

}  // namespace vosk::zarn::tool
