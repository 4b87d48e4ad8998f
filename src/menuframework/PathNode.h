#pragma once
// Pages and the page switcher. A page is a named node; a path node shows one page at a time and,
// told to show another, runs two timed transitions side by side (the old page moving out, the new
// one moving in), each a wait phase and a show (or hide) phase, with the show and hide records at
// the phase boundaries. A stack path node also keeps the pages it showed before.
#include "menuframework/Iterator.h"
#include "menuframework/Mode.h"
#include "menuframework/Node.h"

namespace vosk::mosk {

// A node that carries its own name and is saved into a menu file of its own.
class NameNode : public Node {
    MOSK_RUNTIME_CLASS(NameNode);

public:
    explicit NameNode(const char* name = nullptr) : m_name(stringDuplicate(name)) {}
    ~NameNode() override { stringDelete(m_name); }
    const char* name() const override { return m_name; }
    bool setName(const char* name) override { return stringReplace(m_name, name); }
    bool isStreamOwner() const override { return true; }
    bool mustHaveName() const override { return true; }

private:
    char* m_name = nullptr;
};

// The next node is the page shown. Progress of each page slot: -2 requested, -1 to 0 the wait
// phase, 0 to 1 the show (or hide) phase, 1 and above done.
//
// Pages are named objects of the name tree: a page without a name is refused by setPath and by
// a load, since the switcher keeps only references to the pages it shows and has shown.
class PathNode : public NameNode {
    MOSK_RUNTIME_CLASS(PathNode);

public:
    bool onClear(System& system, Stream& stream) override;
    bool onLoad(System& system, IStream& stream) override;
    bool onRegister(System& system, Stream& stream) override;
    RuntimeClass* nextNodeClassRequirement(int /*index*/) override { return NameNode::absoluteClass(); }
    // The shown page and the requested one both become node, nothing moves out.
    void setNextNode(int index, Node* node) override;
    // Search mode 0: the page moving out, then the shown page; 1 the shown page; 2 the page
    // moving out; any other nothing.
    void iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) override;
    void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    bool iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    Mode* mode() override { return &m_inMode; }
    // Ends any switch at once, without records.
    bool onPostHide(System& system, Rectangle& rectangle, Mode& mode) override;

    // Asks for page with the four times (a negative time counts as its magnitude, 0 is at once);
    // the switch starts at the next update. The page already asked for: true, nothing changes.
    virtual bool setPath(NameNode* page, float inTime, float outTime, float inWaitTime, float outWaitTime,
                         bool paintOutFirst);

    Node*& path() { return nextNode(); }
    NameNode* getNodeIn() const { return m_inNode; }
    Node* getNodeOut() const { return m_outNode; }
    float inValue() const { return m_inValue; }
    float outValue() const { return m_outValue; }
    Mode& outMode() { return m_outMode; }

private:
    // Sends one record to page and everything it leads to, with mode.
    static void sendTo(System& system, Node* page, Rectangle& rectangle, Mode& mode, int kind);
    // The outgoing page's modes back to the normal level.
    void walkMovedOut(System& system, Rectangle& rectangle);
    // The outgoing page is given up (destroyed when it was an unnamed next node).
    void releaseOutgoing(System& system);
    void startSwitch(System& system, Rectangle& rectangle);
    void stepOutgoing(System& system, Rectangle& rectangle, float seconds);
    void stepIncoming(System& system, Rectangle& rectangle, float seconds);
    void paintOutgoing(System& system, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe);
    void paintIncoming(System& system, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe);

    NameNode* m_inNode = nullptr;
    Node* m_outNode = nullptr;
    Mode m_inMode{1, 1, false};
    Mode m_outMode{1, 1, false};
    float m_inValue = 0;
    float m_inWaitSpeed = 0;
    float m_inSpeed = 0;
    float m_outValue = 0;
    float m_outWaitSpeed = 0;
    float m_outSpeed = 0;
    bool m_paintOutFirst = true;
};

// A path node with a history of the pages it showed.
class StackPathNode : public PathNode {
    MOSK_RUNTIME_CLASS(StackPathNode);

public:
    // One entry of the history; an entry owns the entries below it.
    class PathStack {
    public:
        PathStack(NameNode* node, PathStack* next) : m_node(node), m_next(next) {}
        PathStack(const PathStack&) = delete;
        PathStack& operator=(const PathStack&) = delete;
        ~PathStack();

        // Null, or the page on top already: nothing changes.
        static void insert(System& system, PathStack*& top, NameNode* page);
        // The top entry's page, the entry deleted; null when empty.
        static NameNode* remove(PathStack*& top);
        static void clear(PathStack*& top);
        static int count(PathStack* top);

        NameNode* m_node;
        PathStack* m_next;
    };

    ~StackPathNode() override;
    bool onRegister(System& system, Stream& stream) override;
    // Clears the history first.
    bool setPath(NameNode* page, float inTime, float outTime, float inWaitTime, float outWaitTime,
                 bool paintOutFirst) override;
    // Pushes the page asked for now, then asks for page.
    virtual bool insertPath(System& system, NameNode* page, float inTime, float outTime, float inWaitTime,
                            float outWaitTime, bool paintOutFirst);
    // Pops up to count entries and asks for the last page popped; false, nothing changed, when
    // there is nothing to pop.
    virtual bool removePath(float inTime, float outTime, float inWaitTime, float outWaitTime, bool paintOutFirst,
                            int count);
    int stackSize() const { return PathStack::count(m_stack); }
    // The page of the entry depth places below the top; null past the bottom.
    NameNode* stackPage(int depth) const;

private:
    PathStack* m_stack = nullptr;
};

// Brings focused and pressed modes of a page that starts moving out back to the normal target.
class MovingOutIterator final : public Iterator {
public:
    MovingOutIterator() : Iterator(All) {}
    void iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) override;
};

// Brings every mode of a page that has moved out back to the normal level.
class MovedOutIterator final : public Iterator {
public:
    MovedOutIterator() : Iterator(All) {}
    void iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) override;
};

}  // namespace vosk::mosk
