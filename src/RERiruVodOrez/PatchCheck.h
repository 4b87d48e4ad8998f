#pragma once
// The patch check: asks an HTTP patch service whether a newer version of the program exists.
//
// The service is reached at a URL that is a setting (empty by default: no check is made, so the
// server never needs a network to start). The request is
//   GET <url>?product=<id>&version=<version text>&distribution=<id>
// and a 200 reply carries "name=value" lines; "available" is required, the others are optional:
//   available=1  mandatory=0  version=<name>  file=<id>  url=<download URL>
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

// Reads the body of a service reply; false when "available" is missing or a line is malformed.
bool parsePatchAnswer(const std::string& body, PatchAnswer& out);

// Asks the service and calls the callback with its answer. Returns 0 when the check cannot be
// made (no URL, no answer in time, a malformed answer); the callback is then not called.
// Every check blocks until it has its answer; `blocking` is accepted for the callers' sake.
int checkForPatch(int productId, const std::string& versionText, int distributionId, PatchCallback callback,
                  int blocking, void* context);

// The setup's two callbacks: the first ends the process with status 0, the second does nothing.
void patchCallback(int available, int mandatory, const char* versionName, int fileId, const char* downloadUrl,
                   void* context);
void patchCallbackAvailable(int available, int mandatory, const char* versionName, int fileId,
                            const char* downloadUrl, void* context);

}  // namespace vosk::qv
