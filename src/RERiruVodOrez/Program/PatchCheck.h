#pragma once
// The start-up's patch check: the game's identity at the vendor's patch service and the two
// callbacks of Setup::checkForPatch and Setup::checkForAvailablePatch, which ask the service
// through vosk::gamespy::GPatch (Matchmaking/HttpPatchWrappers.h).
namespace vosk::qv {

inline constexpr int QVGameProductID = 10075;
inline constexpr int QVGameDistributionID = 690;

// Setup::checkForPatch's callback: ends the process with status 0, whatever the answer.
void patchCallback(int available, int mandatory, const char* versionName, int fileId, const char* downloadUrl,
                   void* context);
// Setup::checkForAvailablePatch's callback: does nothing.
void patchCallbackAvailable(int available, int mandatory, const char* versionName, int fileId, const char* downloadUrl,
                            void* context);

}  // namespace vosk::qv
