/*
 * Runs named operations from text arguments and makes them reachable by name and by id. A call
 * goes through Object::execute, which checks the count, has compile pack the texts into a block
 * and hands that block to executeBinary. ObjectWrapper and Wrapper translate between this model
 * and the registry's in opposite directions, with flags on one side and a binding type on the
 * other. Manager::registerObjects gives out ids, fills the name indexes and passes new wrappers to
 * the registry; those wrappers later ask the manager for display names and active instances.
 */
#include "engine/console/Console2Manager.h"

#include <strings.h>

#include <cstring>
#include <list>
#include <typeinfo>

#include "Engine/Core/Debug.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::console {

Manager* manager = new Manager();

// ---- Object -------------------------------------------------------------------------------

int Object::executeBinary(const unsigned char*, size_t, int, std::string*, void*) const { return 0; }
// Zero bytes counts as success in execute, so an operation that keeps both defaults runs nothing
// and gives an empty text.
int Object::compile(const std::string*, int, unsigned char*, size_t) const { return 0; }

std::string Object::execute(const std::string* args, int count, void* object) const {
    if (count > getMaxNumArgs()) return "ERROR, To many args";
    // The second test still stops a negative count when an operation's own minimum is below zero.
    if (count < getMinNumArgs() || count < 0) return "ERROR, To few args";
    unsigned char buffer[PackedArgsSize];
    const int packed = compile(args, count, buffer, sizeof buffer);
    if (packed < 0) return "ERROR, Args too long, at most " + std::to_string(PackedArgsSize) + " bytes";
    std::string result;
    // Only the first `packed` bytes of the buffer are initialised, so that length is passed and
    // not the capacity.
    executeBinary(buffer, static_cast<size_t>(packed), count, &result, object);
    return result;
}

bool Object::canWorkOnObject(const char* name) const {
    if (name == nullptr || mObjectName == nullptr) return false;
    return name == mObjectName || strcasecmp(name, mObjectName) == 0;
}

// ---- ObjectWrapper ------------------------------------------------------------------------

ObjectWrapper::ObjectWrapper(ConsoleObject* binding)
    : Object(binding->getFunctionName(), binding->getObjectName()), mBinding(binding) {}

// The names held by the Object base are pointers obtained from the binding, so the binding has to
// stay alive as long as this wrapper.
ObjectWrapper::~ObjectWrapper() { delete mBinding; }

int ObjectWrapper::getMaxNumArgs() const { return mBinding->getMaxNoArgs(); }
int ObjectWrapper::getMinNumArgs() const { return mBinding->getMinNoArgs(); }

const char* ObjectWrapper::getArgTypeName(int index) const {
    // The registry numbers arguments from 0 and keeps the return type apart, so index 1 here is
    // its argument 0.
    return index == 0 ? mBinding->getReturnType() : mBinding->getArgType(index - 1);
}

// A read-only property with a return value gives 0x40 | 0x08 | 0x02 = 0x4a. OFWorksOnObject is
// never set, so callers look for no active instance before running a wrapped binding.
unsigned int ObjectWrapper::getFlags() const {
    unsigned int flags = OFWrappedBinding;
    if (!mBinding->hasReturnValue()) flags |= OFNoReturnValue;
    switch (mBinding->getType()) {
        case CTProperty: flags |= OFReadable | OFSettable | OFProperty; break;
        case CTReadOnlyProperty: flags |= OFReadable | OFProperty; break;
        case CTSetOnlyProperty: flags |= OFSettable | OFProperty; break;
        default: break;
    }
    return flags;
}

int ObjectWrapper::compile(const std::string* args, int count, unsigned char* buffer, size_t capacity) const {
    size_t used = 0;
    for (int i = 0; i < count; ++i) {
        const size_t n = args[i].size();
        // `used` never exceeds `capacity`, so the subtraction cannot wrap. With 256 bytes, a
        // single text of 255 characters just fits beside its terminator and one of 256 is refused.
        if (n + 1 > capacity - used) return -1;
        std::memcpy(buffer + used, args[i].data(), n);
        buffer[used + n] = 0;
        // The texts "ab" and "c" take 3 and 2 bytes, so the packed size is 5.
        used += n + 1;
    }
    return static_cast<int>(used);
}

// Undoes compile by splitting the block at its zero bytes. The binding runs only once all `count`
// texts have been found, and a null `result` drops the text but not the run.
int ObjectWrapper::executeBinary(const unsigned char* data, size_t size, int count, std::string* result, void*) const {
    // A binding takes at most ConsoleMaxArgs arguments.
    if (count > ConsoleMaxArgs) {
        if (result != nullptr) *result = "ERROR, To many args";
        return 0;
    }
    std::string args[ConsoleMaxArgs];
    size_t used = 0;
    for (int i = 0; i < count; ++i) {
        // The search is bounded by the bytes left, so a block without a final terminator ends in
        // the error below instead of a read past its end.
        const void* end = used < size ? std::memchr(data + used, 0, size - used) : nullptr;
        if (end == nullptr) {
            if (result != nullptr) *result = "ERROR, Packed args are cut short";
            return static_cast<int>(used);
        }
        const size_t n = static_cast<size_t>(static_cast<const unsigned char*>(end) - (data + used));
        args[i].assign(reinterpret_cast<const char*>(data + used), n);
        used += n + 1;
    }
    // A negative count skips the loop above and reaches the binding as 0.
    std::string text = mBinding->execute(args, count < 0 ? 0 : count);
    if (result != nullptr) *result = std::move(text);
    return static_cast<int>(used);
}

// ---- Wrapper ------------------------------------------------------------------------------

Wrapper::Wrapper(Object* object, const Manager* owner, bool ownsObject)
    : mObject(object), mOwner(owner), mOwnsObject(ownsObject) {}

Wrapper::~Wrapper() {
    if (mOwnsObject) delete mObject;
}

// The variable needs its namespace here because this member function hides it. It is read at each
// call, so a wrapper without an owner follows the global manager.
const Manager& Wrapper::manager() const { return mOwner != nullptr ? *mOwner : *console::manager; }

// Null stays null, meaning there is no such type; a type without a display name is shown under its
// own type name.
const char* Wrapper::displayName(const char* typeName) const {
    if (typeName == nullptr) return nullptr;
    const char* display = manager().getNameForType(typeName);
    return display != nullptr ? display : typeName;
}

// The reverse of the switch in ObjectWrapper::getFlags. OFProperty is not consulted: flags 0x4a
// have OFReadable without OFSettable and give CTReadOnlyProperty.
int Wrapper::getType() const {
    const unsigned int flags = mObject->getFlags();
    const bool readable = (flags & OFReadable) != 0;
    const bool settable = (flags & OFSettable) != 0;
    if (readable && settable) return CTProperty;
    if (readable) return CTReadOnlyProperty;
    if (settable) return CTSetOnlyProperty;
    return CTMethod;
}

void* Wrapper::getActiveObject() const {
    if ((mObject->getFlags() & OFWorksOnObject) == 0) return nullptr;
    const char* objectName = mObject->getObjectName();
    const Object* property = manager().getObjectProperty(objectName != nullptr ? objectName : "");
    // A property that needs an instance itself is not followed, so the search for an instance is
    // one step deep.
    if (property == nullptr || (property->getFlags() & OFWorksOnObject) != 0) return nullptr;
    return property->getReturnObjectPtr(nullptr);
}

bool Wrapper::isActive() const {
    if ((mObject->getFlags() & OFWorksOnObject) == 0) return true;
    void* active = getActiveObject();
    // The converter is asked even for a null instance, since it may still give one.
    // Parser::handleOtherWord applies the same test before it runs a command.
    return mObject->applyConverter(active) != nullptr || active != nullptr;
}

// ---- Manager ------------------------------------------------------------------------------

Manager::Manager(ConsoleObjects& registry) : mRegistry(registry) {}
Manager::~Manager() = default;

bool Manager::registerObjects(const std::vector<Object*>& objects, const char* name1, const char* name2) {
    // The index takes the low 16 bits of an id, so a larger group would spill into the group
    // number. The check comes before any table is changed.
    if (objects.size() > 0x10000) {
        streamWarning() << "Console object group \"" << (name1 ? name1 : "") << "\" has " << objects.size()
                        << " objects, at most 65536 are allowed: not registered";
        return false;
    }
    // The address of the caller's vector is kept, not a copy. Reordering that vector later would
    // make ids lead to other Objects.
    mGroups.push_back({name1 ? name1 : "", name2 ? name2 : "", &objects});
    const uint32_t group = static_cast<uint32_t>(mGroups.size() - 1);
    std::list<ConsoleObject*> wrappers;
    uint32_t index = 0;
    for (Object* object : objects) {
        // The third Object of the second group gets (1 << 16) | 2 = 65538, which getObjectOfId
        // splits back into 1 and 2.
        object->setId((group << 16) | index++);
        const char* objectName = object->getObjectName();
        mObjectsByName[objectName != nullptr ? objectName : ""].push_back(object);
        const unsigned int flags = object->getFlags();
        if ((flags & OFObjectProperty) != 0) {
            const char* returnName = object->getReturnObjectName();
            // Only a property that needs no instance itself can supply one. A later property for
            // the same name replaces the earlier one.
            if ((flags & OFWorksOnObject) == 0)
                mObjectProperties.insert_or_assign(returnName != nullptr ? returnName : "", object);
            continue;
        }
        mWrappers.push_back(std::make_unique<Wrapper>(object, this, false));
        // The registry gets plain pointers while mWrappers keeps ownership, so the manager must
        // outlive the registry's use of them.
        wrappers.push_back(mWrappers.back().get());
    }
    mRegistry.registerConsoleObjects(wrappers);
    return true;
}

Object* Manager::getObjectOfId(uint32_t id) const {
    const uint32_t group = id >> 16;
    const uint32_t index = id & 0xffff;
    if (group >= mGroups.size()) return nullptr;
    const std::vector<Object*>& objects = *mGroups[group].objects;
    return index < objects.size() ? objects[index] : nullptr;
}

// Only the pointer is stored, so `displayName` must stay valid as long as the manager; a string
// literal does.
void Manager::registerNameForType(const std::string& typeName, const char* displayName) {
    mTypeNames.insert_or_assign(typeName, displayName);
}

const char* Manager::getNameForType(const std::string& typeName) const {
    auto it = mTypeNames.find(typeName);
    return it == mTypeNames.end() ? nullptr : it->second;
}

Object* Manager::getObjectProperty(const std::string& name) const {
    auto it = mObjectProperties.find(name);
    return it == mObjectProperties.end() ? nullptr : it->second;
}

// The returned vector stays in place in the map, but a later registerObjects may grow it and
// invalidate iterators into it.
const std::vector<Object*>* Manager::getObjects(const char* objectName) const {
    auto it = mObjectsByName.find(objectName != nullptr ? objectName : "");
    return it == mObjectsByName.end() ? nullptr : &it->second;
}

Object* Manager::getObject(const char* name, const char* objectName) const {
    const std::vector<Object*>* objects = getObjects(objectName);
    if (objects == nullptr || name == nullptr) return nullptr;
    // When names repeat, the one registered first wins.
    for (Object* object : *objects)
        if (object->getName() != nullptr && strcasecmp(object->getName(), name) == 0) return object;
    return nullptr;
}

// The keys must be the texts typeid gives, because displayName looks up the names from
// getArgTypeName unchanged.
bool registerVectorTypeNames(Manager& target) {
    target.registerNameForType(typeid(Vec2).name(), "vec2");
    target.registerNameForType(typeid(Vec3).name(), "vec3");
    target.registerNameForType(typeid(Vec4).name(), "vec4");
    return true;
}

// ---- Module -------------------------------------------------------------------------------

bool Module::init() {
    manager->registerNameForType(typeid(std::string).name(), "string");
    return true;
}

}  // namespace vosk::zarn::console
