#pragma once
// A menu class for the tests: an optional name, one object field and one int field.
#include "menuframework/Object.h"
#include "menuframework/Stream.h"

namespace menutest {

class Holder : public vosk::mosk::Object {
    MOSK_RUNTIME_CLASS(Holder);

public:
    ~Holder() override { stringDelete(m_name); }
    const char* name() const override { return m_name; }
    bool setName(const char* name) override {
        stringDelete(m_name);
        m_name = stringDuplicate(name);
        return true;
    }
    bool onStream(vosk::mosk::System& system, vosk::mosk::Stream& stream) override {
        return Object::onStream(system, stream) && stream.streamObject(system, reference, "Reference", nullptr) &&
               stream.streamInt(value, "Value");
    }

    vosk::mosk::Object* reference = nullptr;
    int value = 0;

private:
    char* m_name = nullptr;
};

}  // namespace menutest
