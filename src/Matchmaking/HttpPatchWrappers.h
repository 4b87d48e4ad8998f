/*
 * Lets callers run HTTP requests, build posts and check for patches through small objects instead
 * of free functions. A request method returns a handle, which the caller keeps and gives to the
 * methods that drive, query or cancel that request. A post comes from newPost, is filled by the
 * methods that add to it and is then given to a request method. Neither class has fields, so a
 * handle or post obtained through one temporary can be used through another. Pointers go down
 * uncopied, so the functions underneath decide how long strings and buffers must live.
 */
#pragma once
// The HTTP client, the patch check and the usage tracking under the system's own names: each
// operation hands its arguments unchanged to the function of GameSpyHttp.h or GameSpyPatch.h it
// names and answers its result. The classes carry nothing: a caller makes a temporary and calls.
#include "Matchmaking/GameSpyHttp.h"
#include "Matchmaking/GameSpyPatch.h"

namespace vosk::gamespy {

class GHTTP {
public:
    GHTTPRequest get(const char* url, GHTTPBool blocking, GHTTPCompletedCallback completed, void* param) {
        return ghttpGet(url, blocking, completed, param);
    }
    // bufferSize has to describe the memory at buffer, since the two travel as separate arguments
    // and are not compared here.
    GHTTPRequest getEx(const char* url, const char* headers, char* buffer, int bufferSize, GHIPost* post,
                       GHTTPBool throttle, GHTTPBool blocking, GHTTPProgressCallback progress,
                       GHTTPCompletedCallback completed, void* param) {
        return ghttpGetEx(url, headers, buffer, bufferSize, post, throttle, blocking, progress, completed, param);
    }
    // Both url and filename are plain character pointers, so a call with the two swapped still
    // compiles; the address comes first.
    GHTTPRequest save(const char* url, const char* filename, GHTTPBool blocking, GHTTPCompletedCallback completed,
                      void* param) {
        return ghttpSave(url, filename, blocking, completed, param);
    }
    GHTTPRequest saveEx(const char* url, const char* filename, const char* headers, GHIPost* post, GHTTPBool throttle,
                        GHTTPBool blocking, GHTTPProgressCallback progress, GHTTPCompletedCallback completed,
                        void* param) {
        return ghttpSaveEx(url, filename, headers, post, throttle, blocking, progress, completed, param);
    }
    // Unlike the short forms of get, save, head and post, this one also takes a progress callback,
    // placed before completed.
    GHTTPRequest stream(const char* url, GHTTPBool blocking, GHTTPProgressCallback progress,
                        GHTTPCompletedCallback completed, void* param) {
        return ghttpStream(url, blocking, progress, completed, param);
    }
    GHTTPRequest streamEx(const char* url, const char* headers, GHIPost* post, GHTTPBool throttle, GHTTPBool blocking,
                          GHTTPProgressCallback progress, GHTTPCompletedCallback completed, void* param) {
        return ghttpStreamEx(url, headers, post, throttle, blocking, progress, completed, param);
    }
    GHTTPRequest head(const char* url, GHTTPBool blocking, GHTTPCompletedCallback completed, void* param) {
        return ghttpHead(url, blocking, completed, param);
    }
    // The one long form without a post argument: throttle follows headers directly.
    GHTTPRequest headEx(const char* url, const char* headers, GHTTPBool throttle, GHTTPBool blocking,
                        GHTTPProgressCallback progress, GHTTPCompletedCallback completed, void* param) {
        return ghttpHeadEx(url, headers, throttle, blocking, progress, completed, param);
    }
    GHTTPRequest post(const char* url, GHIPost* post, GHTTPBool blocking, GHTTPCompletedCallback completed,
                      void* param) {
        return ghttpPost(url, post, blocking, completed, param);
    }
    GHTTPRequest postEx(const char* url, const char* headers, GHIPost* post, GHTTPBool throttle, GHTTPBool blocking,
                        GHTTPProgressCallback progress, GHTTPCompletedCallback completed, void* param) {
        return ghttpPostEx(url, headers, post, throttle, blocking, progress, completed, param);
    }
    void think() { ghttpThink(); }
    GHTTPBool requestThink(GHTTPRequest request) { return ghttpRequestThink(request); }
    void cancelRequest(GHTTPRequest request) { ghttpCancelRequest(request); }
    GHTTPState getState(GHTTPRequest request) { return ghttpGetState(request); }
    GHTTPBool getResponseStatus(GHTTPRequest request, int* statusCode) {
        return ghttpGetResponseStatus(request, statusCode);
    }
    const char* getHeaders(GHTTPRequest request) { return ghttpGetHeaders(request); }
    const char* getURL(GHTTPRequest request) { return ghttpGetURL(request); }
    void setThrottle(GHTTPRequest request, GHTTPBool throttle) { ghttpSetThrottle(request, throttle); }
    // Has no request argument, so unlike setThrottle it cannot be aimed at one transfer.
    void throttleSettings(int bufferSize, int timeDelay) { ghttpThrottleSettings(bufferSize, timeDelay); }
    void postSetAutoFree(GHIPost* post, GHTTPBool autoFree) { ghttpPostSetAutoFree(post, autoFree); }
    void freePost(GHIPost* post) { ghttpFreePost(post); }
    GHTTPBool postAddString(GHIPost* post, const char* name, const char* string) {
        return ghttpPostAddString(post, name, string);
    }
    GHTTPBool postAddFileFromDisk(GHIPost* post, const char* name, const char* filename, const char* reportFilename,
                                  const char* contentType) {
        return ghttpPostAddFileFromDisk(post, name, filename, reportFilename, contentType);
    }
    GHTTPBool postAddFileFromMemory(GHIPost* post, const char* name, const char* buffer, int bufferLen,
                                    const char* reportFilename, const char* contentType) {
        return ghttpPostAddFileFromMemory(post, name, buffer, bufferLen, reportFilename, contentType);
    }
    void postSetCallback(GHIPost* post, GHTTPPostCallback callback, void* param) {
        ghttpPostSetCallback(post, callback, param);
    }
};

// A free function rather than a member, so a post can be made without a GHTTP object; freePost and
// postSetAutoFree are the methods above that deal with its release.
inline GHIPost* newPost() { return ghttpNewPost(); }

class GPatch {
public:
    // The callback precedes blocking here, the reverse of the order in GHTTP, and blocking is a
    // plain int.
    PTBool checkForPatch(int productId, const char* versionUniqueId, int distributionId, PatchCallback callback,
                         int blocking, void* param) {
        return ptCheckForPatch(productId, versionUniqueId, distributionId, callback, blocking, param);
    }
    // Has no callback or param, so the returned PTBool is all this call tells its caller. userId
    // comes before productId, and as both are ints a swap compiles.
    PTBool trackUsage(int userId, int productId, const char* versionUniqueId, int distributionId, int blocking) {
        return ptTrackUsage(userId, productId, versionUniqueId, distributionId, blocking);
    }
    // Makes one call to the combined function, not checkForPatch followed by trackUsage; the
    // arguments are those of checkForPatch with userId put in front.
    PTBool checkForPatchAndTrackUsage(int userId, int productId, const char* versionUniqueId, int distributionId,
                                      PatchCallback callback, int blocking, void* param) {
        return ptCheckForPatchAndTrackUsage(userId, productId, versionUniqueId, distributionId, callback, blocking,
                                            param);
    }
};

}  // namespace vosk::gamespy
