#pragma once
// Keyboard and pad navigation. The input focus follows the pointer, so navigation moves the
// pointer: tab stops mark the places it may go to, a tab stop manager moves it to the best tab
// stop among the nodes after it on a direction button or Tab, and the remembering managers put it
// back on the tab stop it was on when their page is shown again. A focus node lets the nodes after
// it see the pointer at coordinates given by data; a navigate view node paints the focus path of
// a navigate tree as one line of text.
#include "menuframework/Iterator.h"
#include "menuframework/Node.h"
#include "menuframework/Types.h"

namespace vosk::mosk {

class Data;
class NavigateTree;
class Tree;
class TreeObject;

// The centre of a rectangle: where the pointer goes on a tab stop.
inline Coordinate2 rectangleCentre(const Rectangle& r) {
    return Coordinate2(r.position.x + r.size.x * 0.5f, r.position.y + r.size.y * 0.5f);
}

// The nodes after it see the pointer at (Focus X, Focus Y) where the data is set.
class FocusNode : public Node {
    MOSK_RUNTIME_CLASS(FocusNode);

public:
    bool onStream(System& system, Stream& stream) override;
    void iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) override;
    void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    bool iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;

    Data* m_focusX = nullptr;
    Data* m_focusY = nullptr;

private:
    // Runs walk with the pointer moved, then puts the pointer back.
    template <class Walk>
    auto withFocus(System& system, Walk walk);
};

class TabstopNode : public Node {
    MOSK_RUNTIME_CLASS(TabstopNode);

public:
    bool onUpdate(System& /*system*/, Mode& /*mode*/, Rectangle& /*rectangle*/, float /*seconds*/) override {
        return true;
    }
    virtual bool isEnabled(System& /*system*/) { return true; }

    // node is a tab stop and enabled.
    static bool isEnabledTabstop(System& system, Node* node);
};

// Enabled while its variable is not 0; disabled without one.
class VariableTabstopNode : public TabstopNode {
    MOSK_RUNTIME_CLASS(VariableTabstopNode);

public:
    bool onStream(System& system, Stream& stream) override;
    bool isEnabled(System& system) override;

    Data* m_variable = nullptr;
};

// Moves the pointer to the nearest tab stop in the direction of Leftwards, Upwards, Rightwards
// or Downwards, or to the next one on Tab, among the nodes after it; nothing while the focus is
// locked.
class TabstopManagerNode : public Node {
    MOSK_RUNTIME_CLASS(TabstopManagerNode);

public:
    bool onButtonPress(System& system, Rectangle& rectangle, Mode& mode, int button, int inputIndex,
                       int repeat) override;
    // The index of the tab stop chosen by a direction button, -1 for none or Tab.
    virtual void onIndexSet(System& /*system*/, int /*index*/) {}

protected:
    // The pointer onto the index-th enabled tab stop of the shown pages after this node (the
    // position set directly: no pointer records).
    void placePointer(System& system, Rectangle& rectangle, Mode& mode, int index);
    // The index of the enabled tab stop under the pointer in the pages moving out after this node.
    int indexUnderPointer(System& system, Rectangle& rectangle, Mode& mode);
};

// Keeps the index of the focused tab stop while its page is hidden.
class RememberingTabstopManagerNode : public TabstopManagerNode {
    MOSK_RUNTIME_CLASS(RememberingTabstopManagerNode);

public:
    bool onPreHide(System& system, Rectangle& rectangle, Mode& mode) override;
    bool onPreShow(System& system, Rectangle& rectangle, Mode& mode) override;
    bool onGainFocus(System& system, Rectangle& rectangle, Mode& mode) override;
    void onIndexSet(System& system, int index) override;

    int m_index = 0;
    bool m_shown = false;
};

// Keeps the index in a data object (truncated when read).
class ExtendedRememberingTabstopManagerNode : public TabstopManagerNode {
    MOSK_RUNTIME_CLASS(ExtendedRememberingTabstopManagerNode);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onPreHide(System& system, Rectangle& rectangle, Mode& mode) override;
    bool onPreShow(System& system, Rectangle& rectangle, Mode& mode) override;
    bool onGainFocus(System& system, Rectangle& rectangle, Mode& mode) override;
    void onIndexSet(System& system, int index) override;

    Data* m_indexData = nullptr;
    bool m_shown = false;

private:
    void place(System& system, Rectangle& rectangle, Mode& mode);
};

// Paints the descriptions from the top item down to the focused one and on along the selected
// children, joined by " - ", centred, the focus item yellow and underlined.
class NavigateViewNode : public Node {
    MOSK_RUNTIME_CLASS(NavigateViewNode);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    bool onPreHide(System& system, Rectangle& rectangle, Mode& mode) override;
    bool onPostHide(System& system, Rectangle& rectangle, Mode& mode) override;

    Tree* m_tree = nullptr;
    int m_font = 0;

private:
    // A copy of the tree's focus item taken on every update while the page is not hiding;
    // painting reads the tree's own focus item.
    TreeObject* m_focusCopy = nullptr;
    bool m_hiding = false;
};

// Chooses the tab stop a manager moves the pointer to; moves the pointer there (or back to the
// origin) when it is destroyed.
class TabstopIterator final : public Iterator {
public:
    TabstopIterator(System& system, Coordinate2 origin, int direction);
    TabstopIterator(const TabstopIterator&) = delete;
    TabstopIterator& operator=(const TabstopIterator&) = delete;
    ~TabstopIterator();
    void iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) override;
    int bestIndex() const { return m_bestIndex; }

private:
    void check(const Coordinate2& offset, const Coordinate2& centre);

    System& m_system;
    Coordinate2 m_origin;
    Coordinate2 m_best;
    int m_direction;
    float m_bestDistance = 0;
    int m_bestIndex = -1;
    int m_count = 0;
};

// The centre of the index-th enabled tab stop of the shown pages (a negative index counts as 0);
// the pointer position when there are fewer.
class FindTabstopIndexCoordinateIterator final : public Iterator {
public:
    FindTabstopIndexCoordinateIterator(System& system, int index);
    void iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) override;
    Coordinate2 coordinate() const { return m_coordinate; }

private:
    int m_index;
    int m_count = -1;
    Coordinate2 m_coordinate;
};

// The index of the enabled tab stop of the pages moving out whose centre is within 1 unit of the
// coordinate; the last one's index when none is, -1 when there is none.
class FindTabstopCoordinateIndexIterator final : public Iterator {
public:
    explicit FindTabstopCoordinateIndexIterator(const Coordinate2& coordinate)
        : Iterator(PageMovingOut), m_coordinate(coordinate) {}
    void iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) override;
    int index() const { return m_index; }

private:
    Coordinate2 m_coordinate;
    int m_index = -1;
    bool m_found = false;
};

}  // namespace vosk::mosk
