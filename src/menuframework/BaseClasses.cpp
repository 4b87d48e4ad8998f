#include "menuframework/Action.h"
#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/Event.h"
#include "menuframework/Function.h"
#include "menuframework/Iterator.h"
#include "menuframework/Node.h"
#include "menuframework/Stream.h"
#include "menuframework/Style.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(Event, Object, "vosk::mosk::Event");
MOSK_RUNTIME_CLASS_DEFINE(Action, Object, "vosk::mosk::Action");
MOSK_RUNTIME_CLASS_DEFINE(Data, Object, "vosk::mosk::Data");
MOSK_RUNTIME_CLASS_DEFINE(Effect, Object, "vosk::mosk::Effect");
MOSK_RUNTIME_CLASS_DEFINE(Function, Object, "vosk::mosk::Function");
MOSK_RUNTIME_CLASS_DEFINE(Style, Object, "vosk::mosk::Style");
MOSK_RUNTIME_CLASS_DEFINE(Node, Object, "vosk::mosk::Node");

Style::Style(const char* name, int fontHandle) : m_fontHandle(fontHandle), m_name(stringDuplicate(name)) {}
Style::~Style() { stringDelete(m_name); }
bool Style::setName(const char* name) { return stringReplace(m_name, name); }
bool Style::onStream(System& system, Stream& stream) {
    return Object::onStream(system, stream) && stream.streamFont(system, m_fontHandle, "Font handle");
}

bool Node::onStream(System& system, Stream& stream) {
    return Object::onStream(system, stream) && stream.streamNextNode(system, m_next, "Next node", nullptr);
}

void Node::iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) {
    iterator.iterateNext(system, m_next, rectangle, mode);
}

void Node::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    onPaint(system, mode, rectangle, clip, pipe);
    if (m_next != nullptr) m_next->iteratePaint(system, mode, rectangle, clip, pipe);
}

void Node::iterateFlushCache() {
    onFlushCache();
    if (m_next != nullptr) m_next->iterateFlushCache();
}

bool Node::iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    if (!onUpdate(system, mode, rectangle, seconds)) return false;
    return m_next == nullptr || m_next->iterateUpdate(system, mode, rectangle, seconds);
}

bool Node::onEvent(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/, EventData& /*event*/) {
    return false;
}

}  // namespace vosk::mosk
