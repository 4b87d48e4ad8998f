#pragma once
// The nodes that show what a menu holds and take simple input: a text handed to a style, a
// picture over the node's rectangle, a horizontal slider whose cursor stands for a data value, and
// a one-line edit field that Select activates and the direction, Delete and Backspace buttons and
// typed characters then edit.
#include "menuframework/Mode.h"
#include "menuframework/Node.h"
#include "menuframework/Types.h"

namespace vosk::mosk {

class Data;
class Style;

class TextNode : public Node {
    MOSK_RUNTIME_CLASS(TextNode);

public:
    bool onStream(System& system, Stream& stream) override;
    // Hands the text to the style's general entry point, which paints nothing in this system.
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    Data*& string() { return m_string; }

    Style* m_style = nullptr;
    Data* m_string = nullptr;
};

class PictureNode : public Node {
    MOSK_RUNTIME_CLASS(PictureNode);

public:
    explicit PictureNode(int picture = 0) : m_picture(picture) {}
    bool onStream(System& system, Stream& stream) override;
    // One white quad with the picture over the rectangle.
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    int& pictureHandle() { return m_picture; }

    int m_picture;
};

// The cursor node is the child (index 1); it gets the cursor's rectangle and the slider's own mode.
// "Number visible" is the cursor's width in value units. A slider whose minimum equals its maximum
// has no cursor width: it shows no cursor and changes no data.
class SliderNode : public Node {
    MOSK_RUNTIME_CLASS(SliderNode);

public:
    bool onStream(System& system, Stream& stream) override;
    int nextNodeCount() override { return 2; }
    Node*& nextNode(int index) override;
    void setNextNode(int index, Node* node) override;
    void iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) override;
    void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    bool iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    Mode* mode() override { return &m_mode; }
    // The cursor follows the pointer while dragged, else the data.
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    // Select (repeat 1) grabs the cursor, paging it towards a press beside it, and raises the
    // focus lock; a release of Select lowers it while it is above 0.
    bool onButtonPress(System& system, Rectangle& rectangle, Mode& mode, int button, int inputIndex,
                       int repeat) override;
    bool onButtonRelease(System& system, Rectangle& rectangle, Mode& mode, int button, int inputIndex) override;
    bool onButtonReleaseOutside(System& system, Rectangle& rectangle, Mode& mode, int button, int inputIndex) override;

    using Node::nextNode;
    // x moves by the cursor offset, the width becomes the cursor width.
    void calculateCursorRectangleFromNodeRect(Rectangle& rectangle);
    // The cursor width for a track of size.x; 0 without a range.
    float sliderWidth(Coordinate2& size);
    // The cursor offset that the data's value gives.
    void alignValue(System& system, Coordinate2& size);
    bool hasRange() const { return m_maximum != m_minimum; }

    float m_grabOffset = 0;
    float m_cursorOffset = 0;
    float m_minimum = 0;
    float m_maximum = 1;
    float m_numberVisible = 1;
    Data* m_data = nullptr;
    Node* m_cursorNode = nullptr;
    Mode m_mode{1, 1, false};

private:
    Rectangle cursorRectangle(const Rectangle& rectangle);
    bool release(System& system, Rectangle& rectangle, int button);
};

// The one-line text of an edit field: the width a character takes, the first character to show so
// that the text up to the cursor fits, and the painting of the text from that character with the
// cursor (2 units wide, the font's height) before the character at the cursor.
struct EditLine {
    static float advance(System& system, int font, int character);
    // Upwards takes the character at the cursor one code down, Downwards one up, within the
    // printable range (31 or less becomes 'z', beyond 'z' a space); at the end a space (Upwards)
    // or '@' (Downwards) is appended first. text has room for length + 2 bytes.
    static void stepCharacter(char* text, int length, int cursor, bool upwards);
    // Delete removes the character at the cursor, Backspace the one before it (the cursor moving
    // back); false when there is none.
    static bool removeCharacter(char* text, int length, int& cursor, bool backwards);
    static int firstVisibleFor(System& system, Data* text, int font, int firstVisible, int cursor, float width);
    // The characters are clipped to the rectangle, the cursor is not.
    static void paint(System& system, Data* text, int font, int firstVisible, int cursor, bool cursorShown,
                      Rectangle& rectangle, EffectPipe& pipe);
};

// Select toggles editing; while active the field holds one focus lock, which hiding the node does
// not give back. "Max characters(-1 = no limit)" is kept with the node and limits nothing.
class EditNode : public Node {
    MOSK_RUNTIME_CLASS(EditNode);

public:
    static constexpr float kBlink = 0.4f;

    bool onStream(System& system, Stream& stream) override;
    // The blink phase: the cursor shows 0.4 s, hides 0.4 s.
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    // Presses of input 1 only.
    bool onButtonPress(System& system, Rectangle& rectangle, Mode& mode, int button, int inputIndex,
                       int repeat) override;
    // Inserts the character's low 8 bits at the cursor while active.
    bool onUnicodePress(System& system, Rectangle& rectangle, Mode& mode, int character, int inputIndex,
                        int repeat) override;
    // The first visible index so that the text from it to the cursor fits the rectangle's width.
    void scrollToCursor(System& system, Rectangle& rectangle);

    Data* m_string = nullptr;
    int m_font = 0;
    int m_maxCharacters = -1;
    int m_firstVisible = 0;
    int m_cursor = 0;
    float m_blinkTimer = -kBlink;
    bool m_active = false;

private:
    // The text in a scratch buffer with room for one character more (freed by the caller), its
    // length, and the cursor kept within it.
    char* editCopy(System& system, int& length);
};

}  // namespace vosk::mosk
