#pragma once
// Trees of items whose sibling lists each remember a selected entry, and the navigable tree whose
// items carry a description and an action. An item is addressed by its pointer (null is none).
#include "menuframework/Object.h"

namespace vosk::mosk {

class Action;
class Data;
class Mode;
class Rectangle;

// One item. It has no class record of its own and reports the class of Object.
class TreeObject : public Object {
public:
    TreeObject(TreeObject* parent, TreeObject* previous, TreeObject* next, TreeObject* child)
        : m_next(next), m_previous(previous), m_child(child), m_parent(parent) {}

    TreeObject* m_next;
    TreeObject* m_previous;
    TreeObject* m_child;  // the selected entry of its children
    TreeObject* m_parent;
};

class Tree : public Object {
    MOSK_RUNTIME_CLASS(Tree);

public:
    Tree() = default;
    ~Tree() override;

    const char* name() const override { return m_name; }
    bool setName(const char* name) override;
    bool isStreamOwner() const override { return true; }
    bool onClear(System& system, Stream& stream) override;
    bool onStream(System& system, Stream& stream) override;
    bool onLoad(System& system, IStream& stream) override;
    bool onSave(System& system, OStream& stream) override;

    // Empties the buffer and copies nothing.
    virtual int copyDescription(System& system, TreeObject* item, char* buffer, int size);
    virtual TreeObject* createTreeObject(System& system, TreeObject* parent, TreeObject* previous, TreeObject* next,
                                         TreeObject* child);
    virtual void deleteTreeObject(System& system, TreeObject*& item);

    TreeObject* root() const { return m_root; }
    static TreeObject* nextSibling(TreeObject* h) { return h != nullptr ? h->m_next : nullptr; }
    static TreeObject* previousSibling(TreeObject* h) { return h != nullptr ? h->m_previous : nullptr; }
    static TreeObject* child(TreeObject* h) { return h != nullptr ? h->m_child : nullptr; }
    static TreeObject* parent(TreeObject* h) { return h != nullptr ? h->m_parent : nullptr; }
    static TreeObject* firstSibling(TreeObject* h);
    static TreeObject* lastSibling(TreeObject* h);

    // A new item before the first or after the last child of h (of the top level for null).
    TreeObject* insertChildItemFirst(System& system, TreeObject* h);
    TreeObject* insertChildItemLast(System& system, TreeObject* h);
    TreeObject* insertItemAfter(System& system, TreeObject* h);
    TreeObject* insertItemBefore(System& system, TreeObject* h);
    // Unlinks h, then clears and destroys it with its subtree (named objects are only dropped).
    bool removeHandle(System& system, TreeObject* h);
    void moveUp(TreeObject* h);
    void moveDown(TreeObject* h);
    void moveIntoNext(TreeObject* h);
    void moveIntoPrevious(TreeObject* h);
    void moveOut(TreeObject* h);
    // Makes h the selected entry of its list.
    void setFocus(TreeObject* h);

protected:
    // The selected entry of the list h belongs to.
    TreeObject*& entryOf(TreeObject* h) { return h->m_parent != nullptr ? h->m_parent->m_child : m_root; }

private:
    void unlink(TreeObject* h);
    void linkAfter(TreeObject* h, TreeObject* previous);
    bool streamList(System& system, Stream& stream, TreeObject* entry);
    bool clearList(System& system, Stream& stream, TreeObject*& entry);
    bool clearItem(System& system, Stream& stream, TreeObject* item);
    bool saveList(System& system, OStream& stream, TreeObject* entry);
    bool loadList(System& system, IStream& stream, TreeObject* parent, TreeObject*& entry, int depth);

    TreeObject* m_root = nullptr;
    char* m_name = nullptr;
};

class NavigateTreeObject : public TreeObject {
public:
    using TreeObject::TreeObject;
    bool onStream(System& system, Stream& stream) override;

    Data* m_description = nullptr;
    Action* m_action = nullptr;
};

class NavigateTree : public Tree {
    MOSK_RUNTIME_CLASS(NavigateTree);

public:
    bool onLoad(System& system, IStream& stream) override;
    int copyDescription(System& system, TreeObject* item, char* buffer, int size) override;
    TreeObject* createTreeObject(System& system, TreeObject* parent, TreeObject* previous, TreeObject* next,
                                 TreeObject* child) override;

    TreeObject* focusHandle() const { return m_focus; }
    void setFocusItem(TreeObject* item) { m_focus = item; }
    // Each true when the focus or the selection changed.
    bool moveFocusOut();
    bool moveFocusIn();
    bool moveFocusNext();
    bool moveFocusPrevious();
    bool moveFocusFirst();
    bool moveFocusLast();
    bool moveFocusIndex(int index);
    // The focus item's action gets a press of button 1 on input 0; its answer.
    bool callFocusAction(System& system, Rectangle& rectangle, Mode& mode);

private:
    // The selected child of the focus item, or the tree's root with no focus item.
    TreeObject*& selection();

    TreeObject* m_focus = nullptr;
};

}  // namespace vosk::mosk
