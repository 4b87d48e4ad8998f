#pragma once
// The in-game HUD as the game rules reach it: the vehicle display of the local player and the
// scope overlay. A
// dedicated server shows no HUD: `instance` stays null there.
namespace vosk::zarn::world {
class IPlayerObject;
}

namespace vosk::qv::menu {

// The vehicle display: the local player, or a player in the local player's vehicle, entered or
// left the vehicle.
class Vehicle {
public:
    virtual void enterVehicle(zarn::world::IPlayerObject* /*vehicle*/, bool /*isLocalPlayer*/) {}
    virtual void exitVehicle(zarn::world::IPlayerObject* /*vehicle*/, bool /*isLocalPlayer*/) {}

protected:
    ~Vehicle() = default;
};

class HudManager {
public:
    // The vehicle display, or null.
    virtual Vehicle* getVehicle() { return nullptr; }
    // Shows or hides the scope overlay (the scout view shows it).
    virtual void enableScope(bool) {}

    // The game's HUD manager, or null.
    inline static HudManager* instance = nullptr;

protected:
    ~HudManager() = default;
};

}  // namespace vosk::qv::menu
