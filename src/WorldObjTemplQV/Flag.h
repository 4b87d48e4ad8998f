#pragma once
// Capture the flag. A flag base stands in a level for one team; on the game server it makes that
// team's flag from its flag template and keeps it at its offset while the flag is at home. An enemy
// on foot who comes within the base's radius takes the flag into item slot 7 of his soldier; a
// carrier who reaches his own base while his own flag is home captures it. A flag that falls with
// its carrier lies on the ground: a defender who touches it returns it, an attacker takes it up
// again, and after the template's time to respawn it goes home by itself. Capture, taking and
// return are scored by the game.
#include <cstdint>
#include <string>

#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "WorldObjTemplQV/GameTemplateKind.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "WorldObjTemplQV/Item.h"

namespace vosk::zarn::world {

inline constexpr uint32_t CID_FlagBaseTemplate = 38050;

class FlagBase;
class FlagTemplate;
class FlagBaseTemplate;

// The score messages of the flag's events.
enum FlagScore : int { FlagCaptured = 0, FlagTaken = 1, FlagReturned = 2 };

class Flag final : public Item {
public:
    // The item; always on the update list and dynamic. The return time starts at the template's
    // time to respawn.
    explicit Flag(const FlagTemplate* objectTemplate);

    // The simple object's init, then the object manager's flag list.
    void init() override;
    // The flag's own step, in place of the item's turning: nothing without a base, at home or with
    // update flag 4; held in hand its return time stays full; lying, the time runs down and the
    // flag goes home below 0, else the nearest living defender on foot within the template's
    // radius returns it, else the nearest living attacker on foot takes it.
    void handleUpdate(float frameTime, unsigned int flags) override;
    // A living player takes the flag into his soldier's slot 7, is its holder and scored for
    // taking it; a dead one is refused and nothing changes.
    void handlePickup(IPlayer* player, IPlayerObject* soldier) override;
    // The flag leaves the soldier and its holder and is shown again. A living carrier captures it
    // (scored, and the flag goes home); a dead one's flag lies where he fell, 1.5 above the
    // ground, upright on the ground's slope.
    void handleDrop(IPlayer* player, IPlayerObject* soldier) override;

    // Home to the base with the full return time, shown.
    void reSpawn();
    void setFlagBase(FlagBase* base) { mFlagBase = base; }
    FlagBase* setFlagBase() const { return mFlagBase; }
    float getReturnTimeLeft() const { return mReturnTimeLeft; }
    const FlagTemplate* getFlagTemplate() const;

    // The flag behind an object of the flag template class, or null.
    static Flag* of(IObject* object);

protected:
    // Leaves the base without a flag, so that it makes a new one rather than use one that is gone.
    ~Flag() override;

private:
    float mReturnTimeLeft = -1.0f;
    FlagBase* mFlagBase = nullptr;
};

class FlagBase final : public SimpleObject {
public:
    // The simple object, on the update list; the flag at base, none made yet.
    explicit FlagBase(const FlagBaseTemplate* objectTemplate);

    // The base's step (nothing with update flag 4): on the server the flag is made while there is
    // none; with the flag home, carriers of the base's team on foot within the radius capture,
    // then the nearest enemy on foot within it takes the flag.
    void handleUpdate(float frameTime, unsigned int flags) override;
    // Moves the base; a flag resting at it moves along.
    void setAbsolutePosition(const Pos3& position) override;

    // The flag is home and placed at the base.
    void reSpawnFlag();
    void setFlagAtBase(bool atBase) { mFlagAtBase = atBase; }
    bool getFlagAtBase() const { return mFlagAtBase; }
    Flag* getFlag() const { return mFlag; }
    // Forgets the flag (it is gone).
    void flagGone(const Flag* flag) {
        if (mFlag == flag) mFlag = nullptr;
    }
    const FlagBaseTemplate* getFlagBaseTemplate() const;

protected:
    // Leaves the flag without a base.
    ~FlagBase() override;

private:
    // Makes the flag from the template on the server; false (reported) when none was made.
    bool createFlag(const FlagBaseTemplate& t);
    // The flag at the base's position plus the offset, turned by the template's rotation.
    void placeFlag();

    bool mFlagAtBase = true;
    Flag* mFlag = nullptr;
};

// An item template: answers its own class id and the item's. Its item index starts at 7. Within its
// radius a lying flag is taken up or returned; it goes back to its base after the time to respawn
// (seconds; -1 at once). Its script form is the bundle template's: neither setting is written.
class FlagTemplate final : public GameTemplateKind<FlagTemplate, ItemTemplate, CID_FlagTemplate> {
public:
    FlagTemplate() { setItemIndex(7); }
    IObject* createObject() const override;

    void setRadius(float radius) { mRadius = radius; }
    float getRadius() const { return mRadius; }
    void setTimeToReSpawn(float seconds) { mTimeToReSpawn = seconds; }
    float getTimeToReSpawn() const { return mTimeToReSpawn; }

private:
    float mRadius = 0.0f;  // until a script sets it
    float mTimeToReSpawn = -1.0f;
};

// The home of a team's flag: the flag template it makes (a name, looked up when the flag is made),
// where the flag rests from the base and how it is turned (degrees), the base's team and the
// radius within which it is taken or a flag captured. Answers its own class id, the simple
// object's and the object template's only. Its script form is the simple object template's: none
// of these settings is written.
class FlagBaseTemplate final : public GameTemplateKind<FlagBaseTemplate, SimpleObjectTemplate, CID_FlagBaseTemplate> {
public:
    IObject* createObject() const override;

    void setFlagLocation(const Vec3& offset, const Vec3& rotation) {
        mFlagOffset = offset;
        mFlagRotation = rotation;
    }
    const Vec3& getFlagOffset() const { return mFlagOffset; }
    const Vec3& getFlagRotation() const { return mFlagRotation; }
    void setTeam(int team) { mTeam = team; }
    int getTeam() const { return mTeam; }
    void setRadius(float radius) { mRadius = radius; }
    float getRadius() const { return mRadius; }
    void setFlagTemplate(const std::string& name) { mFlagTemplate = name; }
    const std::string& getFlagTemplate() const { return mFlagTemplate; }

private:
    Vec3 mFlagOffset{0.0f, 0.0f, 0.0f};
    Vec3 mFlagRotation{0.0f, 0.0f, 0.0f};
    int mTeam = 0;         // until a script sets it
    float mRadius = 0.0f;  // until a script sets it
    std::string mFlagTemplate;
};

}  // namespace vosk::zarn::world
