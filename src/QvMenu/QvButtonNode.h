#pragma once
// Picture buttons: one picture over the whole node rectangle, chosen by the pointer and by index
// data that the buttons of a group share. The pointer is tested against the button's own "Width"
// and "Height" at the rectangle's top-left corner (a point on an edge is outside), so a rectangle
// larger than that is painted whole but reacts only in that corner. Only Select reaches them.
//
// QvButtonNode shows its mouse-over picture under the pointer and runs its action when clicked.
// QvSelectButtonNode is one of a group: the button whose "Index" equals the shared "Current
// clicked index" shows its clicked picture. QvNavigationButtonNode also publishes which button the
// pointer is over ("Current mouseover index", "MouseOver active"), so that a second node of the
// same index, a "MouseOver button", draws the hover picture on top. The two group buttons visit
// their fields from the Node base's visit on, in their own order.
#include "menuframework/Node.h"

namespace vosk::mosk {

class Action;
class Data;

class QvButtonNode : public Node {
    MOSK_RUNTIME_CLASS(QvButtonNode);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    // Without an action every press is taken at once.
    bool onButtonPress(System& system, Rectangle& rectangle, Mode& mode, int button, int inputIndex,
                       int repeat) override;

    int m_picture = 0;
    int m_mouseOverPicture = 0;
    int m_currentPicture = 0;
    Action* m_action = nullptr;
    float m_width = 20;
    float m_height = 20;

protected:
    bool pointerOver(System& system, const Rectangle& rectangle) const;
    // One white quad of the current picture over the rectangle, when there is one.
    void paintCurrent(System& system, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe);
    void runAction(System& system, Rectangle& rectangle, Mode& mode);
    // A click on a group button: unless the clicked index already names index, it becomes index
    // and the action runs.
    void clickIndex(System& system, Rectangle& rectangle, Mode& mode, Data* clickedIndex, int index);
};

class QvSelectButtonNode : public QvButtonNode {
    MOSK_RUNTIME_CLASS(QvSelectButtonNode);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    bool onButtonPress(System& system, Rectangle& rectangle, Mode& mode, int button, int inputIndex,
                       int repeat) override;

    int m_clickedPicture = 0;
    int m_index = 0;
    Data* m_clickedIndex = nullptr;
    bool m_pointerOver = false;
};

class QvNavigationButtonNode : public QvButtonNode {
    MOSK_RUNTIME_CLASS(QvNavigationButtonNode);

public:
    // 0 none, 1 suppressed, 2 the hover shown by index, 3 clicked.
    enum PaintState { NoPaintState = 0, Suppressed = 1, HoverByIndex = 2, Clicked = 3 };

    bool onStream(System& system, Stream& stream) override;
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    bool onButtonPress(System& system, Rectangle& rectangle, Mode& mode, int button, int inputIndex,
                       int repeat) override;

    int m_clickedPicture = 0;
    bool m_mouseOverButton = false;
    int m_index = 0;
    Data* m_mouseOverIndex = nullptr;
    Data* m_clickedIndex = nullptr;
    Data* m_mouseOverActive = nullptr;
    bool m_pointerOver = false;
    int m_paintState = NoPaintState;
    bool m_wasOver = false;
};

}  // namespace vosk::mosk
