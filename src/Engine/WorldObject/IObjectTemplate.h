#pragma once
// Object templates: the named descriptions, written in console script, from which the world makes
// objects of one kind.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {

class IObject;

inline constexpr uint32_t IID_IObjectTemplate = 50020;

// Class ids of the template base class and of the base template kinds.
inline constexpr uint32_t CID_ObjectTemplate = 37999;
inline constexpr uint32_t CID_BundleTemplate = 38001;
inline constexpr uint32_t CID_CameraTemplate = 38002;
inline constexpr uint32_t CID_EntryPointTemplate = 38007;
inline constexpr uint32_t CID_RotationalBundleTemplate = 38013;
inline constexpr uint32_t CID_SimpleObjectTemplate = 38014;
inline constexpr uint32_t CID_SpawnPointTemplate = 38026;
inline constexpr uint32_t CID_FreeCameraTemplate = 38027;
// The template class of soldiers.
inline constexpr uint32_t CID_QVSoldierTemplate = 38035;

// Bits of a template's flag word. Other bits are kept as they are and mean nothing here.
enum ObjectTemplateFlags : uint32_t {
    OTFSaveInSeparateFile = 1,
    OTFCreateNotInGrid = 2,
    OTFCreateInvisible = 4,
    OTFCreateVisibleInEditor = 8,
    OTFIsNotSaveable = 16,
    OTFTemplateHasBeenUsed = 32,  // an object made from the template has been initialised
    OTFPreCacheObject = 64,
};

class IObjectTemplate : public vosk::zarn::IPersist {
public:
    virtual void setName(const std::string& name) = 0;
    virtual const std::string& getName() const = 0;
    virtual void setId(uint32_t id) = 0;
    virtual uint32_t getId() const = 0;
    virtual uint32_t getFlags() const = 0;
    // The flag word becomes (flags | set) & ~clear: a bit named in both ends up clear.
    virtual void updateFlags(uint32_t set, uint32_t clear) = 0;
    // The template as the class the id names (its own class or one it is built on), or null.
    virtual void* queryImplementation(uint32_t classId) = 0;
    // A new object of the template's kind, with this template as its template.
    virtual IObject* createObject() const = 0;
    // Components shared by the template's objects, one per interface id; null empties the entry.
    virtual void setComponent(uint32_t iid, IBase* component) = 0;
    // The component stored under `iid` asked for `wantedIid`; no reference is added.
    virtual IBase* queryComponent(uint32_t iid, uint32_t wantedIid) const = 0;
    // Makes, initialises and destroys one object so that what it loads is loaded before play.
    virtual void preCache() const = 0;
    // The factor on an object's bounding radius in the size culling of frustum queries.
    virtual void setCullRadiusScale(float scale) = 0;
    virtual float getCullRadiusScale() const = 0;
    // The name of the networkable info that replicates the template's objects; empty: none.
    virtual void setNetworkableInfo(const std::string& name) = 0;
    virtual const std::string& getNetworkableInfo() const = 0;

protected:
    ~IObjectTemplate() = default;
};

}  // namespace vosk::zarn::world
