#pragma once
// The patch check: asks an HTTP patch service whether a newer version of the program exists.
//
// The service is a setting, "http://host[:port]" (empty by default: nothing is sent, so the
// server never needs a network to start). The request is
//   GET /motd/vercheck.asp?productid=<id>&versionuniqueid=<version text>&distid=<id> HTTP/1.1
// with the version text percent-encoded, and a 200 reply carries backslash-separated keys and
// values: "\newver\" (not 0: a newer version exists), "\lockout\" (not 0: it is required),
// "\fpfileid\", "\newvername\" and "\dlurl\".
#include <string>

namespace vosk::qv {

inline constexpr int QVGameProductID = 10075;
inline constexpr int QVGameDistributionID = 690;

// available, mandatory, version name, file id, download URL, context.
using PatchCallback = void (*)(int, int, const char*, int, const char*, void*);

struct PatchAnswer {
    int available = 0;
    int mandatory = 0;
    std::string versionName;
    int fileId = 0;
    std::string downloadUrl;
};

// The service settings. The URL starts from the environment variable KORRIN_PATCH_URL and the
// time-out (seconds) from KORRIN_PATCH_TIMEOUT (10 when unset or not a positive number).
void setPatchServiceUrl(const std::string& url);
const std::string& getPatchServiceUrl();
void setPatchServiceTimeout(double seconds);
double getPatchServiceTimeout();

// The path and query of the request for the game's identity.
std::string patchRequestPath(int productId, const std::string& versionText, int distributionId);

// Reads the body of a service reply: each key at its first place, its value up to the next
// backslash (the name cut to 255 characters, the address to 100). Without "\newver\", or with
// it 0, nothing newer exists: every value 0 or empty, the other keys unread.
PatchAnswer readPatchAnswer(const std::string& body);

// Asks the service and calls the callback once with its answer; a request that fails (no
// answer in time, an error status, a reply cut short) answers that nothing newer exists.
// Returns 0, sending nothing, without a version text or a callback. Blocking: 1 after the
// check, the callback having run when a service is named (without one nothing is sent). The
// check always waits for its answer: not blocking, it answers whether a request was made.
int checkForPatch(int productId, const std::string& versionText, int distributionId, PatchCallback callback,
                  int blocking, void* context);

// The setup's two callbacks: the first ends the process with status 0, the second does nothing.
void patchCallback(int available, int mandatory, const char* versionName, int fileId, const char* downloadUrl,
                   void* context);
void patchCallbackAvailable(int available, int mandatory, const char* versionName, int fileId,
                            const char* downloadUrl, void* context);

}  // namespace vosk::qv
