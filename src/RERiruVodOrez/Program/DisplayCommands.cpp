// The display settings of Game: the view distance (access 4: refused only from a script read out
// of an archive by a caller without full access), the level check, the version, the chat list's
// look and colours, the map's blinking and the HUD times, the text offsets of three languages and
// a few debugging aids. The server keeps what the menu's commands set and draws nothing.
#include <string>

#include "Engine/Core/Debug.h"
#include "RERiruVodOrez/Base/Game.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/GameConsoleTypes.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "QvMenu/QvMenu.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::qv {

BindingList displayCommands;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;
using zarn::Vec3;

mosk::QvListBoxData& chatList() { return *runningMenu()->getChatMessages(); }

zarn::SetConsoleClassDefaults sViewDistanceDefaults("Game", zarn::c_archiveRestrictedAccess);

ConsoleProperty<float> sViewDistance(
    displayCommands, "viewDistance", [] { return setup->getViewDistance(); },
    [](float v) { setup->setViewDistance(v); }, kSetupTest);

zarn::SetConsoleClassDefaults sDisplayDefaults("Game", zarn::c_fullAccess);

// A level's Init.con gives the level's check value.
ConsoleProperty<U32> sLevelCheck(
    displayCommands, "levelCheck", [] { return static_cast<U32>(game->getLevelCheck()); },
    [](U32 value) { game->setLevelCheck(static_cast<uint32_t>(value)); }, kGameTest);
ConsoleMethod<void()> sShowVersion(displayCommands, "showVersion",
                                   [] { zarn::streamInfo() << qvVersion << " : KORRIN v0." << QVGameVersionNumber; });

// The chat list's blend factors by name; a name outside the table sets no factor, which reads
// back as the empty text.
ConsoleProperty<std::string> sChatSrcBlendFunc(
    displayCommands, "chatSrcBlendFunc", [] { return convertFromBlendFunc(chatList().getSourceFunc()); },
    [](std::string name) { chatList().setSourceFunc(convertToBlendFunc(name)); }, kMenuTest);
ConsoleProperty<std::string> sChatDstBlendFunc(
    displayCommands, "chatDstBlendFunc", [] { return convertFromBlendFunc(chatList().getDestFunc()); },
    [](std::string name) { chatList().setDestFunc(convertToBlendFunc(name)); }, kMenuTest);

// The colour of a kind of message line.
template <QvMenu::MessageKind kind>
struct MessageColor {
    static Vec3 get() { return runningMenu()->getMessageColor(kind); }
    static void set(Vec3 colour) { runningMenu()->setMessageColor(kind, colour); }
};
ConsoleProperty<Vec3> sAxisChatColor(displayCommands, "axisChatColor", &MessageColor<QvMenu::MKAxisChat>::get,
                                     &MessageColor<QvMenu::MKAxisChat>::set, kMenuTest);
ConsoleProperty<Vec3> sAlliedChatColor(displayCommands, "alliedChatColor", &MessageColor<QvMenu::MKAlliedChat>::get,
                                       &MessageColor<QvMenu::MKAlliedChat>::set, kMenuTest);
ConsoleProperty<Vec3> sAxisRadioColor(displayCommands, "axisRadioColor", &MessageColor<QvMenu::MKAxisRadio>::get,
                                      &MessageColor<QvMenu::MKAxisRadio>::set, kMenuTest);
ConsoleProperty<Vec3> sAlliedRadioColor(displayCommands, "alliedRadioColor", &MessageColor<QvMenu::MKAlliedRadio>::get,
                                        &MessageColor<QvMenu::MKAlliedRadio>::set, kMenuTest);
ConsoleProperty<Vec3> sNormalChatColor(displayCommands, "normalChatColor", &MessageColor<QvMenu::MKNormalChat>::get,
                                       &MessageColor<QvMenu::MKNormalChat>::set, kMenuTest);
ConsoleProperty<bool> sChatOutline(
    displayCommands, "chatOutline", [] { return chatList().getChatOutline(); },
    [](bool on) { chatList().setChatOutline(on); }, kChatMessageListTest);

// The soldier aids act on the soldiers of Setup's local players; this program has none, and it
// draws no name tags.
ConsoleMethod<void(bool)> sDebugShowFullSoldier(
    displayCommands, "debugShowFullSoldier", [](bool on) { setup->debugShowFullSoldier(on); }, kSetupTest);
ConsoleMethod<void(const std::string&)> sDebugAddWeaponToSoldier(
    displayCommands, "debugAddWeaponToSoldier", [](const std::string& name) { setup->debugAddWeaponToSoldier(name); },
    kSetupTest);
ConsoleMethod<void(bool)> sDebugShowAllVehicleNameTags(
    displayCommands, "debugShowAllVehicleNameTags", [](bool on) { setup->debugShowAllVehicleNameTags(on); },
    kSetupTest);
// Where the camera of a team's player waits until he spawns: team 1 or less, else team 2.
ConsoleMethod<void(int, Vec3)> sSetBeforeSpawnCameraPosition(
    displayCommands, "setBeforeSpawnCameraPosition",
    [](int team, Vec3 position) {
        setup->setBeforeSpawnCameraPosition(team, Vec3f{position.x, position.y, position.z});
    },
    kSetupTest);

ConsoleMethod<void(float, float)> sSetCameraBlink(
    displayCommands, "setCameraBlink", [](float shown, float cycle) { runningMenu()->setCameraBlink(shown, cycle); },
    kMenuTest);
ConsoleMethod<void(float, float)> sSetPlayerBlink(
    displayCommands, "setPlayerBlink", [](float shown, float cycle) { runningMenu()->setPlayerBlink(shown, cycle); },
    kMenuTest);
ConsoleMethod<void(float)> sSetSonarRotationSpeed(
    displayCommands, "setSonarRotationSpeed", [](float speed) { runningMenu()->setSonarRotationSpeed(speed); },
    kMenuTest);
ConsoleMethod<void(float)> sSetRadioTimeoutTime(
    displayCommands, "setRadioTimeoutTime", [](float t) { runningMenu()->setRadioTimeoutTime(t); }, kMenuTest);
ConsoleMethod<void(float)> sSetRadioFlashTime(
    displayCommands, "setRadioFlashTime", [](float t) { runningMenu()->setRadioFlashTime(t); }, kMenuTest);
ConsoleMethod<void(float)> sSetPlayerHitFlashTime(
    displayCommands, "setPlayerHitFlashTime", [](float t) { runningMenu()->setPlayerHitFlashTime(t); }, kMenuTest);
ConsoleMethod<void(float)> sSetChineseYTextOffset(
    displayCommands, "setChineseYTextOffset", [](float y) { runningMenu()->setChineseYTextOffset(y); }, kMenuTest);
ConsoleMethod<void(float)> sSetJapaneseYTextOffset(
    displayCommands, "setJapaneseYTextOffset", [](float y) { runningMenu()->setJapaneseYTextOffset(y); }, kMenuTest);
ConsoleMethod<void(float)> sSetKoreanYTextOffset(
    displayCommands, "setKoreanYTextOffset", [](float y) { runningMenu()->setKoreanYTextOffset(y); }, kMenuTest);
ConsoleMethod<void(int)> sDebriefing(
    displayCommands, "debriefing", [](int team) { runningMenu()->debriefing(team); }, kMenuTest);
ConsoleMethod<void(int)> sPlayGamePlaySoundDebug(
    displayCommands, "playGamePlaySoundDebug", [](int index) { runningMenu()->playGamePlaySoundDebug(index); },
    kMenuTest);
ConsoleMethod<void(int)> sPlayCTFSoundDebug(
    displayCommands, "playCTFSoundDebug", [](int index) { runningMenu()->playCTFSoundDebug(index); }, kMenuTest);

}  // namespace

}  // namespace vosk::qv
