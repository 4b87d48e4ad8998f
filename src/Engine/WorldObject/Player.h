#pragma once
// The base player: a player slot with a name, an id, the flag word and the vehicle it controls
// through an entry point. The game's player record derives from it.
#include <cstdint>
#include <string>

#include "Engine/Io/IConsoleSaveable.h"
#include "Engine/WorldObject/IPlayer.h"

namespace vosk::zarn::world {

class IEntryPointObject;

// The player flags, given out from the family in this order.
extern FlagFamily32 playerFlagFamily;
extern const Flag32Bits PFIsAi;       // bit 0
extern const Flag32Bits PFIsNetwork;  // bit 1
extern const Flag32Bits PFHasUpdate;  // bit 2

class Player : public IPlayer, public io::IConsoleSaveable, public RefCounted {
public:
    Player() = default;
    ~Player() override = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t getClassID() const override { return CID_Player; }

    void setName(const std::string& name) override { mName = name; }
    const std::string& getName() const override { return mName; }
    void setFlags(const Flag32Bits& flags) override { mFlags = updateFlags(mFlags, flags); }
    bool testFlags(const Flag32Bits& flags) const override;
    void handleUpdate(float, unsigned int) override {}
    UpdateFreqencyType getUpdateFrequencyType() override { return mUpdateFrequencyType; }
    void setUpdateFrequencyType(UpdateFreqencyType type) override { mUpdateFrequencyType = type; }
    void handleInput(const io::PlayerInput& input, float time) override;
    ICameraObject* getCamera() override { return mCamera; }
    IObject* getVehicle() override { return mVehicle; }
    // Leaves the current entry point and enters the one of the object's tree for the input id.
    bool setVehicle(IObject* object, int inputId) override;
    int getInputId() override { return mInputId; }
    int getId() override { return mId; }
    void setId(int id) override {
        if (mId == -1) mId = id;
    }

    // "Player.create <class> <name>", then the AI and network flags, one command a line. A name
    // that could change the script's lines is not written: the player is passed over with a warning.
    bool makeScript(io::IStream* stream) override;

    static uint32_t updateFlags(uint32_t value, const Flag32Bits& flags) { return (value | flags.set) & ~flags.clear; }

protected:
    uint32_t mFlags = 0;
    std::string mName;
    // Not held: the player keeps no references on its entry point, vehicle or camera.
    IEntryPointObject* mEntryPoint = nullptr;
    IObject* mVehicle = nullptr;
    ICameraObject* mCamera = nullptr;
    int mInputId = -1;
    UpdateFreqencyType mUpdateFrequencyType = 0;
    int mId = -1;
};

}  // namespace vosk::zarn::world
