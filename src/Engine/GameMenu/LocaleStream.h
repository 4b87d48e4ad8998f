#pragma once
// Localized string data, and the visit that makes every one of a menu system look its text up
// again.
#include "menuframework/Data.h"
#include "menuframework/Stream.h"

namespace vosk::mosk {

// A text the system's locale gives. So far it keeps no text: invalidate forgets what it held.
class LocaleStringData : public Data {
    MOSK_RUNTIME_CLASS(LocaleStringData);

public:
    explicit LocaleStringData(const char* name = nullptr) : Data(name) {}
    ~LocaleStringData() override;
    // The text is looked up again on its next use.
    void invalidate();

private:
    char16_t* m_text = nullptr;
};

// Counts and invalidates every LocaleStringData it meets, going on into the fields of the objects
// handed to it and of their unnamed sub-objects; a named object met inside another is not entered
// again (the name tree hands it over itself).
class LocaleStream : public Stream {
public:
    bool stream() override { return true; }
    bool streamObject(System& system, Object*& object, const char* label, RuntimeClass* required) override;
    int count() const { return m_count; }

    // Over every named object of the system; reports the count. False without a name tree.
    static bool streamSystem(System& system);

private:
    int m_count = 0;
    int m_depth = 0;
};

}  // namespace vosk::mosk
