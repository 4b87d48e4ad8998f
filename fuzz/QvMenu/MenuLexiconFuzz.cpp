// Arbitrary bytes as a lexicon file of the menu's reader: loaded from a temporary file (its "found
// key" lines sent nowhere), then keys taken from the input are looked up and the units gathered.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "QvMenu/ExcelLexicon.h"

namespace {

// The file the inputs are written to, made once.
const std::string& inputFile() {
    static const std::string path = [] {
        char pattern[] = "/tmp/korrin-menu-lexicon-fuzz-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0) close(fd);
        return std::string(pattern);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        // The keys' lines go nowhere; the fuzzer reports on standard error.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDOUT_FILENO), close(null);
        return true;
    }();
    (void)quiet;
    FILE* file = std::fopen(inputFile().c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    static const char* const languages[] = {"English", "German", "Key", ""};
    vosk::mosk::ExcelLexicon lexicon;
    if (lexicon.load(inputFile(), languages[size > 0 ? data[0] % 4 : 0])) {
        std::u16string wide;
        std::string text;
        // Keys from the input: the bytes of the file cut into pieces, as the keys may be among them.
        for (size_t at = 0; at < size && at < 256; at += 7) {
            const std::string key(reinterpret_cast<const char*>(data) + at,
                                  std::min<size_t>(size - at, 1 + data[at] % 24));
            lexicon.getString(key.c_str(), wide);
            lexicon.getString(key.c_str(), text);
        }
        for (const char* key : {"Title", "title", "a", ""}) lexicon.getString(key, wide);
        lexicon.getUnicodes(wide);
    }
    return 0;
}
