/*
 * Runs script commands through their binding objects and looks those objects up by name. Modules
 * pass in lists of bindings, and each one is filed under a single folded string made of its object
 * name and method name. A lookup folds the requested names the same way and returns the first
 * binding under that key that reports itself active, trying property names behind a get or set
 * prefix when the plain name fails. The caller then runs execute on the result, which hands over
 * the arguments, performs the operation and returns its text.
 */
#include "engine/console/ConsoleObjects.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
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
    // Stored before the range check and the operation, so that both can see how many arguments
    // this call has.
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
    // The match is exact, so "const std::string&" also gives -1.
    return typeName == "std::string" ? 0 : -1;
}

SetConsoleClassDefaults::SetConsoleClassDefaults(const char* objectName, unsigned int access) {
    ConsoleObject::mDefaultStaticObjectName = objectName;
    // Every copy stays for the life of the program: bindings keep pointing at it.
    static std::vector<std::unique_ptr<char[]>> names;
    // make_unique zeroes the 32 characters, so copying at most 31 always leaves a terminator, and
    // a null name gives an empty text. When the vector grows it moves only the owning pointers, so
    // addresses handed out earlier stay valid.
    names.push_back(std::make_unique<char[]>(32));
    char* dynamicName = names.back().get();
    if (objectName != nullptr) {
        std::strncpy(dynamicName, objectName, 31);
        // Only ASCII capitals change: "Console" becomes "console" ('C' is 67, 'c' is 99).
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
    // Drops the pointers only; the bindings themselves are not deleted.
    mByKey.clear();
    mAll.clear();
    mTypeConversions.clear();
}

namespace {

// The key of object and method name as strcasecmp compares it: letters folded to lower case, up
// to the first zero byte, where the name as a C string ends.
void foldKey(std::string& key, std::string_view objectName, std::string_view methodName) {
    // Sized for the longest possible result, then cut at the end to what was written. No separator
    // goes between the names: "Console" and "Help" give "consolehelp".
    key.resize(objectName.size() + methodName.size());
    char* out = key.data();
    for (std::string_view part : {objectName, methodName}) {
        if (part.empty()) continue;
        const void* zero = std::memchr(part.data(), '\0', part.size());
        const size_t length =
            zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - part.data()) : part.size();
        out = std::transform(part.data(), part.data() + length, out,
                             [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
        // A zero byte in the object name ends the whole key, so the method name is left out.
        if (zero != nullptr) break;
    }
    key.resize(static_cast<size_t>(out - key.data()));
}

}  // namespace

bool ConsoleObjects::registerConsoleObjects(const std::list<ConsoleObject*>& objects) {
    std::string key;
    for (ConsoleObject* object : objects) {
        if (object == nullptr) continue;
        foldKey(key, object->getObjectName() ? object->getObjectName() : "",
                object->getFunctionName() ? object->getFunctionName() : "");
        mByKey[key].push_back(object);  // after the bindings filed under the key before
        mAll.push_back(object);
    }
    return true;
}

bool ConsoleObjects::unregisterConsoleObjects(const std::list<ConsoleObject*>&) { return false; }

ConsoleObject* ConsoleObjects::find(std::string_view objectName, std::string_view methodName) const {
    // Kept from lookup to lookup: looking up a script line's command allocates nothing.
    thread_local std::string key;
    foldKey(key, objectName, methodName);
    auto it = mByKey.find(key);
    if (it == mByKey.end()) return nullptr;
    for (ConsoleObject* object : it->second)
        if (object->isActive()) return object;
    return nullptr;
}

// Works because the names are joined without a separator: the full key passes as the object name
// with an empty method name.
ConsoleObject* ConsoleObjects::findInMultiMap(const std::string& key) const { return find(key, {}); }

ConsoleObject* ConsoleObjects::getConsoleObject(std::string_view objectName, std::string_view methodName) const {
    ConsoleObject* found = find(objectName, methodName);
    if (found != nullptr) return found;
    // Reached only when no active binding has the full name, so a real "getSize" wins over
    // property "Size". The length test comes first because a string_view need not end in a zero
    // byte.
    if (methodName.size() >= 3 && strncasecmp(methodName.data(), "get", 3) == 0) {
        found = find(objectName, methodName.substr(3));
        if (found != nullptr && found->getType() != CTProperty && found->getType() != CTReadOnlyProperty)
            found = nullptr;
    }
    if (found == nullptr && methodName.size() >= 3 && strncasecmp(methodName.data(), "set", 3) == 0) {
        found = find(objectName, methodName.substr(3));
        // Only the first active binding is judged: if it is a method or a read-only property, the
        // result is null, even if a settable one follows under the same key.
        if (found != nullptr && found->getType() != CTProperty && found->getType() != CTSetOnlyProperty)
            found = nullptr;
    }
    return found;
}

bool ConsoleObjects::registerTypeConversion(const std::string& typeName, const std::string& displayName) {
    return mTypeConversions.add(typeName, displayName);
}

std::string ConsoleObjects::typeAsString(const std::string& typeName) const {
    const std::string* display = mTypeConversions.get(typeName);
    // A type with no registered display name is shown under its own name.
    return display ? *display : typeName;
}

}  // namespace vosk::zarn
