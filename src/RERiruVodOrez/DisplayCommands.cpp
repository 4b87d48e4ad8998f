// The display settings of Game: the view distance (access 4: refused only from a script read out
// of an archive by a caller without full access), the level check, the version, the chat list's
// look and colours, the map's blinking and the HUD times, the text offsets of three languages and
// a few debugging aids. The chat list, the map and the HUD are the client menu's: on this program
// their commands are registered and never active.
#include <string>

#include "Engine/Core/Debug.h"
#include "RERiruVodOrez/GameBindings.h"
#include "RERiruVodOrez/GameConsoleTypes.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/Setup.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::qv {

BindingList displayCommands;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;
using zarn::Vec3;

std::string noMenuText() { return std::string(); }
void ignoreMenuText(std::string) {}
Vec3 noMenuColour() { return Vec3(0.0f, 0.0f, 0.0f); }
void ignoreMenuColour(Vec3) {}
void ignoreMenuTime(float) {}
void ignoreMenuNumber(int) {}

zarn::SetConsoleClassDefaults sViewDistanceDefaults("Game", zarn::c_archiveRestrictedAccess);

ConsoleProperty<float> sViewDistance(
    displayCommands, "viewDistance", [] { return setup->getViewDistance(); },
    [](float v) { setup->setViewDistance(v); }, kSetupTest);

zarn::SetConsoleClassDefaults sDisplayDefaults("Game", zarn::c_fullAccess);

// A level's Init.con gives the level's check value.
ConsoleProperty<U32> sLevelCheck(
    displayCommands, "levelCheck", [] { return static_cast<U32>(game->getLevelCheck()); },
    [](U32 value) { game->setLevelCheck(static_cast<uint32_t>(value)); }, kGameTest);
ConsoleMethod<void()> sShowVersion(displayCommands, "showVersion", [] {
    zarn::streamInfo() << qvVersion << " : KORRIN v0." << QVGameVersionNumber;
});

ConsoleProperty<std::string> sChatSrcBlendFunc(displayCommands, "chatSrcBlendFunc", &noMenuText, &ignoreMenuText,
                                               kClientMenuTest);
ConsoleProperty<std::string> sChatDstBlendFunc(displayCommands, "chatDstBlendFunc", &noMenuText, &ignoreMenuText,
                                               kClientMenuTest);
ConsoleProperty<Vec3> sAxisChatColor(displayCommands, "axisChatColor", &noMenuColour, &ignoreMenuColour,
                                     kClientMenuTest);
ConsoleProperty<Vec3> sAlliedChatColor(displayCommands, "alliedChatColor", &noMenuColour, &ignoreMenuColour,
                                       kClientMenuTest);
ConsoleProperty<Vec3> sAxisRadioColor(displayCommands, "axisRadioColor", &noMenuColour, &ignoreMenuColour,
                                      kClientMenuTest);
ConsoleProperty<Vec3> sAlliedRadioColor(displayCommands, "alliedRadioColor", &noMenuColour, &ignoreMenuColour,
                                        kClientMenuTest);
ConsoleProperty<Vec3> sNormalChatColor(displayCommands, "normalChatColor", &noMenuColour, &ignoreMenuColour,
                                       kClientMenuTest);
ConsoleProperty<bool> sChatOutline(
    displayCommands, "chatOutline", [] { return false; }, [](bool) {}, kClientMenuTest);

// The soldier aids act on the soldiers of Setup's local players; this program has none, and it
// draws no name tags.
ConsoleMethod<void(bool)> sDebugShowFullSoldier(displayCommands, "debugShowFullSoldier", [](bool) {}, kSetupTest);
ConsoleMethod<void(const std::string&)> sDebugAddWeaponToSoldier(displayCommands, "debugAddWeaponToSoldier",
                                                                 [](const std::string&) {}, kSetupTest);
ConsoleMethod<void(bool)> sDebugShowAllVehicleNameTags(displayCommands, "debugShowAllVehicleNameTags", [](bool) {},
                                                       kSetupTest);
// Where the camera of a team's player waits until he spawns: team 1 or less, else team 2.
ConsoleMethod<void(int, Vec3)> sSetBeforeSpawnCameraPosition(
    displayCommands, "setBeforeSpawnCameraPosition",
    [](int team, Vec3 position) { setup->setBeforeSpawnCameraPosition(team, Vec3f{position.x, position.y, position.z}); },
    kSetupTest);

ConsoleMethod<void(float, float)> sSetCameraBlink(displayCommands, "setCameraBlink", [](float, float) {},
                                                  kClientMenuTest);
ConsoleMethod<void(float, float)> sSetPlayerBlink(displayCommands, "setPlayerBlink", [](float, float) {},
                                                  kClientMenuTest);
ConsoleMethod<void(float)> sSetSonarRotationSpeed(displayCommands, "setSonarRotationSpeed", &ignoreMenuTime,
                                                  kClientMenuTest);
ConsoleMethod<void(float)> sSetRadioTimeoutTime(displayCommands, "setRadioTimeoutTime", &ignoreMenuTime,
                                                kClientMenuTest);
ConsoleMethod<void(float)> sSetRadioFlashTime(displayCommands, "setRadioFlashTime", &ignoreMenuTime,
                                              kClientMenuTest);
ConsoleMethod<void(float)> sSetPlayerHitFlashTime(displayCommands, "setPlayerHitFlashTime", &ignoreMenuTime,
                                                  kClientMenuTest);
ConsoleMethod<void(float)> sSetChineseYTextOffset(displayCommands, "setChineseYTextOffset", &ignoreMenuTime,
                                                  kClientMenuTest);
ConsoleMethod<void(float)> sSetJapaneseYTextOffset(displayCommands, "setJapaneseYTextOffset", &ignoreMenuTime,
                                                   kClientMenuTest);
ConsoleMethod<void(float)> sSetKoreanYTextOffset(displayCommands, "setKoreanYTextOffset", &ignoreMenuTime,
                                                 kClientMenuTest);
ConsoleMethod<void(int)> sDebriefing(displayCommands, "debriefing", &ignoreMenuNumber, kClientMenuTest);
ConsoleMethod<void(int)> sPlayGamePlaySoundDebug(displayCommands, "playGamePlaySoundDebug", &ignoreMenuNumber,
                                                 kClientMenuTest);
ConsoleMethod<void(int)> sPlayCTFSoundDebug(displayCommands, "playCTFSoundDebug", &ignoreMenuNumber,
                                            kClientMenuTest);

}  // namespace

}  // namespace vosk::qv
