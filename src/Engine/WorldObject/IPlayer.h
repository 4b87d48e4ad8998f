#pragma once
// A player slot, human or bot: name, id, flags, the vehicle it controls through an entry point
// and the routing of its input.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/WorldObject/IObjectManager.h"

namespace vosk::zarn::io {
struct PlayerInput;
}

namespace vosk::zarn::world {

class IObject;
class ICameraObject;
class IGamePlayer;

inline constexpr uint32_t IID_IPlayer = 50150;
inline constexpr uint32_t CID_Player = 50151;

// The bits of one family of flags (the player flags, say): each bit is given out once.
class FlagFamily32 {
public:
    // The mask of the bit, now taken. Taking a bit twice, or one outside 0 to 31, is a programming
    // error: it is reported and gives no bit.
    uint32_t take(int bit);
    uint32_t getTaken() const { return mTaken; }

private:
    uint32_t mTaken = 0;
};

// Bits to set and bits to clear.
struct Flag32Bits {
    constexpr Flag32Bits() = default;
    constexpr Flag32Bits(uint32_t setBits, uint32_t clearBits) : set(setBits), clear(clearBits) {}
    // The flag of one bit of the family: (1 << bit, 0).
    Flag32Bits(FlagFamily32& family, int bit) : set(family.take(bit)) {}

    uint32_t set = 0;
    uint32_t clear = 0;
};

class IPlayer : public IPersist {
public:
    virtual ~IPlayer() = default;
    virtual void setName(const std::string& name) = 0;
    virtual const std::string& getName() const = 0;
    virtual void setFlags(const Flag32Bits& flags) = 0;
    virtual bool testFlags(const Flag32Bits& flags) const = 0;
    virtual void handleUpdate(float time, unsigned int value) = 0;
    virtual UpdateFreqencyType getUpdateFrequencyType() = 0;
    virtual void setUpdateFrequencyType(UpdateFreqencyType type) = 0;
    virtual void handleInput(const io::PlayerInput& input, float time) = 0;
    virtual ICameraObject* getCamera() = 0;
    virtual IObject* getVehicle() = 0;
    virtual bool setVehicle(IObject* object, int inputId) = 0;
    virtual int getInputId() = 0;
    virtual int getId() = 0;
    virtual void setId(int id) = 0;
    virtual void setIsRemote(bool) {}
    virtual bool getIsRemote() { return false; }
    virtual void setIsAIPlayer(bool) {}
    virtual bool getIsAIPlayer() { return false; }
    // The game's record of this player (IGamePlayer.h), reached without a cross cast; null for a
    // player the game did not make.
    virtual IGamePlayer* getGamePlayer() { return nullptr; }
};

}  // namespace vosk::zarn::world
