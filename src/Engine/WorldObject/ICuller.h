#pragma once
// The spatial cullers behind the object manager's grid, and the object filter of its queries.
//
// A culler stores a pointer-wide value per entry: the object manager gives it the object's
// IObject pointer, and the queries hand the objects back as IObject pointers. Handles are
// pointer-wide too; CullerUnchanged (all ones) is updateObject's "entry stays as it was".
#include <cstdint>
#include <utility>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Frustum.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {

class IObject;

inline constexpr uint32_t IID_ICuller = 50005;
inline constexpr uint32_t CID_QuadTreeCuller = 50006;
inline constexpr uint32_t CID_BinTreeCuller = 50007;

using CullerHandle = uintptr_t;
using CullerObject = uintptr_t;
inline constexpr CullerHandle CullerUnchanged = ~CullerHandle(0);

// The filter passed to object queries: predicate keeps or drops an object; getFlags gives a
// mask (bit 0x2 asks for visible objects only, 0x2000000 for root objects only).
class ObjectPredicator {
public:
    virtual bool predicate(IObject* object) = 0;
    virtual uint32_t getFlags() = 0;
    virtual bool performCulling(IObject* object) = 0;
    // True, with the mask, when predicate keeps exactly the objects whose flag word holds every bit
    // of it: a walk over many entries then tests the flags itself.
    virtual bool keepsByFlagsOnly(uint32_t& /*mask*/) { return false; }

protected:
    ~ObjectPredicator() = default;
};

// Keeps the objects whose flag word holds every bit of the mask.
class ObjectFlagPredicator : public ObjectPredicator {
public:
    explicit ObjectFlagPredicator(uint32_t mask) : mFlags(mask) {}
    bool predicate(IObject* object) final;
    bool keepsByFlagsOnly(uint32_t& mask) final {
        mask = mFlags;
        return true;
    }
    uint32_t getFlags() override { return mFlags; }
    bool performCulling(IObject*) override { return true; }

protected:
    uint32_t mFlags;
};

using RayCandidates = std::vector<std::pair<float, IObject*>>;

class ICuller : public IPersist {
public:
    // Enters an object; its handle, 0 when it was not entered.
    virtual CullerHandle createObject(const Vec3& position, float radius, CullerObject object) = 0;
    // Builds a fixed spatial tree; only the quad-tree culler has one.
    virtual void initQuadTree(const Vec3& centre, float side, float minSize, float radius) = 0;
    virtual void destroyObject(CullerHandle handle) = 0;
    // The entry's (possibly new) handle, or CullerUnchanged.
    virtual CullerHandle updateObject(CullerHandle handle, const Vec3& position, float radius) = 0;
    virtual void optimize() = 0;
    virtual void clear() = 0;
    virtual void getAllObjects(std::vector<CullerObject>& out) = 0;
    // Direction query: objects near the segment from start to start + direction, with a key each.
    virtual void getObjects(const Pos3& start, const Vec3& direction, RayCandidates& out) = 0;
    // Sphere query.
    virtual void getObjects(const Vec3& centre, float radius, std::vector<IObject*>& out,
                            ObjectPredicator* predicate) = 0;
    // Frustum query: wholly inside and crossing the boundary.
    virtual void getObjects(const Frustum& frustum, std::vector<IObject*>& inside, std::vector<IObject*>& partial,
                            ObjectPredicator* predicate) = 0;
    virtual void clearGetObjects() = 0;
    virtual void appendGetObjects(const Vec3& centre, float radius, std::vector<IObject*>& out,
                                  ObjectPredicator* predicate) = 0;

protected:
    ~ICuller() = default;
};

}  // namespace vosk::zarn::world
