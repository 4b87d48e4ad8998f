#pragma once
// The game's handle on a menu file's edit field: the pages feed it typed characters, clear it and
// lock it. Every operation addresses the field the data is bound to, and does nothing while none
// is: a dedicated server loads no menu file, so its edit data stay unbound.
#include <string>

#include "menuframework/Data.h"

namespace vosk::mosk {

class QvEditData : public Data {
    MOSK_RUNTIME_CLASS(QvEditData);

public:
    // The edit field a menu file binds to the data.
    class Field {
    public:
        virtual void unicodePress(int character) = 0;
        virtual void clear() = 0;
        virtual void setLocked(bool on) = 0;
        // Gives up the keyboard focus; `multiple` for a field that takes several lines of input.
        virtual void releaseFocus(bool /*multiple*/) {}

    protected:
        ~Field() = default;
    };

    explicit QvEditData(const std::string& name) : Data(name.c_str()), mName(name) {}
    const std::string& getName() const { return mName; }

    // The field's options: typing it twice, keeping it within its node, whole numbers only with at
    // most that many digits, and not painting it.
    void setDoubleInput(bool on) { mDoubleInput = on; }
    bool getDoubleInput() const { return mDoubleInput; }
    void setNotLargerThanNodeRect(bool on) { mNotLargerThanNodeRect = on; }
    bool getNotLargerThanNodeRect() const { return mNotLargerThanNodeRect; }
    void setIsInt(bool on) { mIsInt = on; }
    bool getIsInt() const { return mIsInt; }
    void setIntMaxChar(int count) { mIntMaxChar = count; }
    int getIntMaxChar() const { return mIntMaxChar; }
    void notPaint(bool on) { mNotPaint = on; }
    bool getNotPaint() const { return mNotPaint; }
    void bind(Field* field) { mField = field; }

    void unicodePress(int character) {
        if (mField != nullptr) mField->unicodePress(character);
    }
    void clear() {
        if (mField != nullptr) mField->clear();
    }
    void setLocked(bool on) {
        if (mField != nullptr) mField->setLocked(on);
    }
    void releaseFocus(bool multiple) {
        if (mField != nullptr) mField->releaseFocus(multiple);
    }

private:
    std::string mName;
    Field* mField = nullptr;
    bool mDoubleInput = false;
    bool mNotLargerThanNodeRect = false;
    bool mIsInt = false;
    int mIntMaxChar = 0;
    bool mNotPaint = false;
};

}  // namespace vosk::mosk
