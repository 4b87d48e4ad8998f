#include "engine/console/ConsoleBinding.h"

#include <cstdio>
#include <sstream>

namespace vosk::zarn {

int ConsoleBindingBase::sCallArgCount = 0;

ConsoleBindingBase::ConsoleBindingBase(std::list<ConsoleObject*>& list, const char* functionName, int type,
                                       const char* returnType, int argCount, const char* const* argTypes,
                                       int minArgs, int maxArgs, const ConsoleBindingOptions& options)
    : mActive(options.active) {
    mType = type;
    mIsDynamic = options.active != nullptr;
    if (options.objectName != nullptr)
        mObjectName = options.objectName;
    else
        mObjectName = mIsDynamic ? mDefaultDynamicObjectName : mDefaultStaticObjectName;
    if (mObjectName == nullptr) mObjectName = "";
    mFunctionName = functionName ? functionName : "";
    mAccess = options.access >= 0 ? static_cast<unsigned int>(options.access) : mDefaultAccess;
    mMinNoArgs = minArgs;
    mMaxNoArgs = maxArgs;
    mReturnType = returnType;
    for (int i = 0; i < argCount && i < ConsoleMaxArgs; ++i) {
        mArgTypes[i] = argTypes[i];
        mArgNeedsParsing[i] = getValueForArgType(argTypes[i]);
    }
    mHasReturnValue = false;
    list.push_back(this);
}

void ConsoleType<int>::parse(const std::string& text, int& value) {
    std::istringstream in(text);
    value = 0;
    // No number gives 0; a number out of range gives the nearest limit.
    in >> value;
}

std::string ConsoleType<int>::format(int value) { return std::to_string(value); }

void ConsoleType<bool>::parse(const std::string& text, bool& value) {
    int number = 0;
    ConsoleType<int>::parse(text, number);
    value = number == 1;
}

std::string ConsoleType<bool>::format(bool value) { return value ? "1" : "0"; }

void ConsoleType<float>::parse(const std::string& text, float& value) {
    std::istringstream in(text);
    value = 0.0f;
    // No number gives 0; a number out of range gives the largest float of its sign.
    in >> value;
}

std::string ConsoleType<float>::format(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

void ConsoleType<std::string>::parse(const std::string& text, std::string& value) {
    std::istringstream in(text);
    value.clear();
    in >> value;
}

}  // namespace vosk::zarn
