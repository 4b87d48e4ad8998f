// Arbitrary bytes as an HTTP reply (whole and cut at every read; by its length, in chunks or to
// the close) and as a patch service answer, whose values must keep within their limits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "RERiruVodOrez/HttpClient.h"
#include "RERiruVodOrez/PatchCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    vosk::qv::HttpReply reply;
    for (bool complete : {false, true}) {
        if (vosk::qv::parseHttpReply(bytes, complete, reply) == vosk::qv::HttpResult::Ok) {
            if (reply.body.size() > size) __builtin_trap();
            const vosk::qv::PatchAnswer answer = vosk::qv::readPatchAnswer(reply.body);
            if (answer.versionName.size() > 255 || answer.downloadUrl.size() > 100) __builtin_trap();
            if (answer.available == 0 && (answer.mandatory != 0 || answer.fileId != 0 || !answer.versionName.empty()))
                __builtin_trap();
        }
    }
    vosk::qv::HttpUrl url;
    vosk::qv::parseHttpUrl(std::string(bytes), url);
    vosk::qv::urlEncode(bytes);
    return 0;
}
