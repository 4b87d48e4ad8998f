#pragma once
// The plain records of the menu that its callers pass: the server filter's choices, why a
// multiplayer game ended, the flag notices, and the settings-file and blend-factor helpers.
#include <string>

#include "Engine/GameMenu/BlendFunc.h"

namespace vosk::qv {

// The server filter's choices at its last application, which the lobby checks against every
// internet server that answers.
struct ClientSideFilter {
    std::string customGameFilter;  // a custom game's name, "FILTER_ALL", or empty
    bool openServersOnlyFilter = false;
    bool dedicatedOnlyFilter = false;
};

// The five filter texts at the last application that ran a query.
struct AppliedFilter {
    std::string serverName, players, ping, map, gameType;
};

// Why a multiplayer game ended for the player; each reason shows its own message.
enum CancelMultiplayerType : int {
    CMTDisconnected = 1,
    CMTKicked = 4,
    CMTBanned = 5,
    CMTCorruptDataFatal = 7,
    CMTCorruptData = 8,
    CMTDataDiffers = 10,
    CMTMapNotFound = 11,
    CMTMapNotFoundDownload = 12,
    CMTCustomMessage = 13,
};

// The path from which the settings file of that relative name is read (the name itself while no
// start-up object answers for the settings folder).
std::string settingsLoadPath(const std::string& relativeName);
// Runs the script on the main console with eight empty arguments; false when it could not be run.
bool runOnMainConsole(const std::string& path);

// The blend factor of the name, compared without regard to case; BF_NONE for any other text.
mosk::BlendFunc convertToBlendFunc(const std::string& name);
// The factor's name; the empty text for BF_NONE and every value outside the table.
std::string convertFromBlendFunc(int value);

// The flag notices of the in-game message list; team 1 is the Axis side, team 2 the Allied side.
enum CTFMessage : int {
    CTFMAxisStole = 0,
    CTFMAlliedStole = 1,
    CTFMAxisCaptured = 2,
    CTFMAlliedCaptured = 3,
    CTFMAxisReturned = 4,
    CTFMAlliedReturned = 5,
    CTFMAxisDropped = 6,
    CTFMAlliedDropped = 7,
};

}  // namespace vosk::qv
