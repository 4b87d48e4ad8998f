// Opens arbitrary bytes as a ZIP archive and reads every entry, whole and streamed.
#include <cstdint>
#include <sstream>
#include <vector>

#include "Engine/IoFile/ZipArchive.h"
#include "FileFuzzSupport.h"

using namespace korrin_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpFileModule();
    static_cast<std::ostringstream&>(channelStream()).str(std::string());
    auto* fs = new MemoryFileSystem(data, size);
    auto* handler = new ZipArchiveHandler();
    auto* archive = static_cast<ZipArchive*>(handler->open("fuzz.zip", fs, false));
    if (archive != nullptr) {
        std::vector<uint8_t> buffer(4096);
        for (const ZipArchive::Entry& entry : archive->getEntries()) {
            // Looks the entry up by its name, which comes from the input, so null is an accepted
            // outcome. The streamed read below takes the entry itself and runs either way.
            IStream* s = archive->open(entry.name, Open, Read, 0);
            if (s != nullptr) s->release();
            auto* streamed = new ZipReadStream(archive, entry);
            // Stops at the first read that returns 0 or less, and after 64 reads at the latest: 64
            // * 1021 = 65344 bytes requested per entry, however much it would unpack to.
            for (int i = 0; i < 64 && streamed->read(buffer.data(), 1021) > 0; ++i) {
            }
            streamed->release();
        }
        archive->release();
    }
    handler->release();
    fs->release();
    Debug::flushPending();
    return 0;
}
