// Arbitrary bytes as a lexicon file: loading and looking up must never read out of bounds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Tool/ExcelLexicon.h"

namespace {

std::string filePath() {
    static const std::string path = "/tmp/korrin-lexicon-fuzz-" + std::to_string(getpid()) + ".lex";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    vosk::zarn::setChannelStream(&sink);
    sink.str("");

    FILE* file = std::fopen(filePath().c_str(), "wb");
    if (file == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);

    auto* lexicon = new vosk::zarn::tool::ExcelLexicon();
    // The first byte picks the language, so that column choices other than the first are reached.
    static const char* const languages[] = {"English", "German", "Key", ""};
    const char* language = languages[size > 0 ? data[0] % 4 : 0];
    if (lexicon->load(filePath(), language)) {
        std::u16string wide;
        std::string text;
        for (const char* key : {"Title", "title", "a", ""}) {
            lexicon->getString(key, wide);
            lexicon->getString(key, text);
        }
        lexicon->getUnicodes(wide);
    }
    lexicon->release();
    vosk::zarn::Debug::flushPending();
    return 0;
}
