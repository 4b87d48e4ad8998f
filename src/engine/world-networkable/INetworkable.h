#pragma once
// The networkable component of a replicated object: it writes and reads the object's state for
// replication. Only what the network manager needs so far.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {
class IObject;
}

namespace vosk::zarn::io {

class BitStream;
struct BaseLineData;

inline constexpr uint32_t IID_INetworkable = 0x58165FFE;
// The networkable component class of simple objects.
inline constexpr uint32_t CID_SimpleObjectNetworkable = 39000;
// The networkable component class of rotational bundles.
inline constexpr uint32_t CID_RotationalBundleNetworkable = 39001;
inline constexpr uint32_t IID_INetworkableObject = 0x57F7B4D2;

// Per-kind settings of networkable components.
class INetworkableInfo {
public:
    virtual bool getIsUnique() const = 0;            // the part never shares a property
    virtual bool getForceNetworkableId() const = 0;  // the part gets an id of its own
    virtual float getBasePriority() const = 0;

protected:
    ~INetworkableInfo() = default;
};

// The link from a component to the world object it belongs to.
class INetworkableObject : public vosk::zarn::IBase {
public:
    virtual vosk::zarn::world::IObject* getObject() const = 0;
    // The player whose vehicle the object rides with, -1 for none.
    virtual void setControllingPlayerId(int) {}
    virtual int getControllingPlayerId() const { return -1; }

protected:
    ~INetworkableObject() = default;
};

class INetworkable : public vosk::zarn::IBase {
public:
    virtual void init(void* owner) = 0;
    virtual uint32_t getGhostStateMask() = 0;
    virtual void updateStateMask(unsigned int* mask) = 0;
    // A null baseline writes or reads absolute state.
    virtual bool getNetUpdate(BitStream& stream, BaseLineData* baseline, unsigned int mask, int mode) = 0;
    virtual bool setNetUpdate(BitStream& stream, float time, bool flag, BaseLineData* baseline) = 0;
    virtual bool getBaseLine(BaseLineData& baseline) = 0;
    virtual unsigned getMinimumBitSize() = 0;

    // The component's base fields.
    virtual uint16_t getNetworkId() const = 0;  // 0 until the network manager sets it
    virtual void setNetworkId(uint16_t id) = 0;
    virtual float getBasePriority() const = 0;  // default 1.0
    virtual void setBasePriority(float priority) = 0;
    virtual const INetworkableInfo* getNetworkableInfo() const = 0;
    virtual void setNetworkableInfo(const INetworkableInfo* info) = 0;

protected:
    ~INetworkable() = default;
};

}  // namespace vosk::zarn::io
