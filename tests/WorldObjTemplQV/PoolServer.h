#pragma once
// A game server for firearms outside the real one: its multiple spawn makes and initialises the
// objects (none while told to refuse), as the server does before it announces them, and its
// removal destroys and counts them. Installed as the game, with a game object host that says it is
// the server, while it lives; restore() puts back the host there was before.
#include <string>
#include <utility>
#include <vector>

#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObject.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "../support/NullGameServer.h"
#include "../support/TestGame.h"

namespace korrin_test {

class PoolServer final : public TestGame, public NullGameServer {
public:
    PoolServer() : mPrevious(vosk::zarn::world::GameObjectHost::get()) { serve(true); }
    ~PoolServer() { restore(); }
    PoolServer(const PoolServer&) = delete;
    PoolServer& operator=(const PoolServer&) = delete;

    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<PoolServer*>(this);
        if (iid == vosk::qv::IID_IGame) return static_cast<vosk::qv::IGame*>(self);
        if (iid == vosk::qv::IID_IGameServer) return static_cast<vosk::qv::IGameServer*>(self);
        return nullptr;
    }
    std::string getGameLevelPath() const override { return std::string(); }
    void addScopableGhost(vosk::zarn::io::NetworkableDescriptor*) override {}
    void removeGhost(vosk::zarn::io::NetworkableDescriptor*) override {}
    void addStaticGhost(vosk::zarn::io::NetworkableDescriptor*) override {}
    using vosk::qv::Game::spawnObject;
    using vosk::qv::IGameServer::spawnObject;

    std::vector<vosk::zarn::world::IObject*>& spawnMultipleObjects(const vosk::zarn::world::IObjectTemplate* t,
                                                                   int count) override {
        made.clear();
        for (int i = 0; i < count && !refuse; ++i)
            if (vosk::zarn::world::IObject* object = t->createObject()) {
                object->init();
                made.push_back(object);
            }
        return made;
    }
    bool destroyObject(vosk::zarn::world::IObject* object) override {
        ++destroyed;
        if (object->isObjectDestroyed()) return false;
        object->destroy();
        return true;
    }
    // The game's input index the shots read.
    void setInputIndex(int32_t index) { m_currentInputIndex = index; }
    void placeScoutCamera(vosk::zarn::world::IObject* camera) override { scoutCameras.push_back(camera); }
    // The special game events the server was asked for: type and player.
    const std::vector<std::pair<int, vosk::zarn::world::IPlayer*>>& specialEvents() const { return mHost.events; }
    // The shots counted in the players' statistics: player and credited template id.
    const std::vector<std::pair<vosk::zarn::world::IPlayer*, uint32_t>>& bulletsFired() const { return mHost.bullets; }

    // Installs it as the game and the host a server (true) or a client without a game (false).
    void serve(bool on) {
        vosk::qv::game = on ? static_cast<vosk::qv::IGame*>(this) : nullptr;
        mHost.server = on;
        vosk::zarn::world::GameObjectHost::install(&mHost);
    }
    void restore() {
        if (vosk::qv::game == static_cast<vosk::qv::IGame*>(this)) vosk::qv::game = nullptr;
        if (vosk::zarn::world::GameObjectHost::get() == &mHost) vosk::zarn::world::GameObjectHost::install(mPrevious);
    }

    std::vector<vosk::zarn::world::IObject*> made;
    std::vector<vosk::zarn::world::IObject*> scoutCameras;
    int destroyed = 0;
    bool refuse = false;

private:
    // Says whether it serves; asks nothing else of the objects.
    struct Host final : vosk::zarn::world::GameObjectHost {
        bool isServer() override { return server; }
        void giveDamage(vosk::zarn::world::IObject*, float, const vosk::zarn::Pos3&) override {}
        void destroyObject(vosk::zarn::world::IObject*) override {}
        void setCamera(vosk::zarn::world::IPlayer*, vosk::zarn::world::ICameraObject*) override {}
        int getTeam(vosk::zarn::world::IPlayer*) override { return 0; }
        bool getIsAlive(vosk::zarn::world::IPlayer*) override { return false; }
        bool getActiveCombatArea(float&, float&, float&, float&) override { return false; }
        int getMaterialToGiveDamage() override { return 0; }
        bool setPositionNetworkable(vosk::zarn::world::IObject*) override { return false; }
        void addBulletsFired(vosk::zarn::world::IPlayer* player, uint32_t templateId) override {
            bullets.emplace_back(player, templateId);
        }
        void triggerSpecialGameEvent(int type, vosk::zarn::world::IPlayer* player) override {
            events.emplace_back(type, player);
        }
        bool server = true;
        std::vector<std::pair<int, vosk::zarn::world::IPlayer*>> events;
        std::vector<std::pair<vosk::zarn::world::IPlayer*, uint32_t>> bullets;
    };
    Host mHost;
    vosk::zarn::world::GameObjectHost* mPrevious = nullptr;
};

}  // namespace korrin_test
