#pragma once
// A binding with the shape of another command (method name, kind, access, argument counts, return
// and argument type names, dynamic flag) under an object name of its own, always active: what a
// benchmark runs the same lines against beside the real commands. It does nothing unless a
// derived binding reads its arguments.
#include "engine/console/ConsoleObject.h"

class CommandTwin : public vosk::zarn::ConsoleObjectBaseImpl {
public:
    CommandTwin(const vosk::zarn::ConsoleObject& like, const char* objectName) {
        mObjectName = objectName;
        mFunctionName = like.getFunctionName();
        mType = like.getType();
        mAccess = like.getAccess();
        mMinNoArgs = like.getMinNoArgs();
        mMaxNoArgs = like.getMaxNoArgs();
        mReturnType = like.getReturnType();
        for (int i = 0; i < mMaxNoArgs; ++i) {
            mArgTypes[i] = like.getArgType(i);
            mArgNeedsParsing[i] = getValueForArgType(mArgTypes[i] != nullptr ? mArgTypes[i] : "");
        }
        mIsDynamic = like.isDynamic();
    }
    bool isObjectActive() const override { return true; }
};
