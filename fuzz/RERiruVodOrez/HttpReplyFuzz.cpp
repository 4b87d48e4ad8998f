// Arbitrary bytes as an HTTP reply (whole and cut at every read) and as a patch service answer.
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
            vosk::qv::PatchAnswer answer;
            vosk::qv::parsePatchAnswer(reply.body, answer);
        }
    }
    vosk::qv::HttpUrl url;
    vosk::qv::parseHttpUrl(std::string(bytes), url);
    vosk::qv::urlEncode(bytes);
    return 0;
}
