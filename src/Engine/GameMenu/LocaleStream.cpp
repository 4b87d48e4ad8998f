/*
 * Turns a number into localized text on demand: setting the number only clears the valid flag, and
 * the next character read asks the engine system's locale and keeps the answer. A visit over the
 * name tree clears that flag in the texts it meets, so they are fetched again.
 */
#include "Engine/GameMenu/LocaleStream.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "Engine/GameMenu/ZarnSystem.h"
#include "menuframework/NameTree.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(LocaleStringData, StringData, "vosk::mosk::LocaleStringData");

LocaleStringData::~LocaleStringData() = default;

bool LocaleStringData::onStream(System& system, Stream& stream) {
    return Object::onStream(system, stream) && stream.streamInt(m_id, "Int");
}

bool LocaleStringData::set(System& system, const char* text) {
    return set(system, static_cast<float>(text != nullptr ? std::strtod(text, nullptr) : 0.0));
}

bool LocaleStringData::set(System& /*system*/, float value) {
    m_valid = false;
    // Halves go up, and the cut is towards zero: 2.5 gives 3, but -2.7 gives -2.
    const double id = std::trunc(static_cast<double>(value) + 0.5);
    // A number out of an int's range (or not a number) names no string: it counts as 0.
    m_id = std::isfinite(id) && id >= INT_MIN && id <= INT_MAX ? static_cast<int>(id) : 0;
    return true;
}

int LocaleStringData::character(System& system, int position) {
    if (!m_valid) {
        // Marked valid before the lookup, so an empty answer is kept as well and not asked for on
        // each character.
        m_valid = true;
        auto* engine = classCast<zarn::menu::ZarnSystem>(&system);
        m_text = engine != nullptr ? engine->getLocaleString(static_cast<unsigned>(m_id)) : std::u16string();
    }
    if (position < 0 || static_cast<size_t>(position) >= m_text.size()) return 0;
    return static_cast<int16_t>(m_text[static_cast<size_t>(position)]);
}

bool LocaleStream::streamObject(System& system, Object*& object, const char* /*label*/, RuntimeClass* /*required*/) {
    if (object == nullptr) return true;
    if (auto* text = classCast<LocaleStringData>(object)) {
        ++m_count;
        text->invalidate();
    }
    // At depth 0 the object comes from the name tree and must be entered although it is named;
    // deeper down, stopping at named objects also ends loops that run through them.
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
