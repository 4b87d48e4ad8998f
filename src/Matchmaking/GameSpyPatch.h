#pragma once
// The patch check and usage tracking that the wrappers of HttpPatchWrappers.h forward to, over the
// server's own HTTP layer (GameSpyHttp.h).
//
// The patch service is a setting, "http://host[:port]" (empty by default: nothing is sent, so the
// server never needs a network to start). The check is
//   GET /motd/vercheck.asp?productid=<id>&versionuniqueid=<version text>&distid=<id> HTTP/1.1
// with the version text percent-encoded (a request line cannot carry its blank), and a 2xx reply
// carries backslash-separated keys and values: "\newver\" (not 0: a newer version exists),
// "\lockout\" (not 0: it is required), "\fpfileid\", "\newvername\" and "\dlurl\".
#include <string>

namespace vosk::gamespy {

enum PTBool { PTFalse = 0, PTTrue = 1 };

// available, mandatory, version name, file id, download address, user parameter.
using PatchCallback = void (*)(int, int, const char*, int, const char*, void*);

struct PatchAnswer {
    int available = 0;
    int mandatory = 0;
    std::string versionName;
    int fileId = 0;
    std::string downloadUrl;
};

// The services. The patch service starts from the environment variable KORRIN_PATCH_URL, its
// time-out (seconds) from KORRIN_PATCH_TIMEOUT (10 when unset or not a positive number), the usage
// service from KORRIN_USAGE_URL.
void setPatchServiceUrl(const std::string& url);
const std::string& getPatchServiceUrl();
void setPatchServiceTimeout(double seconds);
double getPatchServiceTimeout();
void setUsageServiceUrl(const std::string& url);
const std::string& getUsageServiceUrl();

// The path and query of the check for the game's identity.
std::string patchRequestPath(int productId, const std::string& versionText, int distributionId);

// Reads the body of a service reply: each key at its first place, its value up to the next
// backslash (the name cut to 255 characters, the address to 100). Without "\newver\", or with
// it 0, nothing newer exists: every value 0 or empty, the other keys unread.
PatchAnswer readPatchAnswer(const std::string& body);

// Asks the patch service; the callback runs once for every request started, with the answer or,
// when the request fails (no answer in time, an error status, a reply cut short), with nothing
// newer. False, sending nothing, without a version text or a callback. Not blocking: whether the
// request started (it advances in ghttpThink). Blocking: true, after the request ended; without a
// service named nothing is sent and the callback does not run.
PTBool ptCheckForPatch(int productId, const char* versionUniqueId, int distributionId, PatchCallback callback,
                       int blocking, void* param);
// Tells the usage service that this version runs; its reply is not read. False, sending nothing,
// without a version text or while no usage service is set; otherwise whether the request started.
PTBool ptTrackUsage(int userId, int productId, const char* versionUniqueId, int distributionId, int blocking);
// Both: the usage when a usage service is set, then the patch check, whose result it answers.
PTBool ptCheckForPatchAndTrackUsage(int userId, int productId, const char* versionUniqueId, int distributionId,
                                    PatchCallback callback, int blocking, void* param);

}  // namespace vosk::gamespy
