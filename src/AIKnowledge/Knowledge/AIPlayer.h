#pragma once
// A bot's seat at the controls: the AI's view of the game player a bot plays as. Everything it
// answers is read from the player record at the time of the call; the wrapper keeps only the
// player. What the bot decides each tick reaches the simulation as a player action in the player's
// queue, encoded exactly as a human's input is.
#include <new>
#include <string>
#include <type_traits>

#include "AIKnowledge/IAIObject.h"
#include "AIKnowledge/IAIPlayerRecord.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/Math/Matrix.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/IWorldGame.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/GameClassIds.h"

namespace vosk::qv::ai {

class AIPlayer {
public:
    // A wrapper without a player.
    AIPlayer() { makeIdentity(); }
    // An engine player, which must be a game player record (QVPlayer) and not null.
    explicit AIPlayer(zarn::world::IPlayer* player) {
        makeIdentity();
        if (player == nullptr) {
            reportAIAssertion(kPath, __LINE__, "m_player", "NULL Player not accepted!");
            return;
        }
        if (player->getClassID() != zarn::world::CID_QVPlayer) {
            reportAIAssertion(kPath, __LINE__, "player->getClassID() == world::CID_QVPlayer",
                              "Tried to lod agains a player that does not support QVPlayer.");
            return;
        }
        bind(player);
    }
    // A game player record (QVPlayer, or a class of its), which must not be null.
    template <class Record, class = std::enable_if_t<std::is_base_of_v<IAIPlayerRecord, Record> &&
                                                     std::is_base_of_v<zarn::world::IPlayer, Record>>>
    explicit AIPlayer(Record* player) {
        makeIdentity();
        if (player == nullptr) {
            reportAIAssertion(kPath, __LINE__, "m_player", "NULL Player not accepted!");
            return;
        }
        mRecord = player;
        mPlayer = player;
    }
    // Releases nothing.
    ~AIPlayer() = default;

    // Rebinds the wrapper; null is allowed, a player that is no game record is refused.
    void setPlayer(zarn::world::IPlayer* player) {
        if (player != nullptr && player->getClassID() != zarn::world::CID_QVPlayer) {
            reportAIAssertion(kPath, __LINE__, "player == __null || player->getClassID() == world::CID_QVPlayer",
                              "Tried to lod agains a player that does not support QVPlayer.");
            return;
        }
        bind(player);
    }
    zarn::world::IPlayer* getPlayer() const { return mPlayer; }
    QVPlayer* getQVPlayer() const { return mRecord != nullptr ? mRecord->asQVPlayer() : nullptr; }

    // A wrapper without a player answers an empty name, id -1, dead and side 0, and takes nothing.
    std::string getName() const { return mPlayer != nullptr ? mPlayer->getName() : std::string(); }
    void setName(const std::string& name) {
        if (mPlayer != nullptr) mPlayer->setName(name);
    }
    int getId() const { return mPlayer != nullptr ? mPlayer->getId() : -1; }
    int getInputId() const { return mPlayer != nullptr ? mPlayer->getInputId() : -1; }
    bool getIsAlive() const { return mRecord != nullptr && mRecord->getIsAlive(); }
    void setIsAlive(bool alive) {
        if (mRecord != nullptr) mRecord->setIsAlive(alive);
    }
    int getSpawnGroup() const { return mRecord != nullptr ? mRecord->getSpawnGroup() : 0; }
    void setSpawnGroup(int group) {
        if (mRecord != nullptr) mRecord->setSpawnGroup(group);
    }
    int getSpawnKit() const { return mRecord != nullptr ? mRecord->getKit() : 0; }
    void setSpawnKit(int kit) {
        if (mRecord != nullptr) mRecord->setKit(kit);
    }
    int getSide() const { return mRecord != nullptr ? mRecord->getTeam() : 0; }
    // A team change also clears the player's chosen spawn group.
    void setSide(int side) {
        if (mRecord != nullptr) mRecord->setTeam(side);
    }

    // The AI component of the player's soldier (its default vehicle); null without one.
    IAIObject* getSoldier() const { return aiObjectOf(mRecord != nullptr ? mRecord->getDefaultVehicle() : nullptr); }
    // The AI component of what the player controls: the soldier on foot, or the vehicle position.
    IAIObject* getCurrentVehicle() const { return aiObjectOf(mPlayer != nullptr ? mPlayer->getVehicle() : nullptr); }

    // The id of the player-control object that holds what the player controls: the controlled
    // object itself or the nearest of its parents that is one; 0 without a player, a controlled
    // object or such an object above it.
    int getPlayerControlObjectId() const {
        zarn::world::IObject* object = mPlayer != nullptr ? mPlayer->getVehicle() : nullptr;
        while (object != nullptr) {
            if (auto* control = static_cast<zarn::world::IPlayerControlObject*>(
                    object->queryInterface(zarn::world::IID_IPlayerControlObject)))
                return control->getPcoId();
            zarn::world::ICompositeObject* parent = object->getParent();
            object = parent != nullptr
                         ? static_cast<zarn::world::IObject*>(parent->queryInterface(zarn::world::IID_ICompositeObject))
                         : nullptr;
        }
        return 0;
    }
    // The absolute transformation of the player's camera; the shared identity without one, and
    // after a report when the camera is no world object.
    const zarn::Mat4& getCameraTransformation() const {
        const zarn::Mat4& identity = identityMatrix != nullptr ? *identityMatrix : zarn::Mat4::getIdentity();
        zarn::world::ICameraObject* camera = mPlayer != nullptr ? mPlayer->getCamera() : nullptr;
        if (camera == nullptr) return identity;
        auto* object = static_cast<zarn::world::IObject*>(camera->queryInterface(zarn::world::IID_IObject));
        if (object == nullptr) {
            reportAIAssertion(kPath, __LINE__, "obj", "ICameraObject doesn't support IObject interface");
            return identity;
        }
        return object->getAbsoluteTransformation();
    }

    // The shots the player fired with weapons of the weapon's object template (its statistics of
    // fired bullets by template id); 0 without a player, a weapon or an entry.
    int getNumShotsFired(const Weapon* weapon) const {
        zarn::world::IObject* object = weapon != nullptr ? weapon->getObject() : nullptr;
        zarn::world::IObjectTemplate* objectTemplate = object != nullptr ? object->getTemplate() : nullptr;
        if (mRecord == nullptr || objectTemplate == nullptr) return 0;
        return mRecord->getBulletsFiredWith(objectTemplate->getId());
    }

    float getFieldOfView() const { return view() != nullptr ? view()->getFieldOfView() : 0.0f; }
    float getStandardFieldOfView() const { return view() != nullptr ? view()->getStartFieldOfView() : 0.0f; }
    float getFieldOfViewModifier() const { return view() != nullptr ? view()->getFieldOfViewModifier() : 1.0f; }
    float getViewDistance() const { return view() != nullptr ? view()->getViewDistance() : 0.0f; }
    // The far distance of the bot player's view; a player without a view takes nothing.
    void setViewDistance(float distance) {
        if (zarn::rend::IRenderView* v = view()) v->setViewDistance(distance);
    }

    // Encodes the input as an action with tick 0 and pushes it into the player's queue; a player
    // without a queue takes nothing.
    void addInput(const zarn::io::PlayerInput& input) {
        if (mRecord != nullptr) mRecord->queueInput(input);
    }
    void addInput(const zarn::io::PlayerInput* input) {
        if (input != nullptr) addInput(*input);
    }

    // Takes the player out of the game: out of its vehicle, its default camera destroyed, then the
    // player itself, all through the game server. Without a player or a game server nothing happens.
    void removePlayerFromGame() {
        if (mRecord == nullptr || game == nullptr || game->queryInterface(IID_IGameServer) == nullptr) return;
        IAIPlayerRecord* record = mRecord;
        bind(nullptr);
        record->leaveGame();
    }

private:
    static constexpr const char* kPath = "AIKnowledge/AIPlayer";

    // The player and its game record (both null or neither).
    void bind(zarn::world::IPlayer* player) {
        mRecord = dynamic_cast<IAIPlayerRecord*>(player);
        mPlayer = mRecord != nullptr ? player : nullptr;
    }
    zarn::rend::IRenderView* view() const { return mRecord != nullptr ? mRecord->getRenderView() : nullptr; }
    // The object's AI component, asked for under IID_IAIObject.
    static IAIObject* aiObjectOf(zarn::world::IObject* object) {
        return object != nullptr ? static_cast<IAIObject*>(object->queryComponent(IID_IAIObject, IID_IAIObject))
                                 : nullptr;
    }
    // The identity all wrappers share: made by the first, never freed.
    static void makeIdentity() {
        if (identityMatrix != nullptr) return;
        identityMatrix = new (std::nothrow) zarn::Mat4(zarn::Mat4::getIdentity());
        if (identityMatrix == nullptr) zarn::streamError() << "AI::Allocation failed";
    }

public:
    static inline const zarn::Mat4* identityMatrix = nullptr;

private:
    zarn::world::IPlayer* mPlayer = nullptr;
    IAIPlayerRecord* mRecord = nullptr;
};

}  // namespace vosk::qv::ai
