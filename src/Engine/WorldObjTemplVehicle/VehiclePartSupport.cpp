#include "Engine/WorldObjTemplVehicle/VehiclePartSupport.h"

#include <cmath>
#include <memory>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/Io/MemStream.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPhysics.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::zarn::world {

namespace {

// The default gravity of the physics system, used while there is none.
constexpr float kDefaultGravity = -14.73f;
// Water level where no terrain is installed: below anything a vehicle can reach.
constexpr float kNoWater = -1.0e9f;

}  // namespace

float currentGravity() { return basicPhysicsSystem != nullptr ? basicPhysicsSystem->getGravity() : kDefaultGravity; }

float waterLevelAt(float x, float z) {
    return geom::terrainBase != nullptr ? geom::terrainBase->getWaterLevel(x, z) : kNoWater;
}

float groundHeightAt(float x, float z) {
    return geom::terrainBase != nullptr ? geom::terrainBase->getHeight(x, z) : 0.0f;
}

Mat4 pitchRotation(float degrees) {
    const float radians = partRadians(degrees);
    const float c = std::cos(radians), s = std::sin(radians);
    Mat4 r = Mat4::getIdentity();
    setRow(r, 1, Vec3(0.0f, c, s));
    setRow(r, 2, Vec3(0.0f, -s, c));
    return r;
}

// Six significant digits, as a stream writes a number by default; the console's own formatting
// gives that text without making a stream per number.
std::string scriptNumber(float value) { return ConsoleType<float>::format(value); }

// The lines are written straight onto the text, without a string for each.
ScriptLines& ScriptLines::line(const char* command, float value) {
    mText += command;
    mText += scriptNumber(value);
    mText += '\n';
    return *this;
}

ScriptLines& ScriptLines::line(const char* command, int value) {
    mText += command;
    mText += std::to_string(value);
    mText += '\n';
    return *this;
}

ScriptLines& ScriptLines::line(const char* command, const Vec3& v) {
    mText += command;
    mText += scriptNumber(v.x);
    mText += '/';
    mText += scriptNumber(v.y);
    mText += '/';
    mText += scriptNumber(v.z);
    mText += '\n';
    return *this;
}

ScriptLines& ScriptLines::text(const std::string& line) {
    mText += line;
    mText += '\n';
    return *this;
}

ScriptLines& ScriptLines::line(const char* command, const char* word) {
    mText += command;
    mText += word;
    mText += '\n';
    return *this;
}

namespace {

// The buffer a part's lines are gathered in before they go to the stream. The buffers are kept
// from part to part, so that saving a part allocates nothing once they have grown: one for each
// part being written at once on the thread (a base that wrote a part would nest another).
class PartBuffer {
public:
    PartBuffer() {
        Pool& pool = sPool;
        if (pool.depth == pool.buffers.size()) pool.buffers.emplace_back(new io::MemStream());
        mBuffer = pool.buffers[pool.depth++].get();
        mBuffer->clear();
    }
    ~PartBuffer() { --sPool.depth; }
    PartBuffer(const PartBuffer&) = delete;
    PartBuffer& operator=(const PartBuffer&) = delete;
    io::MemStream* get() const { return mBuffer; }

private:
    struct Release {
        void operator()(io::MemStream* buffer) const { buffer->release(); }
    };
    struct Pool {
        std::vector<std::unique_ptr<io::MemStream, Release>> buffers;
        size_t depth = 0;
    };
    static thread_local Pool sPool;
    io::MemStream* mBuffer;
};
thread_local PartBuffer::Pool PartBuffer::sPool;

}  // namespace

bool writePartScript(io::IStream* stream, const std::function<bool(io::IStream*)>& base, const ScriptLines& own) {
    // The part's own lines follow the base's in the buffer, which then goes to the stream whole.
    const PartBuffer part;
    io::MemStream* buffer = part.get();
    const std::string& ownText = own.str();
    const bool written =
        base(static_cast<io::IMemStream*>(buffer)) &&
        (ownText.empty() || buffer->write(ownText.data(), static_cast<uint32_t>(ownText.size())) == ownText.size());
    bool complete = written;
    if (written && buffer->getSize() > 0)
        complete = stream != nullptr && stream->write(buffer->getPtr(), buffer->getSize()) == buffer->getSize();
    return complete;
}

IObject* findUpByTemplateClass(IObject* object, uint32_t classId) {
    for (IObject* o = object; o != nullptr; o = o->getParent())
        if (templateClassOf(o) == classId) return o;
    return nullptr;
}

void sendToChildrenOfClass(IObject* object, uint32_t classId, TemplateMessage message) {
    for (IObject* child = object != nullptr ? object->getChild() : nullptr; child != nullptr;
         child = child->getNextSibling())
        if (templateClassOf(child) == classId) child->handleMessage(message, nullptr);
}

void attachPartNode(IPhysicsNode* node, ICompositeObject* object) {
    node->setCompositeObject(object);
    object->setComponent(IID_IPhysicsNode, node);
    if (physicsNodeManager == nullptr)
        streamError() << "No physicsNodeManager allocated.";
    else
        physicsNodeManager->addPhysicsNode(node);
}

void detachPartNode(ICompositeObject* object) {
    IPhysicsNode* node = object != nullptr ? object->getPhysicsNode() : nullptr;
    if (node == nullptr) return;
    if (physicsNodeManager != nullptr) physicsNodeManager->removePhysicsNode(node);
    object->setComponent(IID_IPhysicsNode, nullptr);
    node->release();
}

}  // namespace vosk::zarn::world
