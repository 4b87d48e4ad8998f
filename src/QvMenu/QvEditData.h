#pragma once
// The game's handle on a menu file's edit field: the pages feed it typed characters, clear it and
// lock it. Every operation addresses the field the data is bound to, and does nothing while none
// is: a dedicated server loads no menu file, so its edit data stay unbound.
#include <string>
#include <utility>

namespace vosk::mosk {

class QvEditData {
public:
    // The edit field a menu file binds to the data.
    class Field {
    public:
        virtual void unicodePress(int character) = 0;
        virtual void clear() = 0;
        virtual void setLocked(bool on) = 0;

    protected:
        ~Field() = default;
    };

    explicit QvEditData(std::string name) : mName(std::move(name)) {}
    const std::string& getName() const { return mName; }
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

private:
    std::string mName;
    Field* mField = nullptr;
};

}  // namespace vosk::mosk
