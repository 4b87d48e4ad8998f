#include "engine/console/ConsoleObjects.h"

#include <strings.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Engine/Core/ICoreCommands.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/CoreCommands.h"

namespace vosk::zarn {

// ---- ConsoleObject / ConsoleObjectBaseImpl ----------------------------------------------------

const char* ConsoleObject::mDefaultStaticObjectName = nullptr;
char* ConsoleObject::mDefaultDynamicObjectName = nullptr;
unsigned int ConsoleObject::mDefaultAccess = 0;

const char* ConsoleObjectBaseImpl::getArgType(int index) const {
    if (index < 0 || index >= ConsoleMaxArgs) return nullptr;
    return mArgTypes[index];
}

std::string ConsoleObjectBaseImpl::execute(std::string* args, int count) {
    if (count < 0) count = 0;
    if (count > ConsoleMaxArgs) count = ConsoleMaxArgs;
    mNoArgs = count;
    checkObjectRange(true);
    for (int i = 0; i < count; ++i) {
        if (mArgNeedsParsing[i] != 0)
            setArgFromString(i + 1, args[i]);
        else
            mArgs[i] = &args[i];
    }
    executeObjectMethod();
    return getReturnValueAsString();
}

int ConsoleObjectBaseImpl::getValueForArgType(const std::string& typeName) {
    return typeName == "std::string" ? 0 : -1;
}

SetConsoleClassDefaults::SetConsoleClassDefaults(const char* objectName, unsigned int access) {
    ConsoleObject::mDefaultStaticObjectName = objectName;
    // Every copy stays for the life of the program: bindings keep pointing at it.
    static std::vector<std::unique_ptr<char[]>> names;
    names.push_back(std::make_unique<char[]>(32));
    char* dynamicName = names.back().get();
    if (objectName != nullptr) {
        std::strncpy(dynamicName, objectName, 31);
        if (dynamicName[0] >= 'A' && dynamicName[0] <= 'Z') dynamicName[0] = static_cast<char>(dynamicName[0] + 32);
    }
    ConsoleObject::mDefaultDynamicObjectName = dynamicName;
    ConsoleObject::mDefaultAccess = access;
}

// ---- Registry ---------------------------------------------------------------------------------

bool NoCaseStringCompare::operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

ConsoleObjects mainConsoleObjects;

namespace {
// The engine core's module hands its own commands to this registry through their registrar.
[[maybe_unused]] const bool coreCommandsInstalled = (coreCommands = &coreCommandsRegistrar(), true);
}  // namespace

ConsoleObjects::ConsoleObjects() : mTypeConversions(StringHashFunc(), 3011) {}

ConsoleObjects::~ConsoleObjects() {
    mByKey.clear();
    mAll.clear();
    mTypeConversions.clear();
}

bool ConsoleObjects::registerConsoleObjects(const std::list<ConsoleObject*>& objects) {
    for (ConsoleObject* object : objects) {
        if (object == nullptr) continue;
        std::string key = object->getObjectName() ? object->getObjectName() : "";
        key += object->getFunctionName() ? object->getFunctionName() : "";
        // multimap::insert places an equal key after the existing ones.
        mByKey.insert({key, object});
        mAll.push_back(object);
    }
    return true;
}

bool ConsoleObjects::unregisterConsoleObjects(const std::list<ConsoleObject*>&) { return false; }

ConsoleObject* ConsoleObjects::findInMultiMap(const std::string& key) const {
    auto range = mByKey.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second->isActive()) return it->second;
    return nullptr;
}

ConsoleObject* ConsoleObjects::getConsoleObject(const std::string& objectName, const std::string& methodName) const {
    ConsoleObject* found = findInMultiMap(objectName + methodName);
    if (found != nullptr) return found;
    if (methodName.size() >= 3 && strncasecmp(methodName.c_str(), "get", 3) == 0) {
        found = findInMultiMap(objectName + methodName.substr(3));
        if (found != nullptr && found->getType() != CTProperty && found->getType() != CTReadOnlyProperty) found = nullptr;
    }
    if (found == nullptr && methodName.size() >= 3 && strncasecmp(methodName.c_str(), "set", 3) == 0) {
        found = findInMultiMap(objectName + methodName.substr(3));
        if (found != nullptr && found->getType() != CTProperty && found->getType() != CTSetOnlyProperty) found = nullptr;
    }
    return found;
}

bool ConsoleObjects::registerTypeConversion(const std::string& typeName, const std::string& displayName) {
    return mTypeConversions.add(typeName, displayName);
}

std::string ConsoleObjects::typeAsString(const std::string& typeName) const {
    const std::string* display = mTypeConversions.get(typeName);
    return display ? *display : typeName;
}

}  // namespace vosk::zarn
