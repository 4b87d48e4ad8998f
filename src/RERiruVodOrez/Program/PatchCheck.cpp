/*
 * Runs two blocking patch checks through one helper; they differ only in the callback, which
 * either ends the process or ignores the answer. A check that returns PTFalse leaves a warning and
 * control goes back to the caller.
 */
#include "RERiruVodOrez/Program/PatchCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Engine/Core/Debug.h"
#include "Matchmaking/HttpPatchWrappers.h"
#include "RERiruVodOrez/Base/Game.h"
#include "RERiruVodOrez/Program/Setup.h"

namespace vosk::qv {

void patchCallback(int, int, const char*, int, const char*, void*) {
    // Pending output is written first, because std::exit does not return to the check that called
    // back.
    zarn::flushOutput();
    std::exit(0);
}

void patchCallbackAvailable(int, int, const char*, int, const char*, void*) {}

namespace {

// A blocking check for the game's full version; a refused one is warned of.
void checkBlocking(gamespy::PatchCallback callback, Setup* setup) {
    // The local string keeps the characters behind c_str() alive for the whole call.
    const std::string version = Game::getFullVersion();
    if (gamespy::GPatch().checkForPatch(QVGameProductID, version.c_str(), QVGameDistributionID, callback, 1, setup) ==
        gamespy::PTFalse)
        zarn::streamWarning() << "Error while checking for new patch!";
}

}  // namespace

void Setup::checkForPatch() { checkBlocking(&patchCallback, this); }

void Setup::checkForAvailablePatch() { checkBlocking(&patchCallbackAvailable, this); }

}  // namespace vosk::qv
