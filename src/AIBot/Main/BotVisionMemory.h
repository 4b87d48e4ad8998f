#pragma once
// The bot's memory of spotted objects: the memory object that owns one remembered record, and the
// helpers the vision sweep and the memory check share: which object a sight line passes through
// with the sighted one, where a soldier's body centre is, whether a sphere lies in a view cone,
// and whether an object is traced coarsely.
#include <new>

#include "AIBot/Main/BotMain.h"
#include "AIBot/SpottedObject.h"
#include "Engine/Math/Frustum.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class AIObject;
class IAIObject;
class Information;

// Owns one record from the records' pool: a new record has every flag, count and array zero; the
// record goes back to its pool with the memory object. A record the pool could not give leaves the
// memory object empty (`getRecord()` null).
class BotMain::VisionMemoryObject {
public:
    explicit VisionMemoryObject(unsigned int handle) : mRecord(new (std::nothrow) SpottedObject(handle)) {
        if (mRecord == nullptr) return;
        mRecord->firedAt = false;
        for (int i = 0; i < SpottedObject::kWeapons; ++i) mRecord->firedDamage[i] = mRecord->dealtDamage[i] = 0.0f;
    }
    ~VisionMemoryObject() { delete mRecord; }
    VisionMemoryObject(const VisionMemoryObject&) = delete;
    VisionMemoryObject& operator=(const VisionMemoryObject&) = delete;
    SpottedObject* getRecord() const { return mRecord; }

private:
    SpottedObject* mRecord;
};

namespace vision {

// The object a sight line to the candidate also passes through, which must not block it: for a
// soldier, the vehicle it occupies when that vehicle exposes its soldier; for a unit that exposes
// its soldier, the occupier. Null when there is none (and always without a unit plug-in).
IAIObject* relatedObject(Information* candidate, int side);

// Whether the sphere lies inside all six world planes of the frustum (n.p + d <= r for each).
bool sphereInFrustum(const zarn::Frustum& frustum, const zarn::Pos3& centre, float radius);

// Whether the object is a bot's whose level of detail is below full: such a bot is traced coarsely.
bool tracedCoarsely(Information* information);

}  // namespace vision

}  // namespace vosk::qv::ai
