/*
 * Asks a configured HTTP service for a newer version and hands the answer to a callback. The
 * address and time-out live in one shared settings object, filled from the environment on first
 * use and changeable through the setters. The two Setup methods run the same check and differ in
 * the callback, which decides whether the process goes on afterwards.
 */
#include "RERiruVodOrez/PatchCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Engine/Core/Debug.h"
#include "RERiruVodOrez/Game.h"
#include "RERiruVodOrez/HttpClient.h"
#include "RERiruVodOrez/Setup.h"

namespace vosk::qv {

namespace {

struct PatchService {
    PatchService() {
        if (const char* url = std::getenv("KORRIN_PATCH_URL")) this->url = url;
        if (const char* t = std::getenv("KORRIN_PATCH_TIMEOUT")) {
            char* end = nullptr;
            double value = std::strtod(t, &end);
            // end == t means that no number was read. A NaN fails both comparisons, so the default
            // of 10 seconds stays.
            if (end != t && value > 0 && value < 3600) timeout = value;
        }
    }
    std::string url;
    double timeout = 10.0;
};

PatchService& service() {
    // Constructed on the first call, so the environment is read once; a setter's value comes after
    // that and wins.
    static PatchService s;
    return s;
}

}  // namespace

void setPatchServiceUrl(const std::string& url) { service().url = url; }
const std::string& getPatchServiceUrl() { return service().url; }
void setPatchServiceTimeout(double seconds) {
    if (seconds > 0) service().timeout = seconds;
}
double getPatchServiceTimeout() { return service().timeout; }

std::string patchRequestPath(int productId, const std::string& versionText, int distributionId) {
    // A request line cannot carry the version text's blank as it is: it is percent-encoded.
    return "/motd/vercheck.asp?productid=" + std::to_string(productId) + "&versionuniqueid=" + urlEncode(versionText) +
           "&distid=" + std::to_string(distributionId);
}

int checkForPatch(int productId, const std::string& versionText, int distributionId, PatchCallback callback,
                  int blocking, void* context) {
    if (versionText.empty() || callback == nullptr) return 0;
    // This local hides the function service(), so the settings are reached through their getters
    // here.
    HttpUrl service;
    const std::string& base = getPatchServiceUrl();
    if (base.empty() || !parseHttpUrl(base, service)) {
        if (!base.empty()) zarn::streamWarning() << "Patch service: " << httpResultText(HttpResult::BadUrl);
        // The callback has not run on this path. A blocking caller still gets 1, so a server
        // without a service does not report an error.
        return blocking != 0 ? 1 : 0;
    }
    // Rebuilt from host and port alone; a path in the setting is not carried over.
    const std::string url = "http://" + service.host + ":" + std::to_string(service.port) +
                            patchRequestPath(productId, versionText, distributionId);
    HttpReply reply;
    const HttpResult result = httpGet(url, getPatchServiceTimeout(), reply);
    // Stays at its defaults when the request fails, which tells the callback that nothing newer
    // exists.
    PatchAnswer answer;
    if (result != HttpResult::Ok)
        zarn::streamWarning() << "Patch service: " << httpResultText(result);
    else if (reply.status != 200)
        zarn::streamWarning() << "Patch service: status " << reply.status;
    else
        answer = readPatchAnswer(reply.body);
    // The text pointers belong to the local answer, so a callback that needs them later has to
    // copy them.
    callback(answer.available, answer.mandatory, answer.versionName.c_str(), answer.fileId,
             answer.downloadUrl.c_str(), context);
    return 1;
}

// Never returns to checkForPatch; both outputs are flushed before the exit.
void patchCallback(int, int, const char*, int, const char*, void*) {
    zarn::channelStream().flush();
    std::fflush(stdout);
    std::exit(0);
}

void patchCallbackAvailable(int, int, const char*, int, const char*, void*) {}

namespace {

// A blocking check for the game's full version; a refused one is warned of.
void checkBlocking(PatchCallback callback) {
    if (checkForPatch(QVGameProductID, Game::getFullVersion(), QVGameDistributionID, callback, 1, nullptr) == 0)
        zarn::streamWarning() << "Error while checking for new patch!";
}

}  // namespace

// Returns only if no usable service address is set or the check is refused, since otherwise the
// callback ends the process.
void Setup::checkForPatch() { checkBlocking(&patchCallback); }

void Setup::checkForAvailablePatch() { checkBlocking(&patchCallbackAvailable); }

}  // namespace vosk::qv
