// The object manager's delayed messages and its lists of game-mode objects.
#include <algorithm>
#include <unordered_set>

#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/ObjectManager.h"

namespace vosk::zarn::world {

// ---- Game-mode lists --------------------------------------------------------------------------

namespace {
// Enters the object under its id unless the id is present.
void enterGameModeObject(ObjectMap& map, IObject* object) { map.emplace(object->getId(), object); }
void eraseGameModeObject(ObjectMap& map, IObject* object) { map.erase(object->getId()); }
int lastGameModeIndex(const ObjectMap& map) { return static_cast<int>(map.size()) - 1; }
}  // namespace

int ObjectManager::addControlPoint(IObject* object) {
    mControlPoints.push_back(object);
    return static_cast<int>(mControlPoints.size()) - 1;
}

void ObjectManager::addPco(IObject* object) { enterGameModeObject(mPcos, object); }
void ObjectManager::removePco(IObject* object) { eraseGameModeObject(mPcos, object); }

// A spawner's number is the one key its vehicles, the game events, the bots and the spawner map know
// it by. Without removals it is the map size - 1; a number a removed spawner left is given again,
// lowest first, so that two spawners never share one. A spawner whose object id is present keeps
// its number.
int ObjectManager::addObjectSpawner(IObject* object) {
    for (const auto& [number, spawner] : mObjectSpawners)
        if (spawner->getId() == object->getId()) return static_cast<int>(number);
    unsigned number = 0;
    while (mObjectSpawners.count(number) != 0) ++number;
    mObjectSpawners.emplace(number, object);
    return static_cast<int>(number);
}

void ObjectManager::removeObjectSpawner(IObject* object) {
    for (auto at = mObjectSpawners.begin(); at != mObjectSpawners.end(); ++at)
        if (at->second->getId() == object->getId()) {
            mObjectSpawners.erase(at);
            return;
        }
}

int ObjectManager::addSupplyDepot(IObject* object) {
    enterGameModeObject(mSupplyDepots, object);
    return lastGameModeIndex(mSupplyDepots);
}
void ObjectManager::removeSupplyDepot(IObject* object) { eraseGameModeObject(mSupplyDepots, object); }

IObject* ObjectManager::getObjectSpawner(int id) const {
    auto found = mObjectSpawners.find(static_cast<unsigned>(id));
    return found != mObjectSpawners.end() ? found->second : nullptr;
}

// ---- Messages ---------------------------------------------------------------------------------

void ObjectManager::postMessage(IObject* object, TemplateMessage message, float delay) {
    if (object == nullptr || object->queryInterface(IID_IObject) == nullptr) {
        streamError() << "trying to postMessage to NULL object";
        return;
    }
    if (object->isObjectDestroyed()) return;
    const float due = mMessageTime + delay;
    auto at = std::find_if(mMessages.begin(), mMessages.end(), [due](const Message& m) { return m.due > due; });
    mMessages.insert(at, Message{due, object, message});
}

bool ObjectManager::checkForMessage(IObject* object, TemplateMessage) {
    return std::any_of(mMessages.begin(), mMessages.end(), [object](const Message& m) { return m.target == object; });
}

void ObjectManager::removeAllMessagesTo(IObject* object) {
    if (mMessages.empty()) {
        mMessageRemovals.clear();
        return;
    }
    if (std::find(mMessageRemovals.begin(), mMessageRemovals.end(), object) == mMessageRemovals.end())
        mMessageRemovals.push_back(object);
}

void ObjectManager::removeAllMessagesToRec(IObject* object) {
    if (mMessages.empty()) {
        mMessageRemovals.clear();
        return;
    }
    // The walk covers the object's descendants and the siblings that follow it.
    if (IObject* child = object->getChild()) removeAllMessagesToRec(child);
    if (IObject* sibling = object->getNextSibling()) removeAllMessagesToRec(sibling);
    removeAllMessagesTo(object);
}

void ObjectManager::destroyMessages() {
    if (mMessageRemovals.empty()) return;
    if (!mMessages.empty())
        for (IObject* object : mMessageRemovals)
            mMessages.remove_if([object](const Message& m) { return m.target == object; });
    mMessageRemovals.clear();
}

void ObjectManager::dropMessagesToUnregistered() {
    destroyMessages();
    if (mMessages.empty()) return;
    std::unordered_set<const IObject*> live;
    for (const auto& [id, object] : mRegisteredObjects) live.insert(object);
    mMessages.remove_if([&live](const Message& m) { return live.count(m.target) == 0; });
}

void ObjectManager::checkMessages(float time) {
    mMessageTime += time;
    // A handler that keeps posting to itself with no delay would hold the step for ever: one call
    // delivers what was due at its start and a bounded number of messages posted meanwhile.
    size_t budget = ExtraMessagesPerCheck;
    for (auto it = mMessages.begin(); it != mMessages.end() && it->due <= mMessageTime; ++it) ++budget;
    while (!mMessages.empty() && mMessages.front().due <= mMessageTime) {
        if (budget == 0) {
            const IObjectTemplate* t = mMessages.front().target->getTemplate();
            streamWarning() << "Too many object messages in one step, the rest wait for the next step (template "
                            << (t ? t->getName() : std::string("none")) << ")";
            return;
        }
        --budget;
        const Message m = mMessages.front();
        mMessages.pop_front();
        m.target->handleMessage(m.message, nullptr);
    }
}

}  // namespace vosk::zarn::world
