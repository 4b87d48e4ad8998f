#pragma once
// The HTTP client that the wrappers of HttpPatchWrappers.h forward to: a small layer of the
// server's own over plain sockets, with the operations the GameSpy kit's HTTP client offers.
//
// A request is a GET, a HEAD or, with a post, a POST of HTTP/1.1 on its own connection (closed
// after the reply), with "Host", "User-Agent: GameSpyHTTP/1.0", the caller's extra headers and, for
// a post, "Content-Type" and "Content-Length". Its body goes to memory (get), to a file (save) or
// to the progress callback block by block (stream). Everything runs on the calling thread: a
// blocking request is advanced inside the call, waiting on its socket at most 10 ms between steps,
// until its completed callback has run; any other advances only inside ghttpThink or
// ghttpRequestThink, and its callbacks run there. A request is gone once its completed callback
// has returned (or it was cancelled, which calls nothing). Every request ends after its time-out
// (GHTTPTimedOut). No redirection is followed.
#include <string>

namespace vosk::gamespy {

enum GHTTPBool { GHTTPFalse = 0, GHTTPTrue = 1 };

// A request's progress.
enum GHTTPState {
    GHTTPSocketInit = 0,  // made, not advanced yet
    GHTTPHostLookup,
    GHTTPConnecting,
    GHTTPSendingRequest,
    GHTTPPosting,  // sending the post's body
    GHTTPWaiting,  // for the reply's first byte
    GHTTPReceivingHeaders,
    GHTTPReceivingFile,  // the body
};

// How a request ended.
enum GHTTPResult {
    GHTTPSuccess = 0,  // a 2xx reply, read whole
    GHTTPParseURLFailed,
    GHTTPHostLookupFailed,
    GHTTPSocketFailed,  // sending or receiving failed
    GHTTPConnectFailed,
    GHTTPBadResponse,      // not an HTTP reply
    GHTTPRequestRejected,  // a reply of another status than those below
    GHTTPUnauthorized,     // 401
    GHTTPForbidden,        // 403
    GHTTPFileNotFound,     // 404
    GHTTPServerError,      // 5xx
    GHTTPFileWriteFailed,  // a save could not write its file
    GHTTPFileIncomplete,   // the connection closed before the reply was whole
    GHTTPFileTooLarge,     // a reply kept in memory beyond kHttpMaxReply
    GHTTPBufferOverflow,   // the body does not fit the caller's buffer
    GHTTPTimedOut,
};

const char* ghttpResultText(GHTTPResult result);

// A request's number; the calls that start one answer a negative GHTTPRequestError instead when
// they refuse it (then no callback runs).
using GHTTPRequest = int;
enum GHTTPRequestError {
    GHTTPInvalidURL = -1,       // not "http://host[:port][/path]"
    GHTTPInvalidFileName = -2,  // a save whose file cannot be created
    GHTTPInvalidBufferSize = -3,
    GHTTPInvalidPost = -4,     // a post file that cannot be read
    GHTTPInvalidHeaders = -5,  // extra header text that is not "Name: value" lines
};

// Form fields and files to post.
struct GHIPost;

// The body so far is in the buffer: a get's whole body (zero-terminated; the caller's buffer when
// it gave one), null for a head, a save and a stream. Returning GHTTPTrue has the layer free the
// buffer it made; with GHTTPFalse the caller keeps it and frees it with std::free.
using GHTTPCompletedCallback = GHTTPBool (*)(GHTTPRequest request, GHTTPResult result, char* buffer, int bufferLen,
                                             void* param);
// On every change of state and every block of the body: a get's body so far, or a save's or a
// stream's new block; the body bytes received and the body's length (-1 while unknown).
using GHTTPProgressCallback = void (*)(GHTTPRequest request, GHTTPState state, const char* buffer, int bufferLen,
                                       int bytesReceived, int totalSize, void* param);
// While a post is sent: its bytes sent of all, and its fields and files sent whole of all.
using GHTTPPostCallback = void (*)(GHTTPRequest request, int bytesPosted, int totalBytes, int objectsPosted,
                                   int totalObjects, void* param);

GHTTPRequest ghttpGet(const char* url, GHTTPBool blocking, GHTTPCompletedCallback completed, void* param);
// bufferSize: the caller's buffer's size, which holds the body and its terminating zero; without
// a buffer (null) the layer makes one.
GHTTPRequest ghttpGetEx(const char* url, const char* headers, char* buffer, int bufferSize, GHIPost* post,
                        GHTTPBool throttle, GHTTPBool blocking, GHTTPProgressCallback progress,
                        GHTTPCompletedCallback completed, void* param);
GHTTPRequest ghttpSave(const char* url, const char* filename, GHTTPBool blocking, GHTTPCompletedCallback completed,
                       void* param);
GHTTPRequest ghttpSaveEx(const char* url, const char* filename, const char* headers, GHIPost* post, GHTTPBool throttle,
                         GHTTPBool blocking, GHTTPProgressCallback progress, GHTTPCompletedCallback completed,
                         void* param);
GHTTPRequest ghttpStream(const char* url, GHTTPBool blocking, GHTTPProgressCallback progress,
                         GHTTPCompletedCallback completed, void* param);
GHTTPRequest ghttpStreamEx(const char* url, const char* headers, GHIPost* post, GHTTPBool throttle, GHTTPBool blocking,
                           GHTTPProgressCallback progress, GHTTPCompletedCallback completed, void* param);
GHTTPRequest ghttpHead(const char* url, GHTTPBool blocking, GHTTPCompletedCallback completed, void* param);
GHTTPRequest ghttpHeadEx(const char* url, const char* headers, GHTTPBool throttle, GHTTPBool blocking,
                         GHTTPProgressCallback progress, GHTTPCompletedCallback completed, void* param);
GHTTPRequest ghttpPost(const char* url, GHIPost* post, GHTTPBool blocking, GHTTPCompletedCallback completed,
                       void* param);
GHTTPRequest ghttpPostEx(const char* url, const char* headers, GHIPost* post, GHTTPBool throttle, GHTTPBool blocking,
                         GHTTPProgressCallback progress, GHTTPCompletedCallback completed, void* param);

// Advances every request that is not blocking; ghttpRequestThink that one (false when there is no
// such request).
void ghttpThink();
GHTTPBool ghttpRequestThink(GHTTPRequest request);
// Ends the request at once; none of its callbacks runs any more.
void ghttpCancelRequest(GHTTPRequest request);
// GHTTPSocketInit for an unknown request.
GHTTPState ghttpGetState(GHTTPRequest request);
// The reply's status code, once its status line was read (false before, or for an unknown request).
GHTTPBool ghttpGetResponseStatus(GHTTPRequest request, int* statusCode);
// The reply's header lines as received ("" before they are read); null for an unknown request.
const char* ghttpGetHeaders(GHTTPRequest request);
const char* ghttpGetURL(GHTTPRequest request);
// A throttled request reads at most the throttle's buffer size, once per time delay (ms).
void ghttpSetThrottle(GHTTPRequest request, GHTTPBool throttle);
// Values below 1 byte or below 0 ms leave that setting as it is.
void ghttpThrottleSettings(int bufferSize, int timeDelay);
void ghttpGetThrottleSettings(int& bufferSize, int& timeDelay);

// A post: string fields sent as a form (application/x-www-form-urlencoded) or, with any file, as
// multipart/form-data. A request takes what the post holds when it starts; the post stays the
// caller's to free, whatever ghttpPostSetAutoFree was told.
GHIPost* ghttpNewPost();
void ghttpPostSetAutoFree(GHIPost* post, GHTTPBool autoFree);
void ghttpFreePost(GHIPost* post);
// Names, file names and content types with a double quote or a control character are refused
// (false), as is a file that cannot be read. A file from memory is copied when it is added.
GHTTPBool ghttpPostAddString(GHIPost* post, const char* name, const char* string);
GHTTPBool ghttpPostAddFileFromDisk(GHIPost* post, const char* name, const char* filename, const char* reportFilename,
                                   const char* contentType);
GHTTPBool ghttpPostAddFileFromMemory(GHIPost* post, const char* name, const char* buffer, int bufferLen,
                                     const char* reportFilename, const char* contentType);
void ghttpPostSetCallback(GHIPost* post, GHTTPPostCallback callback, void* param);

// Every call above that starts a request ends here; the patch check gives its own time-out.
struct GHTTPRequestSpec {
    enum Sink { Memory, File, Stream };
    const char* url = nullptr;
    const char* headers = nullptr;
    Sink sink = Memory;
    bool head = false;
    char* buffer = nullptr;  // Memory: the caller's buffer, or null
    int bufferSize = 0;
    const char* filename = nullptr;  // File
    GHIPost* post = nullptr;
    bool throttle = false;
    bool blocking = false;
    GHTTPProgressCallback progress = nullptr;
    GHTTPCompletedCallback completed = nullptr;
    void* param = nullptr;
    double timeoutSeconds = 30.0;
};
GHTTPRequest ghttpStartRequest(const GHTTPRequestSpec& order);

}  // namespace vosk::gamespy
