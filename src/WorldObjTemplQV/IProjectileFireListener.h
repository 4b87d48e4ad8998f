#pragma once
// What hears of every projectile a firearm fires: the AI's collision handler, which follows the
// bots' shots and tells the bots near a line of fire. The firearms call it through `instance`,
// null while nothing listens, and need nothing of the AI.
namespace vosk::zarn::world {

class IObject;

class IProjectileFireListener {
public:
    virtual void projectileFired(IObject* projectile) = 0;

    inline static IProjectileFireListener* instance = nullptr;

protected:
    ~IProjectileFireListener() = default;
};

}  // namespace vosk::zarn::world
