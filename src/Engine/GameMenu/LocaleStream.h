#pragma once
// Localized string data, and the visit that makes every one of a menu system look its text up
// again.
#include <string>

#include "menuframework/Data.h"
#include "menuframework/Stream.h"

namespace vosk::mosk {

// A text the engine menu system's locale gives by number: looked up at the first character read
// after the number is set or the text invalidated, and kept until then. Without a locale (always
// on the server) it is an empty text.
class LocaleStringData : public StringData {
    MOSK_RUNTIME_CLASS(LocaleStringData);

public:
    using StringData::character;
    using StringData::set;
    using StringData::value;

    explicit LocaleStringData(int id = 0, const char* name = nullptr) : StringData(nullptr, name), m_id(id) {}
    ~LocaleStringData() override;
    // The object's own visit, then "Int" for the number.
    bool onStream(System& system, Stream& stream) override;
    // The text read as a number (none counts as 0), then set with it.
    bool set(System& system, const char* text) override;
    // The number becomes the integer part of value + 0.5.
    bool set(System& system, float value) override;
    float value(System& system) override { return static_cast<float>(m_id); }
    // The unit sign-extended; 0 outside the text.
    int character(System& system, int position) override;
    // The text is looked up again on its next use.
    virtual void invalidate() { m_valid = false; }
    int id() const { return m_id; }

private:
    std::u16string m_text;
    int m_id;
    bool m_valid = false;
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
