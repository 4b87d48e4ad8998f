/*
 * Asks a patch service over HTTP whether a newer version exists, and tells a usage service that
 * this version runs. Both build a URL from a configured base address and hand it to
 * ghttpStartRequest; a base that is empty or no URL ends the call before that. The check's reply
 * comes back through patchAnswered, which turns success and failure alike into a call of the
 * caller's callback. The addresses and the time-out live in one shared object, so a setter affects
 * the requests started after it.
 */
#include "Matchmaking/GameSpyPatch.h"

#include <cstdlib>
#include <string>

#include "Engine/Core/Debug.h"
#include "Matchmaking/GameSpyHttp.h"
#include "Matchmaking/HttpClient.h"

namespace vosk::gamespy {

namespace {

// The environment is read once, in the constructor; after that only the setters change the values.
struct Services {
    Services() {
        if (const char* url = std::getenv("KORRIN_PATCH_URL")) patchUrl = url;
        if (const char* url = std::getenv("KORRIN_USAGE_URL")) usageUrl = url;
        if (const char* t = std::getenv("KORRIN_PATCH_TIMEOUT")) {
            char* end = nullptr;
            const double value = std::strtod(t, &end);
            // Text that is no number, or a value outside 0 to 3600 (both ends excluded), leaves
            // the default of 10. Trailing text is accepted: "15s" gives 15.
            if (end != t && value > 0 && value < 3600) timeout = value;
        }
    }
    std::string patchUrl;
    std::string usageUrl;
    double timeout = 10.0;
};

Services& services() {
    static Services s;
    return s;
}

// The service's address with the path, or empty (with a warning for a setting that is no URL).
std::string serviceUrl(const std::string& base, const std::string& path, const char* what) {
    // An unset service is a normal state, so it gives no warning.
    if (base.empty()) return std::string();
    HttpUrl service;
    if (!parseHttpUrl(base, service)) {
        zarn::streamWarning() << what << ": " << ghttpResultText(GHTTPParseURLFailed);
        return std::string();
    }
    // Only host and port of the setting are used; a path in it is dropped in favour of `path`.
    return "http://" + service.host + ":" + std::to_string(service.port) + path;
}

// Carries the caller's callback and parameter through the single void* of a request. It lives on
// the heap because a request that does not block outlives ptCheckForPatch.
struct PatchRequest {
    PatchCallback callback;
    void* param;
};

GHTTPBool patchAnswered(GHTTPRequest request, GHTTPResult result, char* buffer, int length, void* param) {
    // Freed before the callback, which may end the process.
    const PatchRequest patch = *static_cast<PatchRequest*>(param);
    delete static_cast<PatchRequest*>(param);
    // Stays at its defaults on each failure path, so the callback then reports nothing newer.
    PatchAnswer answer;
    int status = 0;
    if (result == GHTTPSuccess)
        answer = readPatchAnswer(std::string(buffer != nullptr ? buffer : "", static_cast<size_t>(length)));
    else if ((result == GHTTPRequestRejected || result == GHTTPUnauthorized || result == GHTTPForbidden ||
              result == GHTTPFileNotFound || result == GHTTPServerError) &&
             ghttpGetResponseStatus(request, &status) == GHTTPTrue)
        zarn::streamWarning() << "Patch service: status " << status;
    else
        zarn::streamWarning() << "Patch service: " << ghttpResultText(result);
    // The two strings belong to the local answer: a callback that needs them later must copy them.
    patch.callback(answer.available, answer.mandatory, answer.versionName.c_str(), answer.fileId,
                   answer.downloadUrl.c_str(), patch.param);
    return GHTTPTrue;
}

}  // namespace

void setPatchServiceUrl(const std::string& url) { services().patchUrl = url; }
const std::string& getPatchServiceUrl() { return services().patchUrl; }
void setPatchServiceTimeout(double seconds) {
    // Zero, a negative number or NaN fails the comparison and keeps the previous time-out.
    if (seconds > 0) services().timeout = seconds;
}
double getPatchServiceTimeout() { return services().timeout; }
void setUsageServiceUrl(const std::string& url) { services().usageUrl = url; }
const std::string& getUsageServiceUrl() { return services().usageUrl; }

std::string patchRequestPath(int productId, const std::string& versionText, int distributionId) {
    // A request line cannot carry the version text's blank as it is: it is percent-encoded.
    return "/motd/vercheck.asp?productid=" + std::to_string(productId) + "&versionuniqueid=" + urlEncode(versionText) +
           "&distid=" + std::to_string(distributionId);
}

PTBool ptCheckForPatch(int productId, const char* versionUniqueId, int distributionId, PatchCallback callback,
                       int blocking, void* param) {
    if (versionUniqueId == nullptr || *versionUniqueId == '\0' || callback == nullptr) return PTFalse;
    const std::string url =
        serviceUrl(getPatchServiceUrl(), patchRequestPath(productId, versionUniqueId, distributionId), "Patch service");
    // The result when no request starts: true for a blocking call, false otherwise. The callback
    // does not run in either case.
    const PTBool notStarted = blocking != 0 ? PTTrue : PTFalse;
    if (url.empty()) return notStarted;
    GHTTPRequestSpec order;
    order.url = url.c_str();
    order.blocking = blocking != 0;
    order.completed = &patchAnswered;
    // Owned by the request once it starts, and deleted in patchAnswered.
    order.param = new PatchRequest{callback, param};
    order.timeoutSeconds = getPatchServiceTimeout();
    if (ghttpStartRequest(order) < 0) {
        // A negative result means no request took the parameter, so it is freed here.
        delete static_cast<PatchRequest*>(order.param);
        return notStarted;
    }
    return PTTrue;
}

PTBool ptTrackUsage(int userId, int productId, const char* versionUniqueId, int distributionId, int blocking) {
    if (versionUniqueId == nullptr || *versionUniqueId == '\0') return PTFalse;
    const std::string url =
        serviceUrl(getUsageServiceUrl(),
                   "/usage?userid=" + std::to_string(userId) + "&productid=" + std::to_string(productId) +
                       "&versionuniqueid=" + urlEncode(versionUniqueId) + "&distid=" + std::to_string(distributionId),
                   "Usage service");
    if (url.empty()) return PTFalse;
    GHTTPRequestSpec order;
    order.url = url.c_str();
    order.head = false;
    order.sink = GHTTPRequestSpec::Stream;  // the reply is not kept
    order.blocking = blocking != 0;
    order.timeoutSeconds = getPatchServiceTimeout();
    return ghttpStartRequest(order) >= 0 ? PTTrue : PTFalse;
}

PTBool ptCheckForPatchAndTrackUsage(int userId, int productId, const char* versionUniqueId, int distributionId,
                                    PatchCallback callback, int blocking, void* param) {
    // Checked before the usage is sent: ptTrackUsage knows nothing of the callback and would
    // report even when the check is then refused.
    if (versionUniqueId == nullptr || *versionUniqueId == '\0' || callback == nullptr) return PTFalse;
    // The result is ignored, so an unset or failing usage service does not stop the patch check.
    ptTrackUsage(userId, productId, versionUniqueId, distributionId, blocking);
    return ptCheckForPatch(productId, versionUniqueId, distributionId, callback, blocking, param);
}

}  // namespace vosk::gamespy
