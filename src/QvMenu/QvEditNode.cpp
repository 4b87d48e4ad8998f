// The game's edit fields and the edit data through which the pages drive them.
#include "QvMenu/QvEditNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "QvMenu/Clipboard.h"
#include "QvMenu/QvDataField.h"
#include "QvMenu/QvEditData.h"
#include "QvMenu/QvNodePaint.h"
#include "menuframework/Action.h"
#include "menuframework/ContentNode.h"
#include "menuframework/Data.h"
#include "menuframework/EventData.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(QvEditData, Data, "vosk::mosk::QvEditData");
MOSK_RUNTIME_CLASS_DEFINE(QvEditNode, Node, "vosk::mosk::QvEditNode");
MOSK_RUNTIME_CLASS_DEFINE(QvEditNodeInt, QvEditNode, "vosk::mosk::QvEditNodeInt");
MOSK_RUNTIME_CLASS_DEFINE(QvEditNodeNew, Node, "vosk::mosk::QvEditNodeNew");

namespace {

bool insideNode(System& system, const Rectangle& r) {
    return pointerInside(system, r.position.x, r.position.y, r.size.x, r.size.y);
}

}  // namespace

// ---- the shared line ----

void QvEditLine::takeFocus(System& system) {
    if (focus) return;
    focus = true;
    if (holdsLock) return;
    holdsLock = true;
    system.increaseLockCount();
}

void QvEditLine::dropFocus(System& system) {
    focus = false;
    // A focus that came without a lock is simply cleared; lowering the count here would take away
    // a lock that someone else holds.
    if (!holdsLock) return;
    holdsLock = false;
    system.decreaseLockCount();
}

// The timer runs from -bound to bound, and paint shows the cursor while it is not negative. With a
// bound of 0.5 the cursor is hidden for half a second and then shown for half a second.
void QvEditLine::blink(float seconds, float bound) {
    blinkTimer += seconds;
    if (blinkTimer >= bound) blinkTimer = -bound;
}

int QvEditLine::length(System& system) { return text != nullptr ? text->stringLength(system) : 0; }

// Gives a zero-filled buffer of n + extra bytes that the caller must free with
// Memory::stringDelete; EditCopy does so. An extra of 1 leaves room for the terminator, 2 for one
// more character as well. The text must not be null.
char* QvEditLine::copy(System& system, int extra, int& n) {
    n = text->stringLength(system);
    // Other code can shorten the text data between two presses. Without the clamp the cursor could
    // stand behind the end, and insert would then compute a negative length to move.
    cursor = std::clamp(cursor, 0, n);
    firstVisible = std::clamp(firstVisible, 0, n);
    char* buffer = Memory::stringCreate(static_cast<unsigned>(n + extra));
    std::memset(buffer, 0, static_cast<size_t>(n + extra));
    text->stringCopy(system, buffer, n + 1);
    return buffer;
}

// Adds up the character widths until they reach the pointer's distance from the left edge, and
// puts the cursor before the character that got there. With widths of 10 and a distance of 25 the
// sums are 10, 20, 30, so the cursor becomes 2. Past the last character it goes to the end.
void QvEditLine::placeCursor(System& system, const Rectangle& rectangle, const char* chars, int n) {
    const float distance = std::fabs(rectangle.position.x - system.pointerPosition().x);
    float total = 0;
    for (int i = 0; i < n; ++i) {
        total += EditLine::advance(system, font, static_cast<signed char>(chars[i]));
        if (total >= distance) {
            cursor = i;
            return;
        }
    }
    cursor = n;
}

// True only when a character was removed from chars, which tells the caller to write the copy back
// to the data. Cursor moves return false, as the text is unchanged.
bool QvEditLine::moveOrRemove(int button, char* chars, int n) {
    switch (button) {
        case Button::Leftwards:
            if (cursor > 0) --cursor;
            return false;
        case Button::Rightwards:
            if (cursor < n) ++cursor;
            return false;
        case Button::Home: cursor = 0; return false;
        case Button::End: cursor = n; return false;
        case Button::Delete:
        case Button::Backspace: return EditLine::removeCharacter(chars, n, cursor, button == Button::Backspace);
        default: return false;
    }
}

// Shifts the tail together with its terminator, so chars needs n + 2 bytes. For "abc" with the
// cursor at 1, three bytes move and the new character lands at index 1. The cursor itself stays;
// the callers advance it once the text is stored.
void QvEditLine::insert(char* chars, int n, int character) {
    std::memmove(chars + cursor + 1, chars + cursor, static_cast<size_t>(n - cursor + 1));
    chars[cursor] = static_cast<char>(character);
}

void QvEditLine::scrollToCursor(System& system, Rectangle& rectangle) {
    if (text == nullptr) return;
    firstVisible = EditLine::firstVisibleFor(system, text, font, firstVisible, cursor, rectangle.size.x);
}

void QvEditLine::paint(System& system, Rectangle& rectangle, EffectPipe& pipe) {
    if (text == nullptr) return;
    EditLine::paint(system, text, font, firstVisible, cursor, focus && blinkTimer >= 0, rectangle, pipe);
}

namespace {

// A copy of a field's text, freed when it goes.
class EditCopy {
public:
    EditCopy(System& system, QvEditLine& line, int extra) : m_chars(line.copy(system, extra, m_length)) {}
    // Not copyable: two copies would free the same buffer.
    EditCopy(const EditCopy&) = delete;
    EditCopy& operator=(const EditCopy&) = delete;
    ~EditCopy() { Memory::stringDelete(m_chars); }
    char* chars() const { return m_chars; }
    int length() const { return m_length; }

private:
    // Must stay declared before m_chars. Members are initialised in this order, and copy writes
    // the length while m_chars is being initialised; the other way round the 0 here would
    // overwrite it.
    int m_length = 0;
    char* m_chars;
};

}  // namespace

// ---- the edit data ----

QvEditData::~QvEditData() {
    // The nodes can outlive the data, and their destructor calls forget through m_linkedData, so
    // the link has to be cleared here.
    for (QvEditNode* node : m_editNodes) {
        if (node->m_linkedData == this) node->m_linkedData = nullptr;
    }
    // The edit node may have been set without being in the list, so it is looked at separately.
    if (m_editNode != nullptr && m_editNode->m_linkedData == this) m_editNode->m_linkedData = nullptr;
}

void QvEditData::link(QvEditNode* node) {
    // Leaving the other data first keeps a node in the list of one data only, so one link is
    // enough for its destructor to undo everything.
    if (node->m_linkedData != nullptr && node->m_linkedData != this) node->m_linkedData->forget(node);
    node->m_linkedData = this;
}

void QvEditData::forget(QvEditNode* node) {
    // Removes each occurrence, since a node visited more than once stands in the list more than
    // once.
    m_editNodes.erase(std::remove(m_editNodes.begin(), m_editNodes.end(), node), m_editNodes.end());
    if (m_editNode == node) m_editNode = nullptr;
    if (node->m_linkedData == this) node->m_linkedData = nullptr;
}

void QvEditData::setEditNode(QvEditNode* node) {
    QvEditNode* old = m_editNode;
    if (node != nullptr) link(node);
    m_editNode = node;
    // The replaced node loses its link only when it is not in the list. A listed node is still
    // pointed to from here and needs the link to remove itself when it is destroyed.
    if (old != nullptr && old != node && std::find(m_editNodes.begin(), m_editNodes.end(), old) == m_editNodes.end() &&
        old->m_linkedData == this)
        old->m_linkedData = nullptr;
}

void QvEditData::addEditNode(QvEditNode* node) {
    if (node == nullptr) return;
    link(node);
    m_editNodes.push_back(node);
}

// After this the node is both the single target and the last entry of the list, so
// releaseFocusMultiple reaches earlier nodes that are no longer the target.
void QvEditData::bind(QvEditNode* node) {
    setEditNode(node);
    addEditNode(node);
}

// The node is returned when being a number field and the is-int flag agree: both true or both
// false. A mismatch gives null and the operation does nothing.
QvEditNode* QvEditData::fieldOfKind(QvEditNode* node) const {
    if (node == nullptr) return nullptr;
    return (classCast<QvEditNodeInt>(node) != nullptr) == m_isInt ? node : nullptr;
}

// Goes by the node's class alone and not by the is-int flag; setLocked therefore checks the flag
// itself.
QvEditNode* QvEditData::textNode() const {
    return m_editNode != nullptr && classCast<QvEditNodeInt>(m_editNode) == nullptr ? m_editNode : nullptr;
}

QvEditNodeInt* QvEditData::intNode() const { return classCast<QvEditNodeInt>(m_editNode); }

void QvEditData::buttonPress(int button) {
    if (QvEditNode* node = textNode()) node->setButton(button);
}

void QvEditData::unicodePress(int character) {
    if (QvEditNode* node = textNode()) node->setUnicode(character);
}

void QvEditData::clear(System& system) {
    if (QvEditNode* node = textNode()) node->clear(system);
}

void QvEditData::setDoubleInput(bool on) {
    if (QvEditNode* node = fieldOfKind(m_editNode)) node->setDoubleInput(on);
}

void QvEditData::setNotLargerThanNodeRect(bool on) {
    if (QvEditNode* node = textNode()) node->setNotLargerThanNodeRect(on);
}

void QvEditData::setIntMaxChar(int count) {
    if (!m_isInt) return;
    if (QvEditNodeInt* node = intNode()) node->setMaxChar(count);
}

void QvEditData::releaseFocus(System& system) {
    if (QvEditNode* node = fieldOfKind(m_editNode)) node->releaseFocus(system);
}

void QvEditData::releaseFocusMultiple(System& system) {
    for (QvEditNode* listed : m_editNodes) {
        if (QvEditNode* node = fieldOfKind(listed)) node->releaseFocus(system);
    }
}

void QvEditData::setLocked(bool on) {
    if (m_isInt) return;
    if (QvEditNode* node = textNode()) node->setLocked(on);
}

// ---- the text field ----

QvEditNode::~QvEditNode() {
    // Takes the node out of its data, which would otherwise keep a dangling pointer in the list or
    // as its target.
    if (m_linkedData != nullptr) m_linkedData->forget(this);
}

// Binding happens during the visit, so the pages can drive the field as soon as it is loaded.
// "Focus" is written straight into the line and raises no lock count.
bool QvEditNode::streamEditData(System& system, Stream& stream) {
    if (!streamDataOf(system, stream, m_editData, "Editbox data")) return false;
    if (m_editData != nullptr) m_editData->bind(this);
    return stream.streamBool(m_line.focus, "Focus");
}

bool QvEditNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamFont(system, m_line.font, "Font") &&
           stream.streamData(system, m_line.text, "String", nullptr) &&
           stream.streamInt(m_maxCharacters, "Max characters(-1 = no limit)") &&
           stream.streamAction(system, m_selectAction, "Select action", nullptr) && streamEditData(system, stream);
}

// Advances the blinking and then handles the one press queued by the edit data. Only one is kept:
// a second setButton or setUnicode before the next update replaces the first.
bool QvEditNode::onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    if (!Node::onUpdate(system, mode, rectangle, seconds)) return false;
    m_line.blink(seconds, m_doubleInput ? 2 * QvEditLine::kBlink : QvEditLine::kBlink);
    const int kind = m_pendingKind;
    // Cleared before the press is handled, so that a press queued by the handler itself stays for
    // the next update and is not lost.
    m_pendingKind = 0;
    // The handler takes presses of input index 1 only, hence the 1 passed here. The call is
    // virtual, so a number field applies its own rules to queued characters.
    if (kind == 1) onButtonPress(system, rectangle, mode, m_pendingButton, 1, 1);
    if (kind == 2) onUnicodePress(system, rectangle, mode, m_pendingCharacter, 1, 1);
    return true;
}

void QvEditNode::setButton(int button) {
    m_pendingKind = 1;
    m_pendingButton = button;
}

void QvEditNode::setUnicode(int character) {
    m_pendingKind = 2;
    m_pendingCharacter = character;
}

void QvEditNode::clear(System& system) {
    if (m_line.text != nullptr) m_line.text->set(system, "");
    m_line.cursor = 0;
}

bool QvEditNode::canEdit() const { return m_line.text != nullptr; }

std::string QvEditNode::clipboardText() { return qv::menu::Clipboard::getClipboard(); }

// With double input on, each character is expected twice and the second is swallowed. Starting
// with the toggle clear, the sequence a, a, b, b lets through one a and one b.
bool QvEditNode::passesDoubleInput() {
    if (m_doubleInput && m_doubleToggle) {
        m_doubleToggle = false;
        return false;
    }
    m_doubleToggle = !m_doubleToggle;
    return true;
}

// The steps build on each other: Enter runs the select action, Select gives or takes the focus,
// and only a focused field goes on to edit. canEdit, onLeftEmpty and onShortened are the points
// where the number field adds its own behaviour.
bool QvEditNode::onButtonPress(System& system, Rectangle& rectangle, Mode& mode, int button, int inputIndex,
                               int repeat) {
    if (inputIndex != 1) return false;
    if (button == Button::Enter && m_selectAction != nullptr) {
        EventData event;
        event.eventType = EventData::ButtonPress;
        m_selectAction->onEvent(system, rectangle, mode, event);
        m_line.dropFocus(system);
        return false;
    }
    if (button == Button::Select) {
        if (insideNode(system, rectangle)) {
            m_line.takeFocus(system);
        } else {
            if (!m_line.focus) return false;
            // The focus goes before the press is posted again. Should that press come back to this
            // field, it finds no focus and returns at the check above.
            m_line.dropFocus(system);
            onLeftEmpty(system);
            // Whatever lies under the pointer gets the press.
            system.buttonPress(button, inputIndex, repeat);
            return false;
        }
    }
    if (!m_line.focus || !canEdit()) return false;
    // Taken without touching the text, so Tab does not reach the editing below.
    if (button == Button::Tab) return true;
    EditCopy text(system, m_line, 1);
    if (button == Button::Select) {
        m_line.placeCursor(system, rectangle, text.chars(), text.length());
    } else if (m_line.moveOrRemove(button, text.chars(), text.length())) {
        m_line.text->set(system, text.chars());
        // Gets the shortened copy, from which the number field updates its number.
        onShortened(system, text.chars());
    }
    m_line.scrollToCursor(system, rectangle);
    return true;
}

bool QvEditNode::onUnicodePress(System& system, Rectangle& rectangle, Mode& mode, int character, int inputIndex,
                                int /*repeat*/) {
    if (!m_line.focus || m_line.text == nullptr) return false;
    if (character == 13 || character == 27 || character > 256) return false;
    if (character == 22) {
        // The text is typed as it stands: a 22 within it pastes nothing more.
        for (const char c : clipboardText()) {
            if (c != 22) onUnicodePress(system, rectangle, mode, static_cast<unsigned char>(c), inputIndex, 1);
        }
        return false;
    }
    if (!passesDoubleInput()) return false;
    EditCopy text(system, m_line, 2);
    const int n = text.length();
    // 0 and negative limits mean no limit. With a limit of 10, a text of 10 characters takes no
    // more, as 10 + 1 is above it.
    if (m_maxCharacters > 0 && n + 1 > m_maxCharacters) return false;
    m_line.insert(text.chars(), n, character);
    // Measures the text with the new character already in it. In a field 100 wide with characters
    // 10 wide, nine fit and the tenth is refused, since the room then reaches 0. Returning here is
    // harmless to the field: only the copy was changed.
    if (m_notLargerThanNodeRect) {
        float room = rectangle.size.x;
        for (int i = 0; i < n + 1; ++i) {
            room -= EditLine::advance(system, m_line.font, static_cast<signed char>(text.chars()[i]));
            if (room <= 0) return false;
        }
    }
    m_line.text->set(system, text.chars());
    // The length is read back from the data: if it did not take the longer text, the cursor must
    // not move.
    if (m_line.length(system) != n) {
        ++m_line.cursor;
        m_line.scrollToCursor(system, rectangle);
    }
    return true;
}

// A hidden field must not keep its lock, or the system's count would stay raised after the menu
// has gone.
bool QvEditNode::onPostHide(System& system, Rectangle& rectangle, Mode& mode) {
    m_line.dropFocus(system);
    return Node::onPostHide(system, rectangle, mode);
}

// ---- the number field ----

bool QvEditNodeInt::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamFont(system, m_line.font, "Font") &&
           stream.streamData(system, m_number, "Int", nullptr) &&
           stream.streamData(system, m_line.text, "String", nullptr) &&
           stream.streamInt(m_minimum, "Min value (-1 = no limit)") &&
           stream.streamInt(m_maximum, "Max value (-1 = no limit)") &&
           stream.streamAction(system, m_selectAction, "Select action", nullptr) && streamEditData(system, stream);
}

// Expects the text data to be there. The value is written as a whole number, so a fraction in the
// number data does not show in the field.
void QvEditNodeInt::writeNumber(System& system, float value) {
    char text[kIntTextSize];
    std::snprintf(text, sizeof text, "%d", truncateToInt(value));
    m_line.text->set(system, text);
}

// The number is read back after it is set, in case the data stores something else. With
// m_lastNumber equal to what is stored, the next update sees no change and leaves the typed text
// alone.
void QvEditNodeInt::takeNumber(System& system, const char* text) {
    m_number->set(system, Memory::stringToFloat(text));
    m_lastNumber = m_number->value(system);
}

bool QvEditNodeInt::onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    if (!QvEditNode::onUpdate(system, mode, rectangle, seconds)) return false;
    if (m_number == nullptr || m_line.text == nullptr) return true;
    // The text is written once whatever m_lastNumber holds, because a number that happens to equal
    // its starting value would otherwise never appear.
    if (m_needsFirstSync) {
        writeNumber(system, m_number->value(system));
        m_needsFirstSync = false;
    }
    // While the user types, neither the text nor the limits are enforced. With a minimum of 10,
    // the 1 on the way to 15 would otherwise be replaced at once.
    if (m_line.focus) return true;
    const float number = m_number->value(system);
    if (number != m_lastNumber) writeNumber(system, number);
    // Keeps the number from before the clamp on purpose. With a minimum of 10 and a number of 3, 3
    // is remembered and 10 is stored; the next update sees 10 differ from 3 and writes "10" into
    // the text.
    m_lastNumber = number;
    if (m_minimum != -1 || m_maximum != -1) {
        float clamped = number;
        if (m_minimum != -1 && clamped < static_cast<float>(m_minimum)) clamped = static_cast<float>(m_minimum);
        if (m_maximum != -1 && clamped > static_cast<float>(m_maximum)) clamped = static_cast<float>(m_maximum);
        m_number->set(system, clamped);
    }
    // Typed text above the maximum is corrected in the same update: with a maximum of 100, a text
    // of "250" becomes "100" as soon as the focus is gone.
    if (m_maximum != -1) {
        EditCopy text(system, m_line, 1);
        if (Memory::stringToFloat(text.chars()) > static_cast<float>(m_maximum))
            writeNumber(system, static_cast<float>(m_maximum));
    }
    return true;
}

void QvEditNodeInt::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* /*clip*/,
                            EffectPipe& pipe) {
    m_line.paint(system, rectangle, pipe);
}

// The number is needed as well, because shortening the text writes to it through onShortened
// without a further check.
bool QvEditNodeInt::canEdit() const { return m_line.text != nullptr && m_number != nullptr; }

// Runs when a click elsewhere takes the focus, so that an emptied field shows its minimum, or 0
// without one, as onShortened has already set the number.
void QvEditNodeInt::onLeftEmpty(System& system) {
    if (m_line.text != nullptr && m_line.length(system) == 0)
        writeNumber(system, static_cast<float>(m_minimum == -1 ? 0 : m_minimum));
}

void QvEditNodeInt::onShortened(System& system, const char* text) {
    if (text[0] != 0) {
        takeNumber(system, text);
        return;
    }
    // An emptied text stands for the minimum, or 0 when there is none. The text itself stays empty
    // so that the user can type on.
    m_number->set(system, static_cast<float>(m_minimum == -1 ? 0 : m_minimum));
    m_lastNumber = m_number->value(system);
}

bool QvEditNodeInt::onUnicodePress(System& system, Rectangle& rectangle, Mode& /*mode*/, int character,
                                   int /*inputIndex*/, int /*repeat*/) {
    if (!m_line.focus || m_line.text == nullptr || m_number == nullptr) return false;
    // Digits only: no sign, no decimal point, and no paste code either.
    if (character < '0' || character > '9') return false;
    if (!passesDoubleInput()) return false;
    EditCopy text(system, m_line, 2);
    const int n = text.length();
    if (m_maxChar > 0 && n + 1 > m_maxChar) return false;
    m_line.insert(text.chars(), n, character);
    m_line.text->set(system, text.chars());
    // The number follows each digit. The minimum and maximum are not looked at here; onUpdate
    // applies them once the focus is gone.
    takeNumber(system, text.chars());
    if (m_line.length(system) != n) {
        ++m_line.cursor;
        m_line.scrollToCursor(system, rectangle);
    }
    return true;
}

// ---- the group field ----

bool QvEditNodeNew::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamFont(system, m_line.font, "Font") &&
           stream.streamData(system, m_line.text, "String", nullptr) &&
           stream.streamInt(m_maxCharacters, "Max characters(-1 = no limit)") && stream.streamInt(m_index, "Index") &&
           stream.streamInt(m_maxIndex, "Max index") &&
           stream.streamData(system, m_currentIndex, "Current index", nullptr);
}

void QvEditNodeNew::setCurrentIndex(System& system, int index) {
    if (m_currentIndex != nullptr) m_currentIndex->set(system, static_cast<float>(index));
}

bool QvEditNodeNew::onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    if (!Node::onUpdate(system, mode, rectangle, seconds)) return false;
    m_line.blink(seconds, QvEditLine::kBlink);
    // Done before the index is read below, so that a value left from earlier does not make a field
    // click itself at its first update.
    if (m_needsReset && m_currentIndex != nullptr) {
        setCurrentIndex(system, 0);
        m_needsReset = false;
    }
    if (m_index != 0 && m_currentIndex != nullptr) {
        const float value = m_currentIndex->value(system);
        const int current = truncateToInt(value);
        // 0 names no field; an index of 0 on the node itself means that it stands outside a group.
        const bool named = value != 0 && current == m_index;
        // One click at a time: the message manager updates the tree after every message, so a
        // click that does not reach the field would otherwise be posted without end.
        if (!named) m_syntheticClick = false;
        if (named && !m_line.focus && !m_syntheticClick) {
            // The field clicks itself at its centre, through the system like any press.
            m_savedPointer = system.pointerPosition();
            float x = rectangle.position.x + rectangle.size.x * 0.5f;
            float y = rectangle.position.y + rectangle.size.y * 0.5f;
            system.setPointerPosition(x, y);
            system.pointerMove(x, y);
            // Set before the press is posted, so that onButtonPress can recognise it and the next
            // update does not post another.
            m_syntheticClick = true;
            system.buttonPress(Button::Select, 0, 1);
        } else if (value != 0 && current != m_index) {
            m_line.dropFocus(system);
        }
    }
    // The pointer goes back only after the field has handled its own click; earlier, the press
    // would be tested against the old position and miss the field.
    if (m_restorePointer) {
        float x = m_savedPointer.x;
        float y = m_savedPointer.y;
        system.setPointerPosition(x, y);
        system.pointerMove(x, y);
        m_restorePointer = false;
    }
    return true;
}

void QvEditNodeNew::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* /*clip*/,
                            EffectPipe& pipe) {
    m_line.paint(system, rectangle, pipe);
}

bool QvEditNodeNew::onButtonPress(System& system, Rectangle& rectangle, Mode& /*mode*/, int button, int inputIndex,
                                  int repeat) {
    if (inputIndex != 1) return false;
    if (button == Button::Select) {
        const bool inside = insideNode(system, rectangle);
        if (m_line.focus && !inside) {
            m_line.dropFocus(system);
            system.buttonPress(Button::Select, 1, repeat);
            if (m_index != 0) setCurrentIndex(system, 0);
            return false;
        }
        // Inside, a field that holds the focus keeps it and places its cursor: letting it go and
        // posting the press again would come back to the field itself, and two fields under the
        // pointer would pass the press back and forth without end.
        if (!inside) return false;
        m_line.takeFocus(system);
        // Naming itself in the shared index makes the other fields of the group drop their focus
        // at their next update.
        if (m_index != 0) setCurrentIndex(system, m_index);
    }
    if (button == Button::Tab && m_index != 0 && m_currentIndex != nullptr && m_maxIndex != 0) {
        const int current = truncateToInt(m_currentIndex->value(system));
        // Steps through 1 to m_maxIndex and round again: with a maximum of 3, 0 gives 1, 2 gives 3
        // and 3 gives 1. The field named then takes the focus through its own click in onUpdate.
        setCurrentIndex(system, current >= m_maxIndex ? 1 : current + 1);
        return true;
    }
    if (!m_line.focus || m_line.text == nullptr) return false;
    EditCopy text(system, m_line, 2);
    const int n = text.length();
    if (button == Button::Select) {
        m_line.placeCursor(system, rectangle, text.chars(), n);
        // The click was aimed at the centre only to hit the field, so the cursor is moved to the
        // end of the text instead of the middle. The flag set here lets the next update put the
        // pointer back.
        if (m_syntheticClick) {
            m_line.cursor = n;
            m_restorePointer = true;
            m_syntheticClick = false;
        }
    } else if (button == Button::Upwards || button == Button::Downwards) {
        // Changes the character at the cursor in the copy, with Up and Down giving the two
        // directions; the copy is then written back.
        EditLine::stepCharacter(text.chars(), n, m_line.cursor, button == Button::Upwards);
        m_line.text->set(system, text.chars());
    } else if (m_line.moveOrRemove(button, text.chars(), n)) {
        m_line.text->set(system, text.chars());
    }
    m_line.scrollToCursor(system, rectangle);
    return true;
}

bool QvEditNodeNew::onUnicodePress(System& system, Rectangle& rectangle, Mode& /*mode*/, int character,
                                   int /*inputIndex*/, int /*repeat*/) {
    if (!m_line.focus || m_line.text == nullptr || character == 13) return false;
    EditCopy text(system, m_line, 2);
    const int n = text.length();
    if (m_maxCharacters > 0 && n + 1 > m_maxCharacters) return false;
    m_line.insert(text.chars(), n, character);
    m_line.text->set(system, text.chars());
    // Advanced without reading the length back. Should the data hold a shorter text, the next copy
    // clamps the cursor to its end.
    ++m_line.cursor;
    m_line.scrollToCursor(system, rectangle);
    return true;
}

}  // namespace vosk::mosk
