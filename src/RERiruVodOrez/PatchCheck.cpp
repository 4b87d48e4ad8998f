#include "RERiruVodOrez/PatchCheck.h"

#include <cstdio>
#include <cstdlib>

#include "Engine/Core/Debug.h"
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
            if (end != t && value > 0 && value < 3600) timeout = value;
        }
    }
    std::string url;
    double timeout = 10.0;
};

PatchService& service() {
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

int checkForPatch(int productId, const std::string& versionText, int distributionId, PatchCallback callback,
                  int /*blocking*/, void* context) {
    const std::string& base = getPatchServiceUrl();
    if (base.empty() || callback == nullptr) return 0;
    std::string url = base + (base.find('?') == std::string::npos ? "?" : "&") + "product=" +
                      std::to_string(productId) + "&version=" + urlEncode(versionText) +
                      "&distribution=" + std::to_string(distributionId);
    HttpReply reply;
    HttpResult result = httpGet(url, getPatchServiceTimeout(), reply);
    if (result != HttpResult::Ok) {
        zarn::streamWarning() << "Patch service: " << httpResultText(result);
        return 0;
    }
    PatchAnswer answer;
    if (reply.status != 200 || !parsePatchAnswer(reply.body, answer)) {
        zarn::streamWarning() << "Patch service: unexpected answer (status " << reply.status << ")";
        return 0;
    }
    callback(answer.available, answer.mandatory, answer.versionName.c_str(), answer.fileId,
             answer.downloadUrl.c_str(), context);
    return 1;
}

void patchCallback(int, int, const char*, int, const char*, void*) {
    zarn::channelStream().flush();
    std::fflush(stdout);
    std::exit(0);
}

void patchCallbackAvailable(int, int, const char*, int, const char*, void*) {}

void Setup::checkForPatch() {
    if (qv::checkForPatch(QVGameProductID, qvVersion, QVGameDistributionID, &patchCallback, 1, nullptr) == 0)
        zarn::streamWarning() << "Error while checking for new patch!";
}

void Setup::checkForAvailablePatch() {
    if (qv::checkForPatch(QVGameProductID, qvVersion, QVGameDistributionID, &patchCallbackAvailable, 1, nullptr) ==
        0)
        zarn::streamWarning() << "Error while checking for new patch!";
}

}  // namespace vosk::qv
