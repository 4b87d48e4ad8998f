// Arbitrary bytes as an HTTP reply (whole and cut at every read; by its length, in chunks or to
// the close), fed to the reader at once and in pieces whose sizes the first byte sets, and as a
// patch service answer, whose values must keep within their limits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Matchmaking/GameSpyPatch.h"
#include "Matchmaking/HttpClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vosk::gamespy;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    HttpReply reply;
    HttpResult whole = HttpResult::Incomplete;
    for (bool complete : {false, true}) {
        whole = parseHttpReply(bytes, complete, reply);
        if (whole == HttpResult::Ok) {
            if (reply.body.size() > size) __builtin_trap();
            const PatchAnswer answer = readPatchAnswer(reply.body);
            if (answer.versionName.size() > 255 || answer.downloadUrl.size() > 100) __builtin_trap();
            if (answer.available == 0 && (answer.mandatory != 0 || answer.fileId != 0 || !answer.versionName.empty()))
                __builtin_trap();
        }
    }
    // The same bytes in pieces give the same reply; a reader that hands its body over keeps none.
    if (size > 0) {
        const size_t piece = 1 + data[0] % 7;
        HttpReplyReader kept, handed(false);
        HttpResult a = HttpResult::Incomplete, b = HttpResult::Incomplete;
        std::string body;
        for (size_t at = 0; at < size; at += piece) {
            const std::string_view part = bytes.substr(at, piece);
            if (a == HttpResult::Incomplete) a = kept.feed(part);
            if (b == HttpResult::Incomplete) b = handed.feed(part);
            body += handed.takeBody();
        }
        if (a == HttpResult::Incomplete) a = kept.finish();
        if (b == HttpResult::Incomplete) b = handed.finish();
        body += handed.takeBody();
        if (a != whole) __builtin_trap();
        if (a == HttpResult::Ok && (kept.reply().body != reply.body || b != HttpResult::Ok || body != reply.body))
            __builtin_trap();
    }
    HttpUrl url;
    parseHttpUrl(std::string(bytes), url);
    urlEncode(bytes);
    return 0;
}
