#pragma once
// A script command is one binding object: it carries the console object name, the method name,
// the kind, the access mask, the argument count range and the type names of the command, parses
// the argument texts, calls the bound operation and formats its result as text.
//
// ConsoleObject is the interface the interpreter sees; ConsoleObjectBaseImpl is the base every
// binding derives from. The typed family that declares a command in one line is in
// "engine/console/ConsoleBinding.h".
#include <cstdint>
#include <string>
#include <utility>

namespace vosk::zarn {

// Caller access bits, checked against a binding's access mask.
using AccessType = unsigned int;
inline constexpr AccessType c_noAccess = 0;
inline constexpr AccessType c_endUserAccess = 1;
inline constexpr AccessType c_fullAccess = 2;
inline constexpr AccessType c_archiveRestrictedAccess = 4;  // refused after a script from an archive
inline constexpr AccessType c_totalAccess = 7;

// Binding kinds.
enum ConsoleObjectType : int {
    CTMethod = 0,
    CTProperty = 1,  // read with no argument, set with one
    CTReadOnlyProperty = 2,
    CTSetOnlyProperty = 3,
};

inline constexpr int ConsoleMaxArgs = 10;

class ConsoleObject {
public:
    virtual ~ConsoleObject() = default;
    virtual void* getObject() const = 0;
    virtual const char* getObjectName() const = 0;
    virtual const char* getFunctionName() const = 0;
    virtual int getType() const = 0;
    virtual unsigned int getAccess() const = 0;
    virtual const char* getReturnType() const = 0;
    virtual const char* getArgType(int index) const = 0;
    virtual int getMinNoArgs() const = 0;
    virtual int getMaxNoArgs() const = 0;
    virtual bool isActive() const = 0;
    virtual bool hasRange() const = 0;
    virtual std::pair<float, float> getRange() const = 0;
    virtual std::pair<std::string, std::string> getRangeAsString() const = 0;
    virtual bool hasReturnValue() const = 0;
    virtual bool isDynamic() const = 0;
    virtual std::string execute(std::string* args, int count) = 0;

    // Defaults read while the bindings of one console object are constructed
    // (set by SetConsoleClassDefaults).
    static const char* mDefaultStaticObjectName;
    static char* mDefaultDynamicObjectName;
    static unsigned int mDefaultAccess;
};

class ConsoleObjectBaseImpl : public ConsoleObject {
public:
    ConsoleObjectBaseImpl() = default;
    ConsoleObjectBaseImpl(const char* objectName, const char* functionName)
        : mObjectName(objectName), mFunctionName(functionName) {}

    void* getObject() const override { return nullptr; }
    const char* getObjectName() const override { return mObjectName; }
    const char* getFunctionName() const override { return mFunctionName; }
    int getType() const override { return mType; }
    unsigned int getAccess() const override { return mAccess; }
    const char* getReturnType() const override { return mReturnType; }
    // Null for an index outside 0 to 9.
    const char* getArgType(int index) const override;
    int getMinNoArgs() const override { return mMinNoArgs; }
    int getMaxNoArgs() const override { return mMaxNoArgs; }
    bool isActive() const override { return isObjectActive(); }
    bool hasRange() const override { return objectHasRange(); }
    std::pair<float, float> getRange() const override { return getObjectRange(); }
    std::pair<std::string, std::string> getRangeAsString() const override { return getObjectRangeAsString(); }
    bool hasReturnValue() const override { return mHasReturnValue; }
    bool isDynamic() const override { return mIsDynamic; }
    // Parses the arguments that need it, runs the bound operation and gives its result text.
    // The caller has checked the count against the binding's range; a count outside 0 to 10 is
    // clamped so that no argument slot outside the ten is touched.
    std::string execute(std::string* args, int count) override;

    virtual bool isObjectActive() const { return false; }
    virtual int executeObjectMethod() { return 0; }
    virtual std::string getReturnValueAsString() const { return std::string(); }
    // index counts from 1.
    virtual void setArgFromString(int index, const std::string& text) {}
    virtual bool objectHasRange() const { return false; }
    virtual std::pair<float, float> getObjectRange() const { return {0.0f, 0.0f}; }
    virtual std::pair<std::string, std::string> getObjectRangeAsString() const { return {}; }
    virtual bool checkObjectRange(bool) { return false; }

    // The value kind of argument `index` (from 0): -1 when the binding converts its text, 0 when
    // the text is handed over unchanged; 0 outside 0 to 9.
    int getArgNeedsParsing(int index) const {
        return index >= 0 && index < ConsoleMaxArgs ? mArgNeedsParsing[index] : 0;
    }
    void setCurrentAccess(unsigned int access) { mCurrentAccess = access; }
    void setNoArgs(int count) { mNoArgs = count; }
    bool checkRange(bool b) { return checkObjectRange(b); }
    // 0 for a text handed over unparsed ("std::string"), -1 for every other type name.
    static int getValueForArgType(const std::string& typeName);

protected:
    int mType = CTMethod;
    const char* mObjectName = nullptr;
    const char* mFunctionName = nullptr;
    unsigned int mAccess = 0;
    int mMinNoArgs = 0;
    int mMaxNoArgs = 0;
    int mNoArgs = 0;
    void* mArgs[ConsoleMaxArgs] = {};
    unsigned int mCurrentAccess = 0;
    const char* mReturnType = "void";
    const char* mArgTypes[ConsoleMaxArgs] = {};
    int mArgNeedsParsing[ConsoleMaxArgs] = {};
    bool mHasReturnValue = false;
    bool mIsDynamic = false;
};

// Sets the class-wide defaults for the bindings of one console object: the static name, a copy of
// it with a lower-case first letter (at most 31 characters) and the access mask.
class SetConsoleClassDefaults {
public:
    SetConsoleClassDefaults(const char* objectName, unsigned int access);
};

}  // namespace vosk::zarn
