#include "Engine/GameMenu/LocaleStream.h"

#include "menuframework/NameTree.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(LocaleStringData, Data, "vosk::mosk::LocaleStringData");

LocaleStringData::~LocaleStringData() { wstringDelete(m_text); }

void LocaleStringData::invalidate() { wstringDelete(m_text); }

bool LocaleStream::streamObject(System& system, Object*& object, const char* /*label*/, RuntimeClass* /*required*/) {
    if (object == nullptr) return true;
    if (auto* text = classCast<LocaleStringData>(object)) {
        ++m_count;
        text->invalidate();
    }
    if (object->name() != nullptr && m_depth > 0) return true;
    ++m_depth;
    const bool done = object->onStream(system, *this);
    --m_depth;
    return done;
}

bool LocaleStream::streamSystem(System& system) {
    if (!system.hasNameTree()) return false;
    LocaleStream stream;
    system.nameTree()->streamAll(system, stream);
    system.printf("%i LocaleStringData invalidated...", stream.count());
    return true;
}

}  // namespace vosk::mosk
