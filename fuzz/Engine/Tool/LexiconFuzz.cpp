// Arbitrary bytes as a lexicon file: loading and looking up must never read out of bounds. The
// bytes are handed over as the file's content, to one lexicon that each load empties first.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Tool/ExcelLexicon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    vosk::zarn::setChannelStream(&sink);
    sink.str("");

    const std::vector<uint8_t> file(data, data + size);
    static auto* lexicon = new vosk::zarn::tool::ExcelLexicon();
    // The first byte picks the language, so that column choices other than the first are reached.
    static const char* const languages[] = {"English", "German", "Key", ""};
    const char* language = languages[size > 0 ? data[0] % 4 : 0];
    if (lexicon->loadBytes(file, "Fuzz.lex", language)) {
        std::u16string wide;
        std::string text;
        for (const char* key : {"Title", "title", "a", ""}) {
            lexicon->getString(key, wide);
            lexicon->getString(key, text);
        }
        lexicon->getUnicodes(wide);
    }
    // Nothing the input made outlives it (else every input costs a leak check).
    lexicon->releaseData();
    vosk::zarn::Debug::flushPending();
    return 0;
}
