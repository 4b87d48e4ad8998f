#pragma once
// The networkable component of a replicated object: it samples the object on the server, writes
// the parts that changed into a bit stream, reads them back on a client and moves the client's copy
// between samples. The network manager and the ghost stream drive it through INetworkable; the
// owner object and the prediction are reached through INetworkableObject; the per-template
// replication settings are an INetworkableInfo.
#include <cstdint>
#include <list>
#include <string>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {
class IObject;
}

namespace vosk::zarn::io {

class BitStream;
struct BaseLineData;

inline constexpr uint32_t IID_INetworkable = 0x58165FFE;
inline constexpr uint32_t IID_INetworkableObject = 0x57F7B4D2;
inline constexpr uint32_t IID_INetworkableInfo = 0xBB1FD9FC;
inline constexpr uint32_t CID_NetworkableInfo = 0x56C404FE;

// The component classes, one per kind of replicated object.
inline constexpr uint32_t CID_SimpleObjectNetworkable = 39000;
inline constexpr uint32_t CID_RotationalBundleNetworkable = 39001;
inline constexpr uint32_t CID_FreeCameraNetworkable = 39002;
inline constexpr uint32_t CID_QVSoldierNetworkable = 39003;
inline constexpr uint32_t CID_SpringNetworkable = 39004;
inline constexpr uint32_t CID_ItemNetworkable = 39005;
inline constexpr uint32_t CID_KitNetworkable = 39006;
inline constexpr uint32_t CID_PlayerControlObjectNetworkable = 39007;
inline constexpr uint32_t CID_ProjectileNetworkable = 39008;
inline constexpr uint32_t CID_FireArmsNetworkable = 39009;
inline constexpr uint32_t CID_ControlPointNetworkable = 39010;
inline constexpr uint32_t CID_EngineNetworkable = 39011;

// How a client moves its copy of an object between the samples it receives.
enum PredictionMode : int { PMNone = 0, PMLinear = 1, PMCubic = 2, PMUsePhysics = 3 };

// The named replication settings that templates refer to (see world::NetworkableInfo).
class INetworkableInfo : public vosk::zarn::IBase {
public:
    virtual void setName(const std::string& name) = 0;
    virtual const std::string& getName() const = 0;
    virtual int getID() const = 0;
    virtual void setID(int id) = 0;
    virtual void setPredictionMode(PredictionMode mode) = 0;
    virtual PredictionMode getPredictionMode() const = 0;
    virtual void setBasePriority(float priority) = 0;  // above 255 is stored as 255
    virtual float getBasePriority() const = 0;
    virtual void setIsUnique(bool unique) = 0;  // the part never shares a group
    virtual bool getIsUnique() const = 0;
    virtual void setForceNetworkableId(bool force) = 0;  // the part gets an id of its own
    virtual bool getForceNetworkableId() const = 0;
    virtual int getIsControlledBy() const = 0;
    virtual void setIsControlledBy(int controller) = 0;
    virtual bool getHasOrientation() const = 0;
    virtual void setHasOrientation(bool has) = 0;
    virtual bool getHasYaw() const = 0;
    virtual bool getHasPitch() const = 0;
    virtual bool getHasRoll() const = 0;
    virtual void setHasYaw(bool has) = 0;
    virtual void setHasPitch(bool has) = 0;
    virtual void setHasRoll(bool has) = 0;

protected:
    ~INetworkableInfo() = default;
};

// The manager of the named infos, the IO singleton networkableInfoManager (Engine/IoResource/IoModule.h).
inline constexpr uint32_t IID_INetworkableInfoManager = 0x8E29A2FD;
inline constexpr uint32_t CID_NetworkableInfoManager = 0xCCCCE9FB;

class INetworkableInfoManager : public IBase {
public:
    // The info of that exact name (case matters), which is marked used; null for an empty or
    // unknown name.
    virtual const INetworkableInfo* getInfo(const std::string& name) const = 0;
    // The info of that id, marked used; null when unknown.
    virtual const INetworkableInfo* getInfo(int id) const = 0;
    virtual void deleteInfo(const std::string& name) = 0;
    virtual void deleteInfo(int id) = 0;
    // Takes the info out of the lookups; it stays allocated for those that hold it.
    virtual void deleteInfo(const INetworkableInfo* info) = 0;
    virtual const INetworkableInfo* getActiveNetworkableInfo() const = 0;
    virtual void setActiveNetworkableInfo(const INetworkableInfo* info) = 0;
    // A new info of that name, made the active one; null (and no active info) when the name exists.
    virtual INetworkableInfo* createNewInfo(const std::string& name) = 0;
    // The script file that defined the info; empty when unknown or made outside a script.
    virtual const std::string& getWorkingFolderAndFile(const std::string& name) const = 0;
    // The infos that some lookup touched, by ascending id.
    virtual const std::list<const INetworkableInfo*>& getAllUsedTemplates() const = 0;

protected:
    ~INetworkableInfoManager() = default;
};

// The component's own object-facing part: the prediction, and the owner the network manager files
// the component under.
class INetworkableObject : public vosk::zarn::IBase {
public:
    // Moves the owner to the state the received samples give for `now` (milliseconds on the clock
    // of the receive times).
    virtual void predict(float now) = 0;

    virtual vosk::zarn::world::IObject* getObject() const = 0;
    // The link's own field that getObject reads, for a walk of many links a frame; null: there is
    // none, ask getObject.
    virtual vosk::zarn::world::IObject* const* objectField() const { return nullptr; }
    // The player whose vehicle the object rides with, -1 for none.
    virtual void setControllingPlayerId(int) {}
    virtual int getControllingPlayerId() const { return -1; }

protected:
    ~INetworkableObject() = default;
};

class INetworkable : public vosk::zarn::IBase {
public:
    // Binds the component to its world object (an IObject*); false only when its sample ring
    // cannot be had. The info is attached after it.
    virtual bool init(void* object) = 0;
    // The bits a ghost update may carry.
    virtual uint32_t getGhostStateMask() const = 0;
    // Once per server frame: samples the object and ORs the bits of what changed into *mask.
    virtual void updateStateMask(unsigned int* mask) = 0;
    // Writes the fields `mask` selects; false when the stream failed (its error is then cleared).
    // A null baseline writes absolute state. `precision` is one of the StatePrecision values.
    virtual bool getNetUpdate(BitStream& stream, BaseLineData* baseline, unsigned int mask, int precision) = 0;
    // Whether a ghost update's bits (no baseline) follow from the mask and the stream's reference
    // alone, the positions relative to it written with writeReferencedVector and the room asked
    // for with roomFor, and the write changes nothing: one write is then copied into every
    // connection's packet.
    virtual bool getGhostWriteShared() const { return false; }
    // Reads one update received at `time` (milliseconds); `first` puts the object at once at the
    // received state.
    virtual void setNetUpdate(BitStream& stream, float time, bool first, BaseLineData* baseline) = 0;
    // Appends the component's baseline record; false stops the caller's walk.
    virtual bool getBaseLine(BaseLineData& baseline) = 0;
    // The fewest bits a write can need.
    virtual unsigned getMinimumBitSize() const { return 0; }

    // The base fields that the network manager, the game server and the ghost stream set and read.
    virtual uint16_t getNetworkId() const = 0;  // 0 until the network manager sets it
    virtual void setNetworkId(uint16_t id) = 0;
    virtual float getBasePriority() const = 0;  // default 1.0
    virtual void setBasePriority(float priority) = 0;
    virtual const INetworkableInfo* getNetworkableInfo() const = 0;
    virtual void setNetworkableInfo(const INetworkableInfo* info) = 0;
    virtual bool getEnabled() const = 0;  // a client's ghost that was removed is disabled
    virtual void setEnabled(bool enabled) = 0;
    virtual bool getAuthority() const = 0;
    virtual void setAuthority(bool authority) = 0;
    // Set while a client holds the object as a ghost (the ghost stream enabled it, or the game
    // enabled ghosting); cleared when the ghost is removed. Ghost scoping reads it on the server.
    virtual bool getGhosted() const = 0;
    virtual void setGhosted(bool ghosted) = 0;
    // Set when the game server has told the clients to create the object (rather than the level
    // making it on every client).
    virtual bool getCreatedOnAllClients() const { return false; }
    virtual void setCreatedOnAllClients(bool) {}

protected:
    ~INetworkable() = default;
};

}  // namespace vosk::zarn::io
