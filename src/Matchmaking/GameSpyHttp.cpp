#include "Matchmaking/GameSpyHttp.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "Engine/Io/FileReplace.h"
#include "Matchmaking/HttpClient.h"

namespace vosk::gamespy {

struct GHIPost {
    struct Part {
        std::string name;
        std::string value;  // the text, or the file's bytes
        bool file = false;
        std::string reportName;
        std::string contentType;
        std::string diskPath;  // read when a request starts; empty for a file from memory
    };
    std::vector<Part> parts;
    GHTTPPostCallback callback = nullptr;
    void* param = nullptr;
};

namespace {

using Clock = std::chrono::steady_clock;

struct Throttle {
    int bufferSize = 1024;
    int timeDelay = 100;  // ms
};

Throttle& throttleSettings() {
    static Throttle settings;
    return settings;
}

// No double quote and no control character: such a text could break the request's framing.
bool plainText(const char* text) {
    for (const char* c = text; *c != '\0'; ++c)
        if (*c == '"' || static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f) return false;
    return true;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The extra header text as lines ending in CR LF; false when a line is not "Name: value".
bool normaliseHeaders(const char* text, std::string& out) {
    std::string_view rest = text != nullptr ? text : "";
    while (!rest.empty()) {
        const size_t eol = rest.find('\n');
        std::string_view line = rest.substr(0, eol);
        rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        std::string_view name, value;
        if (!splitHeaderLine(line, name, value)) return false;
        out.append(name).append(": ").append(value).append("\r\n");
    }
    return true;
}

class Request {
public:
    Request(int id, const GHTTPRequestSpec& order)
        : mId(id), mUrl(order.url), mSink(order.sink), mUserBuffer(order.buffer), mUserBufferSize(order.bufferSize),
          mThrottle(order.throttle), mProgress(order.progress), mCompleted(order.completed), mParam(order.param),
          mDeadline(Clock::now() + std::chrono::microseconds(
                                       static_cast<long long>(std::clamp(order.timeoutSeconds, 0.0, 86400.0) * 1e6))),
          mReader(order.sink == GHTTPRequestSpec::Memory && order.buffer == nullptr, order.head) {}
    ~Request() {
        if (mFd >= 0) ::close(mFd);
        std::free(mBody);
    }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    // Builds the request's bytes; a negative GHTTPRequestError when it cannot be made.
    int prepare(const GHTTPRequestSpec& order) {
        if (!parseHttpUrl(mUrl, mTarget)) return GHTTPInvalidURL;
        std::string extra;
        if (!normaliseHeaders(order.headers, extra)) return GHTTPInvalidHeaders;
        std::string body, contentType;
        if (order.post != nullptr && !encodePost(*order.post, body, contentType)) return GHTTPInvalidPost;
        if (order.sink == GHTTPRequestSpec::Memory && order.buffer != nullptr && order.bufferSize < 1)
            return GHTTPInvalidBufferSize;
        if (order.sink == GHTTPRequestSpec::File) {
            if (order.filename == nullptr || *order.filename == '\0') return GHTTPInvalidFileName;
            // The body replaces the file whole once it has all come (see FileReplace.h).
            mFile = std::make_unique<vosk::zarn::io::FileReplacement>();
            if (!mFile->begin(order.filename, vosk::zarn::io::FileAccessMode::Keep, false)) return GHTTPInvalidFileName;
        }
        if (order.post != nullptr) {
            mPostCallback = order.post->callback;
            mPostParam = order.post->param;
        }
        const char* method = order.post != nullptr ? "POST" : order.head ? "HEAD" : "GET";
        mOutgoing = std::string(method) + " " + mTarget.path + " HTTP/1.1\r\nHost: " + mTarget.host +
                    (mTarget.port == 80 ? std::string() : ":" + std::to_string(mTarget.port)) +
                    "\r\nUser-Agent: GameSpyHTTP/1.0\r\nConnection: close\r\n" + extra;
        if (order.post != nullptr)
            mOutgoing += "Content-Type: " + contentType + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
        mOutgoing += "\r\n";
        mBodyStart = mOutgoing.size();
        mOutgoing += body;
        return 0;
    }

    // One step as far as the socket allows without waiting; true once the request has ended.
    bool step() {
        switch (mState) {
            case GHTTPSocketInit:
                setState(GHTTPHostLookup);
                if (mCancelled) return true;
                return connect() || expired();
            case GHTTPHostLookup:
            case GHTTPConnecting: {
                pollfd p{mFd, POLLOUT, 0};
                if (::poll(&p, 1, 0) == 0) return expired();
                int error = 0;
                socklen_t len = sizeof error;
                if (getsockopt(mFd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0)
                    return end(GHTTPConnectFailed);
                setState(GHTTPSendingRequest);
                return send() || expired();
            }
            case GHTTPSendingRequest:
            case GHTTPPosting: return send() || expired();
            default: return receive() || expired();
        }
    }

    // The events to wait for on the socket, 0 when there is no socket or a throttled request waits
    // for its next read (the socket may be readable long before).
    short waitEvents() const {
        if (mFd < 0) return 0;
        if (mState == GHTTPConnecting || mState == GHTTPSendingRequest || mState == GHTTPPosting) return POLLOUT;
        return mThrottle && Clock::now() < mNextRead ? 0 : POLLIN;
    }
    int fd() const { return mFd; }

    // Runs the completed callback with the request's end.
    void complete() {
        if (mCompleted == nullptr) return;
        char* buffer = nullptr;
        int length = 0;
        bool ours = false;
        if (mSink == GHTTPRequestSpec::Memory && !mHead) {
            const std::string& body = mReader.reply().body;
            length = static_cast<int>(body.size());
            if (mUserBuffer != nullptr) {
                const size_t kept = std::min<size_t>(body.size(), static_cast<size_t>(mUserBufferSize - 1));
                std::memcpy(mUserBuffer, body.data(), kept);
                mUserBuffer[kept] = '\0';
                buffer = mUserBuffer;
                length = static_cast<int>(kept);
            } else {
                mBody = static_cast<char*>(std::malloc(body.size() + 1));
                if (mBody != nullptr) {
                    std::memcpy(mBody, body.data(), body.size());
                    mBody[body.size()] = '\0';
                }
                buffer = mBody;
                ours = true;
            }
        }
        if (mCompleted(mId, mResult, buffer, length, mParam) == GHTTPFalse && ours) mBody = nullptr;
    }

    GHTTPState state() const { return mState; }
    bool statusKnown() const { return mReader.headRead(); }
    int status() const { return mReader.reply().status; }
    const std::string& headerText() const { return mReader.headerText(); }
    const std::string& url() const { return mUrl; }
    void setThrottle(bool on) { mThrottle = on; }
    bool mBusy = false;
    bool mCancelled = false;
    bool mBlocking = false;
    bool mHead = false;

private:
    bool expired() { return Clock::now() >= mDeadline && end(GHTTPTimedOut); }

    bool end(GHTTPResult result) {
        mResult = result;
        if (mFd >= 0) ::close(mFd);
        mFd = -1;
        if (mFile != nullptr && mResult == GHTTPSuccess && !mFile->commit()) mResult = GHTTPFileWriteFailed;
        mFile.reset();  // a request that failed leaves the old file
        return true;
    }

    void setState(GHTTPState state) {
        if (mState == state) return;
        mState = state;
        progress(nullptr, 0);
    }

    // Nothing is reported once the request was cancelled (by one of its own callbacks).
    void progress(const char* buffer, size_t length) {
        if (mProgress == nullptr || mCancelled) return;
        const long long total = mReader.totalSize();
        mProgress(mId, mState, buffer, static_cast<int>(length), static_cast<int>(mReader.bodyBytes()),
                  total < 0 || total > 0x7fffffff ? -1 : static_cast<int>(total), mParam);
    }

    bool connect() {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const std::string port = std::to_string(mTarget.port);
        if (getaddrinfo(mTarget.host.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr)
            return end(GHTTPHostLookupFailed);
        sockaddr_in address{};
        std::memcpy(&address, found->ai_addr, sizeof address);
        freeaddrinfo(found);
        mFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (mFd < 0) return end(GHTTPSocketFailed);
        if (::connect(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            setState(GHTTPSendingRequest);
            return send();
        }
        if (errno != EINPROGRESS) return end(GHTTPConnectFailed);
        setState(GHTTPConnecting);
        return false;
    }

    bool send() {
        while (mSent < mOutgoing.size()) {
            if (mCancelled) return true;
            const ssize_t n = ::send(mFd, mOutgoing.data() + mSent, mOutgoing.size() - mSent, MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return false;
                return end(GHTTPSocketFailed);
            }
            mSent += static_cast<size_t>(n);
            if (mSent > mBodyStart && mBodyStart < mOutgoing.size()) {
                setState(GHTTPPosting);
                reportPosting();
            }
        }
        setState(GHTTPWaiting);
        return receive();
    }

    void reportPosting() {
        if (mPostCallback == nullptr || mCancelled) return;
        const size_t posted = mSent - mBodyStart;
        const int objects =
            static_cast<int>(std::count_if(mPartEnds.begin(), mPartEnds.end(), [&](size_t e) { return e <= posted; }));
        mPostCallback(mId, static_cast<int>(posted), static_cast<int>(mOutgoing.size() - mBodyStart), objects,
                      static_cast<int>(mPartEnds.size()), mPostParam);
    }

    bool receive() {
        char buffer[4096];
        for (;;) {
            if (mCancelled) return true;
            size_t want = sizeof buffer;
            if (mThrottle) {
                const Throttle& t = throttleSettings();
                const Clock::time_point now = Clock::now();
                if (now < mNextRead) return false;
                mNextRead = now + std::chrono::milliseconds(t.timeDelay);
                want = std::min(want, static_cast<size_t>(t.bufferSize));
            }
            const ssize_t n = ::recv(mFd, buffer, want, 0);
            HttpResult result;
            if (n == 0) {
                result = mReader.finish();
            } else if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return false;
                return end(GHTTPSocketFailed);
            } else {
                if (mState == GHTTPWaiting) setState(GHTTPReceivingHeaders);
                result = mReader.feed(std::string_view(buffer, static_cast<size_t>(n)));
            }
            if (mReader.headRead()) setState(GHTTPReceivingFile);
            if (!deliver()) return true;
            if (result == HttpResult::Ok) return end(resultOfStatus(mReader.reply().status));
            if (result == HttpResult::BadReply) return end(GHTTPBadResponse);
            if (result == HttpResult::TooLarge) return end(GHTTPFileTooLarge);
            if (n == 0)
                return end(mReader.bodyBytes() > 0 || mReader.headRead() ? GHTTPFileIncomplete : GHTTPBadResponse);
            if (mThrottle) return false;
        }
    }

    // Hands the body read since the last call to its sink; false when the request ended there.
    bool deliver() {
        if (mReader.bodyBytes() == mDelivered) return true;
        mDelivered = mReader.bodyBytes();
        if (mSink == GHTTPRequestSpec::Memory) {
            const std::string& body = mReader.reply().body;
            if (mUserBuffer != nullptr && body.size() > static_cast<size_t>(mUserBufferSize - 1)) {
                end(GHTTPBufferOverflow);
                return false;
            }
            progress(body.data(), body.size());
            return true;
        }
        const std::string block = mReader.takeBody();
        if (mFile != nullptr && !mFile->write(block.data(), block.size())) {
            end(GHTTPFileWriteFailed);
            return false;
        }
        progress(block.data(), block.size());
        return true;
    }

    static GHTTPResult resultOfStatus(int status) {
        if (status >= 200 && status < 300) return GHTTPSuccess;
        if (status == 401) return GHTTPUnauthorized;
        if (status == 403) return GHTTPForbidden;
        if (status == 404) return GHTTPFileNotFound;
        if (status >= 500) return GHTTPServerError;
        return GHTTPRequestRejected;
    }

    bool encodePost(const GHIPost& post, std::string& body, std::string& contentType) {
        std::vector<std::string> values;
        bool files = false;
        for (const GHIPost::Part& part : post.parts) {
            values.push_back(part.value);
            if (!part.diskPath.empty() && !readFile(part.diskPath, values.back())) return false;
            files = files || part.file;
        }
        if (!files) {
            contentType = "application/x-www-form-urlencoded";
            for (size_t i = 0; i < post.parts.size(); ++i) {
                if (i > 0) body += '&';
                body += urlEncode(post.parts[i].name) + "=" + urlEncode(values[i]);
                mPartEnds.push_back(body.size());
            }
            return true;
        }
        // A boundary that no value holds.
        static unsigned serial = 0;
        std::string boundary;
        for (bool clash = true; clash;) {
            char text[48];
            std::snprintf(text, sizeof text, "----KorrinFormBoundary%08x%04x", ++serial,
                          static_cast<unsigned>(getpid() & 0xffff));
            boundary = text;
            clash = std::any_of(values.begin(), values.end(),
                                [&](const std::string& v) { return v.find(boundary) != std::string::npos; });
        }
        contentType = "multipart/form-data; boundary=" + boundary;
        for (size_t i = 0; i < post.parts.size(); ++i) {
            const GHIPost::Part& part = post.parts[i];
            body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + part.name + "\"";
            if (part.file) body += "; filename=\"" + part.reportName + "\"\r\nContent-Type: " + part.contentType;
            body += "\r\n\r\n" + values[i] + "\r\n";
            mPartEnds.push_back(body.size());
        }
        body += "--" + boundary + "--\r\n";
        return true;
    }

    int mId;
    std::string mUrl;
    HttpUrl mTarget;
    GHTTPRequestSpec::Sink mSink;
    char* mUserBuffer;
    int mUserBufferSize;
    bool mThrottle;
    GHTTPProgressCallback mProgress;
    GHTTPCompletedCallback mCompleted;
    void* mParam;
    GHTTPPostCallback mPostCallback = nullptr;
    void* mPostParam = nullptr;
    Clock::time_point mDeadline;
    Clock::time_point mNextRead{};
    GHTTPState mState = GHTTPSocketInit;
    GHTTPResult mResult = GHTTPSuccess;
    int mFd = -1;
    std::unique_ptr<vosk::zarn::io::FileReplacement> mFile;
    std::string mOutgoing;
    size_t mBodyStart = 0;
    size_t mSent = 0;
    std::vector<size_t> mPartEnds;  // where each field or file ends in the post's body
    HttpReplyReader mReader;
    size_t mDelivered = 0;
    char* mBody = nullptr;  // the buffer a get's body was handed over in
};

// The running requests by number. Never destroyed: a callback may end the process from inside a
// request's step.
struct Requests {
    std::map<int, std::unique_ptr<Request>> byId;
    int next = 0;
};

Requests& requests() {
    static Requests* all = new Requests;
    return *all;
}

Request* find(GHTTPRequest id) {
    auto it = requests().byId.find(id);
    return it == requests().byId.end() || it->second->mCancelled ? nullptr : it->second.get();
}

// Advances the request as far as it can go now; when it has ended, its completed callback runs and
// it is gone.
void advance(GHTTPRequest id) {
    Request* request = find(id);
    if (request == nullptr || request->mBusy) return;
    request->mBusy = true;
    const bool ended = request->step();
    if (ended && !request->mCancelled) request->complete();
    request->mBusy = false;
    if (ended || request->mCancelled) requests().byId.erase(id);
}

}  // namespace

const char* ghttpResultText(GHTTPResult result) {
    switch (result) {
        case GHTTPSuccess: return "ok";
        case GHTTPParseURLFailed: return "bad URL";
        case GHTTPHostLookupFailed: return "host not found";
        case GHTTPSocketFailed: return "connection lost";
        case GHTTPConnectFailed: return "connection failed";
        case GHTTPBadResponse: return "malformed reply";
        case GHTTPRequestRejected: return "request rejected";
        case GHTTPUnauthorized: return "unauthorized";
        case GHTTPForbidden: return "forbidden";
        case GHTTPFileNotFound: return "not found";
        case GHTTPServerError: return "server error";
        case GHTTPFileWriteFailed: return "file write failed";
        case GHTTPFileIncomplete: return "reply cut short";
        case GHTTPFileTooLarge: return "reply too large";
        case GHTTPBufferOverflow: return "buffer too small";
        case GHTTPTimedOut: return "timed out";
    }
    return "?";
}

GHTTPRequest ghttpStartRequest(const GHTTPRequestSpec& order) {
    if (order.url == nullptr) return GHTTPInvalidURL;
    Requests& all = requests();
    const int id = all.next;
    auto request = std::make_unique<Request>(id, order);
    if (const int error = request->prepare(order); error < 0) return error;
    request->mBlocking = order.blocking;
    request->mHead = order.head;
    all.next = all.next == 0x7fffffff ? 0 : all.next + 1;
    all.byId[id] = std::move(request);
    if (!order.blocking) return id;
    for (;;) {
        advance(id);
        const Request* r = find(id);
        if (r == nullptr) break;
        // Until the socket is ready, at most 10 ms.
        pollfd p{r->fd(), r->waitEvents(), 0};
        ::poll(&p, p.events != 0 ? 1 : 0, 10);
    }
    return id;
}

namespace {

GHTTPRequestSpec order(const char* url, const char* headers, GHIPost* post, GHTTPBool throttle, GHTTPBool blocking,
                       GHTTPProgressCallback progress, GHTTPCompletedCallback completed, void* param) {
    GHTTPRequestSpec s;
    s.url = url;
    s.headers = headers;
    s.post = post;
    s.throttle = throttle != GHTTPFalse;
    s.blocking = blocking != GHTTPFalse;
    s.progress = progress;
    s.completed = completed;
    s.param = param;
    return s;
}

}  // namespace

GHTTPRequest ghttpGet(const char* url, GHTTPBool blocking, GHTTPCompletedCallback completed, void* param) {
    return ghttpGetEx(url, nullptr, nullptr, 0, nullptr, GHTTPFalse, blocking, nullptr, completed, param);
}

GHTTPRequest ghttpGetEx(const char* url, const char* headers, char* buffer, int bufferSize, GHIPost* post,
                        GHTTPBool throttle, GHTTPBool blocking, GHTTPProgressCallback progress,
                        GHTTPCompletedCallback completed, void* param) {
    GHTTPRequestSpec s = order(url, headers, post, throttle, blocking, progress, completed, param);
    s.buffer = buffer;
    s.bufferSize = bufferSize;
    return ghttpStartRequest(s);
}

GHTTPRequest ghttpSave(const char* url, const char* filename, GHTTPBool blocking, GHTTPCompletedCallback completed,
                       void* param) {
    return ghttpSaveEx(url, filename, nullptr, nullptr, GHTTPFalse, blocking, nullptr, completed, param);
}

GHTTPRequest ghttpSaveEx(const char* url, const char* filename, const char* headers, GHIPost* post, GHTTPBool throttle,
                         GHTTPBool blocking, GHTTPProgressCallback progress, GHTTPCompletedCallback completed,
                         void* param) {
    GHTTPRequestSpec s = order(url, headers, post, throttle, blocking, progress, completed, param);
    s.sink = GHTTPRequestSpec::File;
    s.filename = filename;
    return ghttpStartRequest(s);
}

GHTTPRequest ghttpStream(const char* url, GHTTPBool blocking, GHTTPProgressCallback progress,
                         GHTTPCompletedCallback completed, void* param) {
    return ghttpStreamEx(url, nullptr, nullptr, GHTTPFalse, blocking, progress, completed, param);
}

GHTTPRequest ghttpStreamEx(const char* url, const char* headers, GHIPost* post, GHTTPBool throttle, GHTTPBool blocking,
                           GHTTPProgressCallback progress, GHTTPCompletedCallback completed, void* param) {
    GHTTPRequestSpec s = order(url, headers, post, throttle, blocking, progress, completed, param);
    s.sink = GHTTPRequestSpec::Stream;
    return ghttpStartRequest(s);
}

GHTTPRequest ghttpHead(const char* url, GHTTPBool blocking, GHTTPCompletedCallback completed, void* param) {
    return ghttpHeadEx(url, nullptr, GHTTPFalse, blocking, nullptr, completed, param);
}

GHTTPRequest ghttpHeadEx(const char* url, const char* headers, GHTTPBool throttle, GHTTPBool blocking,
                         GHTTPProgressCallback progress, GHTTPCompletedCallback completed, void* param) {
    GHTTPRequestSpec s = order(url, headers, nullptr, throttle, blocking, progress, completed, param);
    s.head = true;
    return ghttpStartRequest(s);
}

GHTTPRequest ghttpPost(const char* url, GHIPost* post, GHTTPBool blocking, GHTTPCompletedCallback completed,
                       void* param) {
    return ghttpPostEx(url, nullptr, post, GHTTPFalse, blocking, nullptr, completed, param);
}

GHTTPRequest ghttpPostEx(const char* url, const char* headers, GHIPost* post, GHTTPBool throttle, GHTTPBool blocking,
                         GHTTPProgressCallback progress, GHTTPCompletedCallback completed, void* param) {
    if (post == nullptr) return GHTTPInvalidPost;
    return ghttpStartRequest(order(url, headers, post, throttle, blocking, progress, completed, param));
}

void ghttpThink() {
    std::vector<int> ids;
    for (const auto& [id, request] : requests().byId)
        if (!request->mBlocking) ids.push_back(id);
    for (int id : ids) advance(id);
}

GHTTPBool ghttpRequestThink(GHTTPRequest request) {
    if (find(request) == nullptr) return GHTTPFalse;
    advance(request);
    return GHTTPTrue;
}

void ghttpCancelRequest(GHTTPRequest request) {
    Request* r = find(request);
    if (r == nullptr) return;
    if (r->mBusy)
        r->mCancelled = true;  // ended when its step returns
    else
        requests().byId.erase(request);
}

GHTTPState ghttpGetState(GHTTPRequest request) {
    const Request* r = find(request);
    return r != nullptr ? r->state() : GHTTPSocketInit;
}

GHTTPBool ghttpGetResponseStatus(GHTTPRequest request, int* statusCode) {
    const Request* r = find(request);
    if (r == nullptr || !r->statusKnown()) return GHTTPFalse;
    if (statusCode != nullptr) *statusCode = r->status();
    return GHTTPTrue;
}

const char* ghttpGetHeaders(GHTTPRequest request) {
    const Request* r = find(request);
    return r != nullptr ? r->headerText().c_str() : nullptr;
}

const char* ghttpGetURL(GHTTPRequest request) {
    const Request* r = find(request);
    return r != nullptr ? r->url().c_str() : nullptr;
}

void ghttpSetThrottle(GHTTPRequest request, GHTTPBool throttle) {
    if (Request* r = find(request)) r->setThrottle(throttle != GHTTPFalse);
}

void ghttpThrottleSettings(int bufferSize, int timeDelay) {
    if (bufferSize >= 1) throttleSettings().bufferSize = bufferSize;
    if (timeDelay >= 0) throttleSettings().timeDelay = timeDelay;
}

void ghttpGetThrottleSettings(int& bufferSize, int& timeDelay) {
    bufferSize = throttleSettings().bufferSize;
    timeDelay = throttleSettings().timeDelay;
}

GHIPost* ghttpNewPost() { return new GHIPost; }

void ghttpPostSetAutoFree(GHIPost*, GHTTPBool) {}

void ghttpFreePost(GHIPost* post) { delete post; }

GHTTPBool ghttpPostAddString(GHIPost* post, const char* name, const char* string) {
    if (post == nullptr || name == nullptr || *name == '\0' || !plainText(name)) return GHTTPFalse;
    post->parts.push_back({name, string != nullptr ? string : "", false, {}, {}, {}});
    return GHTTPTrue;
}

namespace {

GHTTPBool addFile(GHIPost* post, const char* name, std::string bytes, std::string diskPath, const char* reportFilename,
                  const char* contentType) {
    if (post == nullptr || name == nullptr || *name == '\0' || !plainText(name)) return GHTTPFalse;
    const std::string report = reportFilename != nullptr ? reportFilename : "";
    const std::string type = contentType != nullptr && *contentType != '\0' ? contentType : "application/octet-stream";
    if (!plainText(report.c_str()) || !plainText(type.c_str())) return GHTTPFalse;
    post->parts.push_back({name, std::move(bytes), true, report, type, std::move(diskPath)});
    return GHTTPTrue;
}

}  // namespace

GHTTPBool ghttpPostAddFileFromDisk(GHIPost* post, const char* name, const char* filename, const char* reportFilename,
                                   const char* contentType) {
    if (filename == nullptr || *filename == '\0' || !std::ifstream(filename, std::ios::binary)) return GHTTPFalse;
    return addFile(post, name, std::string(), filename, reportFilename != nullptr ? reportFilename : filename,
                   contentType);
}

GHTTPBool ghttpPostAddFileFromMemory(GHIPost* post, const char* name, const char* buffer, int bufferLen,
                                     const char* reportFilename, const char* contentType) {
    if (bufferLen < 0 || (buffer == nullptr && bufferLen > 0)) return GHTTPFalse;
    return addFile(post, name, std::string(buffer != nullptr ? buffer : "", static_cast<size_t>(bufferLen)),
                   std::string(), reportFilename, contentType);
}

void ghttpPostSetCallback(GHIPost* post, GHTTPPostCallback callback, void* param) {
    if (post == nullptr) return;
    post->callback = callback;
    post->param = param;
}

}  // namespace vosk::gamespy
