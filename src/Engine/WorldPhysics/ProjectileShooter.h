#pragma once
// The face through which the collision response learns who fired a projectile: a shot never hits
// the soldier of its own shooter's vehicle.
namespace vosk::zarn::world {

class IProjectileShooter {
public:
    // The id of the player that fired the projectile, -1 for none.
    virtual int getShooterPlayerId() const = 0;

protected:
    ~IProjectileShooter() = default;
};

}  // namespace vosk::zarn::world
