#pragma once
// A game server for firearms outside the real one: its multiple spawn makes and initialises the
// objects (none while told to refuse), as the server does before it announces them, and its
// removal destroys and counts them. Installed as the game while it lives.
#include <string>
#include <vector>

#include "Engine/WorldObjTemplBase/IObjectTemplate.h"
#include "Engine/WorldObject/IObject.h"
#include "../NullGameServer.h"
#include "../TestGame.h"

namespace korrin_test {

class PoolServer final : public TestGame, public NullGameServer {
public:
    PoolServer() { vosk::qv::game = this; }
    ~PoolServer() {
        if (vosk::qv::game == this) vosk::qv::game = nullptr;
    }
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
    // Installs it as the game (a server) or takes the game away (a client without a game).
    void serve(bool on) { vosk::qv::game = on ? static_cast<vosk::qv::IGame*>(this) : nullptr; }

    std::vector<vosk::zarn::world::IObject*> made;
    int destroyed = 0;
    bool refuse = false;
};

}  // namespace korrin_test
