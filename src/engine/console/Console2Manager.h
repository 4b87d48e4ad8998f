#pragma once
// The second model of console commands: an Object is a named operation of a named console object,
// run from text arguments or from a packed block of them. Objects are registered in groups with
// the Manager, which indexes them by object name, keeps the object properties that supply the
// instance a command works on, and keeps display names of argument types.
//
// ObjectWrapper shows a registry binding as an Object; Wrapper shows an Object as a registry
// binding (access 0, so the main interpreter never runs it).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/IBase.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::console {

// Flags of Object::getFlags.
enum ObjectFlags : unsigned int {
    OFWorksOnObject = 0x01,  // needs the active instance of its object name
    OFProperty = 0x02,
    OFObjectProperty = 0x04,  // supplies the active instance for getReturnObjectName(); not a command
    OFReadable = 0x08,
    OFSettable = 0x10,
    OFNoReturnValue = 0x20,
    OFWrappedBinding = 0x40,  // always set by ObjectWrapper
};

class Object {
public:
    // Packed arguments never exceed this many bytes.
    static constexpr size_t PackedArgsSize = 256;

    // Both texts are constant and not owned; the id is set at registration.
    Object(const char* name, const char* objectName) : mName(name), mObjectName(objectName) {}
    virtual ~Object() = default;

    // Runs the operation on `count` zero-terminated texts packed in the `size` bytes of `data`;
    // returns the number of bytes read.
    virtual int executeBinary(const unsigned char* data, size_t size, int count, std::string* result,
                              void* object) const;
    // Packs the arguments into `buffer` (`capacity` bytes); returns the bytes written, or -1 when
    // they do not fit.
    virtual int compile(const std::string* args, int count, unsigned char* buffer, size_t capacity) const;
    // Checks the count, packs the arguments and runs the operation; gives its result text or an
    // "ERROR, ..." text.
    virtual std::string execute(const std::string* args, int count, void* object) const;
    virtual int getMaxNumArgs() const = 0;
    virtual int getMinNumArgs() const = 0;
    virtual unsigned int getFlags() const = 0;
    // Index 0 is the return type, index i >= 1 the i-th argument; null when there is none.
    virtual const char* getArgTypeName(int index) const = 0;
    virtual void* applyConverter(void* object) const { return object; }
    virtual void* getReturnObjectPtr(void* object) const { return nullptr; }
    virtual const char* getReturnObjectName() const { return nullptr; }

    uint32_t getId() const { return mId; }
    void setId(uint32_t id) { mId = id; }
    const char* getName() const { return mName; }
    const char* getObjectName() const { return mObjectName; }
    // Both names present and equal ignoring case (the same pointer counts as equal).
    bool canWorkOnObject(const char* name) const;

private:
    const char* mName;
    const char* mObjectName;
    uint32_t mId = 0;
};

// A registry binding seen as an Object; owns the binding.
class ObjectWrapper : public Object {
public:
    explicit ObjectWrapper(ConsoleObject* binding);
    ~ObjectWrapper() override;

    int executeBinary(const unsigned char* data, size_t size, int count, std::string* result,
                      void* object) const override;
    int compile(const std::string* args, int count, unsigned char* buffer, size_t capacity) const override;
    int getMaxNumArgs() const override;
    int getMinNumArgs() const override;
    unsigned int getFlags() const override;
    const char* getArgTypeName(int index) const override;

private:
    ConsoleObject* mBinding;
};

class Manager;

// An Object seen as a registry binding. Types and activity are answered through the manager that
// made it. A wrapper made by hand owns its Object; the manager's wrappers do not, since the
// caller of registerObjects keeps its Objects.
class Wrapper : public ConsoleObject {
public:
    explicit Wrapper(Object* object, const Manager* owner = nullptr, bool ownsObject = true);
    ~Wrapper() override;

    void* getObject() const override { return mObject; }
    const char* getObjectName() const override { return mObject->getObjectName(); }
    const char* getFunctionName() const override { return mObject->getName(); }
    int getType() const override;
    unsigned int getAccess() const override { return 0; }
    const char* getReturnType() const override { return displayName(mObject->getArgTypeName(0)); }
    const char* getArgType(int index) const override { return displayName(mObject->getArgTypeName(index + 1)); }
    int getMinNoArgs() const override { return mObject->getMinNumArgs(); }
    int getMaxNoArgs() const override { return mObject->getMaxNumArgs(); }
    bool isActive() const override;
    bool hasRange() const override { return false; }
    std::pair<float, float> getRange() const override { return {0.0f, 0.0f}; }
    std::pair<std::string, std::string> getRangeAsString() const override { return {}; }
    bool hasReturnValue() const override { return (mObject->getFlags() & OFNoReturnValue) == 0; }
    bool isDynamic() const override { return false; }
    std::string execute(std::string* args, int count) override { return mObject->execute(args, count, nullptr); }

    // The instance the Object works on, from the object property of its object name; null when
    // the Object works on no instance or none is available.
    void* getActiveObject() const;

private:
    const Manager& manager() const;
    const char* displayName(const char* typeName) const;

    Object* mObject;
    const Manager* mOwner;
    bool mOwnsObject;
};

class Manager {
public:
    // Wrappers of the registered commands go to `registry`.
    explicit Manager(ConsoleObjects& registry = mainConsoleObjects);
    ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // Registers a group: ids are the group number * 65536 + the index in the group. The caller
    // keeps `objects` alive. A group of more than 65536 Objects is refused (false).
    bool registerObjects(const std::vector<Object*>& objects, const char* name1, const char* name2);
    // Registration is permanent.
    void unregisterObjects(const std::vector<Object*>& objects) {}
    Object* getObjectOfId(uint32_t id) const;

    // Replaces an earlier display name. The type name is the run-time type name of the type.
    void registerNameForType(const std::string& typeName, const char* displayName);
    const char* getNameForType(const std::string& typeName) const;

    Object* getFunctionObjectProperty(const std::string& name) const { return getObjectProperty(name); }
    Object* getObjectProperty(const std::string& name) const;
    // Objects registered under the object name in registration order (null name: those under
    // no object name); null when there is none.
    const std::vector<Object*>* getObjects(const char* objectName) const;
    Object* getObject(const char* name, const char* objectName) const;

private:
    struct Group {
        std::string name1;
        std::string name2;
        const std::vector<Object*>* objects;
    };
    ConsoleObjects& mRegistry;
    std::vector<Group> mGroups;
    std::map<std::string, const char*, NoCaseStringCompare> mTypeNames;
    std::map<std::string, Object*, NoCaseStringCompare> mObjectProperties;
    std::map<std::string, std::vector<Object*>, NoCaseStringCompare> mObjectsByName;
    std::vector<std::unique_ptr<Wrapper>> mWrappers;
};

// Created during static initialisation; lives for the whole run.
extern Manager* manager;

// Registers "vec2", "vec3" and "vec4" for the three vector types with the manager; called by the
// math module's init.
bool registerVectorTypeNames(Manager& target);

// The module of this console model: no classes, no singletons; init names the string type.
class Module : public ModuleBase {
public:
    bool init() override;
};

}  // namespace vosk::zarn::console
