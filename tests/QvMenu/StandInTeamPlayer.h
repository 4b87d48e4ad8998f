#pragma once
// A player the game keeps a record of, for the HUD and notice tests: his team and whether he
// lives; his other statistics are 0 and count nothing.
#include <cstdint>

#include "Engine/WorldObject/IGamePlayer.h"
#include "Engine/WorldObject/Player.h"

namespace korrin_test {

class TeamPlayer : public vosk::zarn::world::Player, public vosk::zarn::world::IGamePlayer {
public:
    void setTeam(int value) { team = value; }
    vosk::zarn::world::IGamePlayer* getGamePlayer() override { return this; }
    int getTeam() const override { return team; }
    bool getIsAlive() const override { return alive; }
    int getScore() const override { return 0; }
    int getKills() const override { return 0; }
    int getDeaths() const override { return 0; }
    double getTimeConnected() const override { return 0; }
    vosk::zarn::world::IObject* getDefaultCamera() const override { return nullptr; }
    void addDeath() override {}
    void addKill() override {}
    void addCapture() override {}
    void addTK() override {}
    void addAttack() override {}
    void addDefence() override {}
    void addScore(int) override {}
    void addVehicleDestroyed(uint32_t) override {}
    // The object he rides when a test sets one (no entry point needed), else the player's own.
    vosk::zarn::world::IObject* getVehicle() override { return ridden != nullptr ? ridden : Player::getVehicle(); }
    int team = 0;
    bool alive = true;
    vosk::zarn::world::IObject* ridden = nullptr;
};

}  // namespace korrin_test
