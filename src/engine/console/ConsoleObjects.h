#pragma once
// The command registry: every module hands its list of bindings to mainConsoleObjects in its init.
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Hash.h"

namespace vosk::zarn {

class ConsoleObject;

// Orders names as strcasecmp does: names differing only in letter case are one key.
struct NoCaseStringCompare {
    bool operator()(const std::string& a, const std::string& b) const;
};

class ConsoleObjects {
public:
    ConsoleObjects();
    ~ConsoleObjects();
    ConsoleObjects(const ConsoleObjects&) = delete;
    ConsoleObjects& operator=(const ConsoleObjects&) = delete;

    // Files each binding under object name + method name, after bindings with an equal key.
    // The registry does not own the bindings. Always true.
    bool registerConsoleObjects(const std::list<ConsoleObject*>& objects);
    // Registration is permanent: does nothing and returns false.
    bool unregisterConsoleObjects(const std::list<ConsoleObject*>& objects);
    const std::list<ConsoleObject*>& getConsoleObjects() const { return mAll; }

    // First active binding filed under the key (ignoring case), or null.
    ConsoleObject* findInMultiMap(const std::string& key) const;
    // The binding for object and method; a property X is also reached as getX and setX.
    ConsoleObject* getConsoleObject(std::string_view objectName, std::string_view methodName) const;

    // False (and the old display name kept) when the type name is already present.
    bool registerTypeConversion(const std::string& typeName, const std::string& displayName);
    std::string typeAsString(const std::string& typeName) const;

private:
    // First active binding filed under object name + method name, ignoring case.
    ConsoleObject* find(std::string_view objectName, std::string_view methodName) const;

    Hash<std::string, std::string, StringHashFunc> mTypeConversions;
    // The bindings by key folded to lower case as strcasecmp compares (a key ends at a zero byte),
    // each key's bindings in filing order. Every script line looks up its command here.
    std::unordered_map<std::string, std::vector<ConsoleObject*>> mByKey;
    std::list<ConsoleObject*> mAll;
};

extern ConsoleObjects mainConsoleObjects;

}  // namespace vosk::zarn
