// The AI's share of a simulation step and the bot players: each bot sees through a render view of
// its own, as far as the AI settings let bots see.
#include <new>
#include <string>

#include "AI/BotServices.h"
#include "AI/IAIMain.h"
#include "AIStrategicMap/IBotSpawner.h"
#include "Engine/Core/Debug.h"
#include "Engine/RendMisc/RenderView.h"
#include "Engine/WorldObject/IPlayer.h"
#include "REZudizUruruz/GameServer.h"

namespace vosk::qv {

namespace {

constexpr const char* kSourcePath = "REZudizUruruz/GameServer";

// A bot's view: its aspect, the bots' view distance, the field of view and near plane of the
// engine's view and the whole screen. Null when it cannot be made.
zarn::rend::RenderView* makeBotView() {
    auto* view = new (std::nothrow) zarn::rend::RenderView();
    if (view == nullptr) return nullptr;
    view->setAspect(GameServer::kBotViewAspect);
    if (const ai::IAISettings* settings = ai::IAISettings::instance) view->setViewDistance(settings->getViewDistance());
    if (zarn::rend::renderView != nullptr) {
        view->setFieldOfView(zarn::rend::renderView->getFieldOfView());
        view->setNearPlane(zarn::rend::renderView->getNearPlane());
    }
    view->setViewPort(zarn::Vec4(0.0f, 0.0f, 1.0f, 1.0f));
    return view;
}

// The bot is made with its view (which it keeps from then on); null, with the view gone again,
// when no player came of it.
QVPlayer* createBot(GameServer& server, const std::string& name, int team, const zarn::Pos3& position) {
    zarn::rend::RenderView* view = makeBotView();
    if (view == nullptr) return nullptr;
    const int id = server.createPlayer(name, team, view, position, true);
    QVPlayer* player = id >= 0 ? server.getPlayer(id) : nullptr;
    if (player == nullptr) {
        view->release();
        return nullptr;
    }
    player->adoptRenderView(view);
    return player;
}

}  // namespace

bool GameServer::updateAI(float stepTime) {
    Game::updateAI(stepTime);
    return false;
}

int GameServer::createAIPlayer(const std::string& name, int team, KitType kit, const zarn::Pos3& position) {
    QVPlayer* player = createBot(*this, name, team, position);
    if (player == nullptr) return -1;
    player->setKit(kit);
    player->setSpawnGroup(ai::IBotSpawner::findSuitableSpawnGroup(team));
    if (!(player->getSpawnGroup() > 0))
        zarn::Debug::constdebug(zarn::DTAssert, kSourcePath, __LINE__, "player->getSpawnGroup() > 0")
            << "Bot " << name << " could not spawn, no available spawngroup found.";
    static_cast<zarn::world::IPlayer*>(player)->setIsRemote(true);
    if (!spawnPlayer(player))
        zarn::Debug::constdebug(zarn::DTAssert, kSourcePath, __LINE__, "this->spawnPlayer(player)")
            << "Spawning of bot " << name << " failed.";
    return player->getId();
}

int GameServer::createUnspawnedAIPlayer(const std::string& name, int team) {
    QVPlayer* player = createBot(*this, name, team, zarn::Pos3(0.0f, 0.0f, 0.0f));
    if (player == nullptr) return -1;
    static_cast<zarn::world::IPlayer*>(player)->setIsRemote(true);
    return player->getId();
}

}  // namespace vosk::qv
