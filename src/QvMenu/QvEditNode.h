#pragma once
// The game's edit fields. QvEditNode is a free-text field that paints nothing itself;
// QvEditNodeInt a digits-only field bound to a number, with bounds, that paints its text and a
// blinking cursor; QvEditNodeNew a free-text field that paints, can be made active by a group
// index the game sets, and lets a pad pick characters with Up and Down. The text always lives in
// a string data object ("String").
//
// A field that holds the focus holds one count of the system's focus lock, so that the menu's
// own navigation stops while the user types: every change of the focus changes the count exactly
// once, and the "Focus" label and setLocked set the flag without touching it. Only presses of
// input 1 reach a field's buttons; characters come from any input.
#include <string>

#include "menuframework/Node.h"
#include "menuframework/Types.h"

namespace vosk::mosk {

class Action;
class Data;
class QvEditData;

// What the three fields share: the edited text and its font, the first character shown, the
// cursor, the blink timer and the focus.
class QvEditLine {
public:
    static constexpr float kBlink = 0.4f;

    // The focus taken raises the lock count once; given up, the field lowers it by the count it
    // holds, so a focus set without a count (setLocked, the "Focus" label) is given up without
    // one and the count never falls below what the fields took.
    void takeFocus(System& system);
    void dropFocus(System& system);
    // The timer runs; at the bound it starts again at its negative.
    void blink(float seconds, float bound);
    // The text in a buffer of its length + extra bytes, zeros after it; the cursor and the first
    // shown index are kept within the text, which the game may change underneath.
    char* copy(System& system, int extra, int& length);
    // The cursor before the first character whose advances, added up from the start, reach the
    // pointer's distance from the left edge; after the text when none does.
    void placeCursor(System& system, const Rectangle& rectangle, const char* text, int length);
    // Leftwards, Rightwards, Home, End, Delete and Backspace on the copy; true when a character
    // was removed.
    bool moveOrRemove(int button, char* text, int length);
    // The character goes in at the cursor of a copy of room length + 2; the cursor stays.
    void insert(char* text, int length, int character);
    void scrollToCursor(System& system, Rectangle& rectangle);
    // The text from the first shown character, the cursor while focused and in the blink's
    // shown half.
    void paint(System& system, Rectangle& rectangle, EffectPipe& pipe);
    int length(System& system);

    Data* text = nullptr;
    int font = 0;
    int firstVisible = 0;
    int cursor = 0;
    float blinkTimer = -kBlink;
    bool focus = false;
    // The field holds one count of the lock.
    bool holdsLock = false;
};

class QvEditNode : public Node {
    MOSK_RUNTIME_CLASS(QvEditNode);

public:
    ~QvEditNode() override;
    bool onStream(System& system, Stream& stream) override;
    // The blink (±0.4 s, ±0.8 with double input), then the queued press as a press of input 1.
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    void onPaint(System& /*system*/, Mode& /*mode*/, Rectangle& /*rectangle*/, Rectangle* /*clip*/,
                 EffectPipe& /*pipe*/) override {}
    bool onButtonPress(System& system, Rectangle& rectangle, Mode& mode, int button, int inputIndex,
                       int repeat) override;
    // 22 pastes the clipboard's text as if typed (a 22 within it is skipped) and answers false.
    bool onUnicodePress(System& system, Rectangle& rectangle, Mode& mode, int character, int inputIndex,
                        int repeat) override;
    // A field that is hidden gives up the focus.
    bool onPostHide(System& system, Rectangle& rectangle, Mode& mode) override;

    // A second call before the next update replaces the first.
    void setButton(int button);
    void setUnicode(int character);
    void clear(System& system);
    void releaseFocus(System& system) { m_line.dropFocus(system); }
    void scrollToCursor(System& system, Rectangle& rectangle) { m_line.scrollToCursor(system, rectangle); }
    void setDoubleInput(bool on) { m_doubleInput = on; }
    void setNotLargerThanNodeRect(bool on) { m_notLargerThanNodeRect = on; }
    void setLocked(bool on) { m_line.focus = on; }
    bool hasFocus() const { return m_line.focus; }

    QvEditData* m_editData = nullptr;
    QvEditLine m_line;
    Action* m_selectAction = nullptr;
    int m_maxCharacters = -1;
    int m_pendingButton = 0;
    int m_pendingCharacter = 0;
    int m_pendingKind = 0;
    bool m_doubleInput = false;
    bool m_doubleToggle = false;
    bool m_notLargerThanNodeRect = false;

protected:
    virtual std::string clipboardText();
    // "Editbox data" (the data then binds this node), then "Focus".
    bool streamEditData(System& system, Stream& stream);
    // With double input every second character is dropped.
    bool passesDoubleInput();
    // What the number field adds to the text field's buttons: it edits only with its number, writes
    // the minimum into an empty text it leaves, and takes the number from a shortened text.
    virtual bool canEdit() const;
    virtual void onLeftEmpty(System& /*system*/) {}
    virtual void onShortened(System& /*system*/, const char* /*text*/) {}

private:
    friend class QvEditData;
    // The data whose list holds this node.
    QvEditData* m_linkedData = nullptr;
};

// The text is the decimal form of the number, which the field keeps within its bounds while it
// does not hold the focus. Its field visit starts at the Node base's.
class QvEditNodeInt : public QvEditNode {
    MOSK_RUNTIME_CLASS(QvEditNodeInt);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    // Digits only, at most the maximum count of them.
    bool onUnicodePress(System& system, Rectangle& rectangle, Mode& mode, int character, int inputIndex,
                        int repeat) override;
    void setMaxChar(int count) { m_maxChar = count; }

    Data* m_number = nullptr;
    int m_maxChar = 4;
    int m_minimum = -1;
    int m_maximum = -1;
    bool m_needsFirstSync = true;
    float m_lastNumber = 0;

protected:
    bool canEdit() const override;
    void onLeftEmpty(System& system) override;
    void onShortened(System& system, const char* text) override;

private:
    // "%d" of the value held within the int range.
    void writeNumber(System& system, float value);
    // The number the text reads as, from the copy.
    void takeNumber(System& system, const char* text);
};

// A field of a group: while the group's current index names it, it takes the focus through a
// Select of its own at its centre (the pointer goes back afterwards); Tab moves the current index
// on. Its focus is not visited.
class QvEditNodeNew : public Node {
    MOSK_RUNTIME_CLASS(QvEditNodeNew);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    bool onButtonPress(System& system, Rectangle& rectangle, Mode& mode, int button, int inputIndex,
                       int repeat) override;
    bool onUnicodePress(System& system, Rectangle& rectangle, Mode& mode, int character, int inputIndex,
                        int repeat) override;
    bool hasFocus() const { return m_line.focus; }

    QvEditLine m_line;
    int m_maxCharacters = -1;
    int m_index = 0;
    int m_maxIndex = 0;
    Data* m_currentIndex = nullptr;
    bool m_needsReset = true;
    bool m_syntheticClick = false;
    Coordinate2 m_savedPointer;
    bool m_restorePointer = false;

private:
    void setCurrentIndex(System& system, int index);
};

}  // namespace vosk::mosk
