// Opens arbitrary bytes as a ZPK archive and reads every entry, whole and in pieces.
#include <cstdint>
#include <sstream>
#include <vector>

#include "Engine/IoFile/FlatArchive.h"
#include "FileFuzzSupport.h"

using namespace korrin_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpFileModule();
    auto* fs = new MemoryFileSystem(data, size);
    auto* handler = new FlatArchiveHandler();
    IArchive* archive = handler->open("fuzz.zpk", fs, false);
    if (archive != nullptr) {
        std::list<FileInfo> list;
        archive->findFiles("", true, list);
        std::vector<uint8_t> buffer(70000);
        for (const FileInfo& info : list) {
            // Names from the listing go back in as lookup keys, first for a stream and then for
            // readFile, so both paths see the same entry name.
            IStream* s = archive->open(info.name, Open, Read, 0);
            if (s != nullptr) {
                // Each piece overwrites the start of the buffer; 7919 fits well within its 70000
                // bytes.
                while (s->read(buffer.data(), 7919) > 0) {
                }
                s->release();
            }
            uint32_t got = 0;
            // Runs even when open returned null. The capacity passed is the full 70000 bytes, and
            // both the result and got are ignored.
            archive->readFile(info.name, buffer.data(), static_cast<uint32_t>(buffer.size()), got);
        }
        archive->release();
    }
    handler->release();
    fs->release();
    Debug::flushPending();
    return 0;
}
