/*
 * Stands in for a real command: public fields, which a test may change even after registration,
 * answer the base class's queries. A run passes through the default compile into an executeBinary
 * that ignores the packed bytes and notes the object pointer.
 */
#pragma once
// A second-model command for the tests: given flags, argument range and type name; records how
// it was run and answers "ran <count>".
#include <string>

#include "engine/console/Console2Manager.h"

namespace console2test {

using vosk::zarn::console::Object;

class Probe : public Object {
public:
    Probe(const char* name, const char* objectName, unsigned flags = 0, int minArgs = 0, int maxArgs = 3)
        : Object(name, objectName), flags(flags), minArgs(minArgs), maxArgs(maxArgs) {}
    int getMaxNumArgs() const override { return maxArgs; }
    int getMinNumArgs() const override { return minArgs; }
    unsigned int getFlags() const override { return flags; }
    // Indexes above 1 give null, which lets a test tell which index a caller really asked for.
    const char* getArgTypeName(int index) const override { return index <= 1 ? typeName : nullptr; }
    const char* getReturnObjectName() const override { return returnName; }
    void* getReturnObjectPtr(void*) const override { return returned; }
    int compile(const std::string* args, int count, unsigned char* buffer, size_t capacity) const override {
        ++compiles;
        return Object::compile(args, count, buffer, capacity);
    }
    int executeBinary(const unsigned char*, size_t, int count, std::string* result, void* object) const override {
        *result = "ran " + std::to_string(count);
        lastObject = object;
        return 0;
    }

    unsigned flags;
    int minArgs, maxArgs;
    const char* typeName = "int";
    const char* returnName = nullptr;
    void* returned = nullptr;
    // Mutable because compile and executeBinary are const yet have to record their calls here and
    // in lastObject.
    mutable int compiles = 0;
    mutable void* lastObject = nullptr;
};

}  // namespace console2test
