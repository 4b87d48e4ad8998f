#pragma once
// One menu system as the framework's own parts see it: the platform's picture, font and sound
// names, the name tree of its named objects and its messages. The platform layer derives from it
// and overrides the platform operations, whose defaults know no picture, font or sound.
#include "menuframework/Object.h"

namespace vosk::mosk {

class NameTree;
class OStream;

class System : public Object {
public:
    System() = default;
    ~System() override;

    virtual OStream* infoOStream() { return nullptr; }
    virtual int fontHandle(const char* /*name*/) { return 0; }
    virtual const char* fontName(int /*font*/) { return nullptr; }
    virtual int pictureHandle(const char* /*name*/) { return 0; }
    virtual const char* pictureName(int /*picture*/) { return nullptr; }
    virtual int soundHandle(const char* /*name*/) { return 0; }
    virtual const char* soundName(int /*sound*/) { return nullptr; }

    bool onRegister(System& system, Stream& stream) override;

    // Made on first use, destroyed with the system (links only: deleteAll destroys the objects).
    NameTree* nameTree();
    Object* findNamedObject(const char* path);
    // Gives the object the last component of path as its name and registers it in the directory
    // the components before it name.
    bool setObjectName(Object* object, const char* path);
    bool isNameableObject(Object* object);
    int focusLockCount() const { return m_focusLockCount; }
    // Writes the text to infoOStream(); nothing without one. At most 1023 characters.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    NameTree* m_nameTree = nullptr;
    int m_focusLockCount = 0;
};

}  // namespace vosk::mosk
