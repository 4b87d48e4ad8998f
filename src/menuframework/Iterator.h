#pragma once
// The walkers of the node tree: a walker visits a node, decides whether to go into it, and the
// node hands it its successors (Node::iterateIterator).
#include "menuframework/EventData.h"
#include "menuframework/Memory.h"

namespace vosk::mosk {

class Mode;
class Node;
class Rectangle;
class System;

class Iterator : public Memory {
public:
    enum SearchMode : int { All = 0, ShownPage = 1, PageMovingOut = 2 };

    explicit Iterator(SearchMode mode = All) : m_searchMode(mode) {}

    SearchMode searchMode() const { return m_searchMode; }
    // Both start a walk at node.
    virtual void iterate(System& system, Node*& node, Rectangle& rectangle, Mode& mode);
    virtual void iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode);
    virtual void iterateChild(System& system, Node*& node, Rectangle& rectangle, Mode& mode);

    static bool sendEvent(System& system, Node* node, Rectangle& rectangle, Mode& mode, EventData& event);

protected:
    ~Iterator() = default;
    // The common start of the input walkers: nothing where the mode has no focus (false), else
    // the walk goes into the node first (true).
    bool walkFocused(System& system, Node*& node, Rectangle& rectangle, Mode& mode);

private:
    SearchMode m_searchMode;
};

class SelectIterator final : public Iterator {
public:
    void iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) override;
};

class DeselectIterator final : public Iterator {
public:
    void iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) override;
};

class ButtonPressIterator final : public Iterator {
public:
    ButtonPressIterator(int button, int inputIndex, int repeat)
        : m_button(button), m_inputIndex(inputIndex), m_repeat(repeat) {}
    void iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) override;
    bool isUsed() const { return m_used; }

private:
    int m_button, m_inputIndex, m_repeat;
    bool m_used = false;
};

class ButtonReleaseIterator final : public Iterator {
public:
    ButtonReleaseIterator(int button, int inputIndex) : m_button(button), m_inputIndex(inputIndex) {}
    void iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) override;

private:
    int m_button, m_inputIndex;
};

class UnicodePressIterator final : public Iterator {
public:
    UnicodePressIterator(int character, int inputIndex, int repeat)
        : m_character(character), m_inputIndex(inputIndex), m_repeat(repeat) {}
    void iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) override;

private:
    int m_character, m_inputIndex, m_repeat;
};

class UnicodeReleaseIterator final : public Iterator {
public:
    UnicodeReleaseIterator(int character, int inputIndex) : m_character(character), m_inputIndex(inputIndex) {}
    void iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) override;

private:
    int m_character, m_inputIndex;
};

// Delivers one record to the start node and everything below it down to the next nodes that have
// a mode of their own (those included, their successors not).
class ToModeIterator final : public Iterator {
public:
    explicit ToModeIterator(const EventData& event) : m_event(event) {}
    void iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) override;

private:
    EventData m_event;
    bool m_first = true;
};

}  // namespace vosk::mosk
