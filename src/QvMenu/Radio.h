#pragma once
// The in-game radio page (directory "Radio"): the state of the radio command interface that the
// menu files draw, the eight radio key texts, the names of the control points a message can
// name, and the sending of the local player's radio and local messages with their rate limit.
#include <string>

#include "QvMenu/HudPages.h"

#include "Engine/Math/Vector.h"

namespace vosk::mosk {
class WstringData;
}
namespace vosk::zarn::world {
class IPlayer;
}

namespace vosk::qv::menu {

// How a message of the local player leaves. The game layer fills these in for the running game:
// `client` hands the id to a game client (radio true for a team message, false for a local one)
// and answers false when the game is no client; `server` hands it to a hosting game's server
// as the player's message and answers false when the game is no server. Unset roads are neither.
struct RadioRoads {
    bool (*client)(int id, bool radio) = nullptr;
    bool (*server)(int playerId, int id, bool radio) = nullptr;
};
inline RadioRoads radioRoads;

// The key-binding page's primary key text by its number (from 0); until that page exists the
// game puts nothing in, and the radio key texts stay empty.
inline std::u16string (*radioKeyBindingText)(int index) = nullptr;

// The map grid coordinate of a world position as the HUD writes it ("C4"); unset, a radio line
// names no coordinate.
inline std::u16string (*radioCoordinateText)(const zarn::Pos3& position) = nullptr;

class Radio final : public HudPageBase {
public:
    static constexpr int kNamedControlPoints = 7;
    static constexpr int kRadioKeys = 8;

    bool registerMenuData() override;
    bool registerMenuFunctions() override;
    void show() override { mShowRadioIcons = true; }
    void hide() override { mShowRadioIcons = false; }

    // Names the level's control points that are not bases, once (until forgetControlPoints), in
    // the object manager's order; each named point joins the menu controller's radio list. Only
    // seven can be named: later ones stay unnamed and out of the list.
    void initControlPointCoordinates();
    // The level goes: no names and an empty radio list, so the next set-up names the new level's.
    void forgetControlPoints();
    // Copies the eight key texts (numbers 69 to 76) while keys changed is set, then clears it.
    void updateRadioKeys();
    // Opening remembers the icons flag and rests the interface; closing restores the flag.
    void activateSpawnMenu(bool open);

    // A press of radio key 1 to 8.
    void handleRadioInput(int key);
    bool timeOutCommandInterface();
    bool sendRadioMessage();
    bool sendRadioMessage(int id) {
        mCurrentMessage = id;
        return sendRadioMessage();
    }
    bool sendLocalMessage();
    bool sendLocalMessage(int id) {
        mCurrentMessage = id;
        return sendLocalMessage();
    }
    void updateRadioMessageTime(float seconds);
    void translateRadioMessage();
    void translateLocalMessage();

    // What a message of the sender shows, sounds and speaks for the local player: a radio
    // message's line "[<coordinate>] <name>: <text>!" for the team with its radio sound; a local
    // message's line "<name>: <text>" for the local player's team, the sender's voice, hand sign
    // and lips, and the calls for a medic (40) or an engineer (54) that a medic or engineer
    // hears. Every sender but the local player flashes on the map. Nothing happens for a sender
    // or local player who is missing or dead, an ignored sender, before the control points are
    // named, or for an id without a row in its table (a local one is reported).
    void outputRadioMessage(zarn::world::IPlayer* sender, int id);
    void outputLocalMessage(zarn::world::IPlayer* sender, int id);

    bool showRadioIcons() const { return mShowRadioIcons; }
    int getNrOfControlPoints() const { return mNumberOfControlPoints; }
    void setRadioIconType(int type) { mRadioIconType = type; }
    int getRadioIconType() const { return mRadioIconType; }
    void setRadioGameMode(int mode) { mRadioGameMode = mode; }
    int getRadioGameMode() const { return mRadioGameMode; }
    void setSetRadioKeys(bool changed) { mKeysChanged = changed; }
    bool getSetRadioKeys() const { return mKeysChanged; }

    int getCategory() const { return mCategory; }
    int getCurrentMessage() const { return mCurrentMessage; }
    bool getCloseAfterMessage() const { return mCloseAfterMessage; }
    int getRecentMessageCount() const { return mRecentMessageCount; }
    const std::u16string& getControlPointName(int slot) const { return mControlPointNames[slot - 1]; }
    const std::u16string& getRadioKeyText(int key) const { return mRadioKeyTexts[key - 1]; }

private:
    // The id a key gives in the open message menu; 0 for none.
    int messageOfKey(int key) const;
    // The category the interface rests in after a message or a time-out.
    void rest() { mCategory = mCloseAfterMessage ? 0 : 8; }
    // The rate limit and the road shared by both send operations.
    void send(bool radio);
    void setWide(mosk::WstringData* data, std::u16string& copy, const std::u16string& text);

    bool mShowRadioIcons = true;
    bool mSavedShowRadioIcons = true;
    int mCurrentMessage = 0;
    int mCategory = 0;
    int mNumberOfControlPoints = -1;
    float mCurrentTimeOut = 0.0f;
    int mRadioGameMode = 1;
    int mRadioIconType = 0;
    std::u16string mControlPointNames[10];
    mosk::WstringData* mControlPointData[kNamedControlPoints] = {};
    std::u16string mRadioKeyTexts[10];
    mosk::WstringData* mRadioKeyData[kRadioKeys] = {};
    bool mKeysChanged = true;
    bool mCloseAfterMessage = true;
    int mRecentMessageCount = 0;
    float mClock = 0.0f;
    float mTimeOfLastMessage = 0.0f;
    int mTextType = 1;
};

}  // namespace vosk::qv::menu
