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

bool Node::onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) {
    const int code = static_cast<int>(event.value0);
    const int index = event.inputIndex;
    const int repeat = static_cast<int>(event.value1);
    switch (event.eventType) {
        case EventData::ButtonPress: return onButtonPress(system, rectangle, mode, code, index, repeat);
        case EventData::ButtonRelease: return onButtonRelease(system, rectangle, mode, code, index);
        case EventData::ButtonReleaseOutside: return onButtonReleaseOutside(system, rectangle, mode, code, index);
        case EventData::UnicodePress: return onUnicodePress(system, rectangle, mode, code, index, repeat);
        case EventData::GainFocus: return onGainFocus(system, rectangle, mode);
        case EventData::LostFocus: return onLostFocus(system, rectangle, mode);
        case EventData::PointerIn: return onPointerIn(system, rectangle, mode);
        case EventData::PointerOut: return onPointerOut(system, rectangle, mode);
        case EventData::PointerMove: return onPointerMove(system, rectangle, mode);
        case EventData::PointerMoveOutside: return onPointerMoveOutside(system, rectangle, mode);
        case EventData::PreShow: return onPreShow(system, rectangle, mode);
        case EventData::PostShow: return onPostShow(system, rectangle, mode);
        case EventData::PreHide: return onPreHide(system, rectangle, mode);
        case EventData::PostHide: return onPostHide(system, rectangle, mode);
        case EventData::PreWaitShow: return onPreWaitShow(system, rectangle, mode);
        case EventData::PreWaitHide: return onPreWaitHide(system, rectangle, mode);
        case EventData::Disable: return onDisable(system, rectangle, mode);
        case EventData::Enable: return onEnable(system, rectangle, mode);
        default: return onEvent(system, event);
    }
}

bool Node::create(System& system, Node*& out, RuntimeClass* cls) {
    clear(system, out);
    if (cls == nullptr || !cls->is(Node::absoluteClass())) return false;
    Object* made = nullptr;
    if (!Object::create(system, made, cls)) return false;
    out = static_cast<Node*>(made);
    return true;
}

bool Node::clear(System& system, Node*& node) {
    Object* object = node;
    node = nullptr;
    return Object::clear(system, object);
}

float Node::modeSpeed(float targetLevel, float currentLevel) {
    if (currentLevel > targetLevel) return -3.0f;
    if (currentLevel < targetLevel) return 3.0f;
    return 0.0f;
}

}  // namespace vosk::mosk
