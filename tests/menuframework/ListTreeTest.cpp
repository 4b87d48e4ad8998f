/*
 * Exercises the containers of the menu framework and the iterators that walk its nodes. The list
 * tests follow handles, focus and ownership through insertion, removal, clearing and a save and
 * load. The tree tests move items between sibling lists and check which item stays selected, since
 * a list is entered through its selected item and not its first. The last test sends events down a
 * chain of three nodes that write to one log, so the order of delivery can be read from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menuframework/Action.h"
#include "menuframework/Iterator.h"
#include "menuframework/List.h"
#include "menuframework/Mode.h"
#include "menuframework/NameTree.h"
#include "menuframework/Node.h"
#include "menuframework/Tree.h"
#include "menuframework/Types.h"
#include "tests/menuframework/MenuTestObjects.h"
#include "tests/menuframework/MenuTestStreams.h"

namespace {

using namespace vosk::mosk;
using menutest::Holder;

// Owns the nodes that the list tests borrow. A test declares it before its list, so the list is
// gone by the time the nodes are deleted. A node must therefore not also be destroyed through the
// list.
struct ListFixture {
    menutest::PictureSystem system;
    std::vector<Node*> nodes;
    // Creates nodes on demand up to the index asked for; the pointers stay valid while the vector
    // grows because it stores addresses, not nodes.
    Node* node(int i) {
        while (static_cast<int>(nodes.size()) <= i) nodes.push_back(new Node);
        return nodes[static_cast<size_t>(i)];
    }
    ~ListFixture() {
        for (Node* n : nodes) delete n;
    }
};

TEST(MenuObjectList, HandlesFocusAndValidClass) {
    ListFixture f;
    ObjectList list(Node::absoluteClass());
    Holder wrongClass;
    EXPECT_FALSE(list.appendObject(f.system, &wrongClass));
    EXPECT_FALSE(list.appendObject(f.system, nullptr));
    EXPECT_EQ(list.objectCount(), 0);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(list.appendObject(f.system, f.node(i)));
    // Handles stay with their elements, while indices shift on insertion. Handle 0 means no
    // element.
    const int first = list.firstHandle();
    const int middle = list.nextHandle(first);
    const int last = list.lastHandle();
    // The first element appended took the focus, and the later ones left it there.
    EXPECT_EQ(list.focusHandle(), first);
    EXPECT_EQ(list.previousHandle(last), middle);
    EXPECT_EQ(list.objectFromIndex(2), f.node(2));
    EXPECT_EQ(list.handleFromObject(f.node(1)), middle);
    // The two conversions have different failure values: a missing handle gives index -1, an index
    // outside the list gives handle 0.
    EXPECT_EQ(list.indexFromHandle(0), -1);
    EXPECT_EQ(list.handleFromIndex(-1), 0);
    EXPECT_EQ(list.handleFromIndex(list.objectCount()), 0);
    EXPECT_EQ(list.objectCountBeforeHandle(last), 2);
    EXPECT_EQ(list.objectCountBeforeHandle(last + 1000), 3);  // not in the list: the walk ends at the end
    EXPECT_EQ(list.objectCountAfterHandle(first), 2);
    EXPECT_STREQ(list.string(f.system, first), "Node");
    EXPECT_STREQ(list.string(f.system, 0), "<empty>");
    // The order is now nodes 0, 3, 1, 2, and the handle in middle still belongs to node 1.
    ASSERT_TRUE(list.addObject(f.system, middle, f.node(3)));  // before the middle one
    EXPECT_EQ(list.objectFromIndex(1), f.node(3));
    EXPECT_FALSE(list.addObject(f.system, middle, &wrongClass));

    // A removed focus goes to the new first element.
    list.remove(f.system, first);
    EXPECT_EQ(list.focusHandle(), list.firstHandle());
    EXPECT_EQ(list.objectFromHandle(list.firstHandle()), f.node(3));
    // The focus goes to the first element here too, not to the neighbour of the one removed.
    list.setFocusHandle(last);
    list.remove(f.system, last);
    EXPECT_EQ(list.focusHandle(), list.firstHandle());
    list.remove(f.system, list.firstHandle());
    // Asks for the first handle again, because the one used above went with its element.
    list.remove(f.system, list.firstHandle());
    EXPECT_EQ(list.firstHandle(), 0);
    EXPECT_EQ(list.lastHandle(), 0);
    EXPECT_EQ(list.focusHandle(), 0);
}

TEST(MenuObjectList, StreamAllReplacesOrRemovesElements) {
    ListFixture f;
    ObjectList list(Object::absoluteClass());
    Object* named = nullptr;
    Object* owned = nullptr;
    ASSERT_TRUE(Object::create(f.system, named, Holder::absoluteClass()));
    ASSERT_TRUE(Object::create(f.system, owned, Holder::absoluteClass()));
    // The name decides the fate of this element below: a clearing stream drops a named object from
    // the list without destroying it, and the name tree keeps it.
    ASSERT_TRUE(f.system.setObjectName(named, "Named"));
    Node* from = f.node(0);
    Node* to = f.node(1);
    // The casts give the braced list one element type, which the loop needs in order to deduce it.
    for (Object* o : {static_cast<Object*>(from), named, owned}) ASSERT_TRUE(list.appendObject(f.system, o));

    // The replacement takes over the old element's position, so the count stays at 3.
    RegisterStream replace(from, to);
    EXPECT_TRUE(list.streamAll(f.system, replace));
    EXPECT_EQ(list.objectFromIndex(0), to);
    EXPECT_EQ(list.objectCount(), 3);

    // Takes the fixture's node out first. It has no name, so the clearing stream would destroy it
    // and the fixture would then delete it a second time.
    list.remove(f.system, list.firstHandle());
    ClearStream clear(false);  // drops the named element, destroys the owned one
    EXPECT_TRUE(list.streamAll(f.system, clear));
    EXPECT_EQ(list.objectCount(), 0);
    // The named holder is the one left alive. The count covers the whole class, so a holder left
    // over here would also upset the counts of the next test.
    EXPECT_EQ(Holder::absoluteClass()->classInstanceCount(), 1);
    EXPECT_TRUE(f.system.nameTree()->deleteAll(f.system));
    EXPECT_EQ(Holder::absoluteClass()->classInstanceCount(), 0);
}

TEST(MenuObjectList, SavesAndLoadsItsElements) {
    ListFixture f;
    ObjectList list(Holder::absoluteClass());
    // The values are out of order so that a load which sorted or reversed them would be noticed.
    for (int value : {3, 1, 2}) {
        Object* o = nullptr;
        ASSERT_TRUE(Object::create(f.system, o, Holder::absoluteClass()));
        static_cast<Holder*>(o)->value = value;
        ASSERT_TRUE(list.appendObject(f.system, o));
    }
    menutest::ByteOStream out;
    ASSERT_TRUE(out.streamList(f.system, list, "List"));
    // Destroys the saved objects first, so the ones read back below must be new.
    EXPECT_TRUE(list.clear(f.system));
    EXPECT_EQ(Holder::absoluteClass()->classInstanceCount(), 0);

    ObjectList loaded(Holder::absoluteClass());
    menutest::ByteIStream in(out.bytes);
    ASSERT_TRUE(in.streamList(f.system, loaded, "List"));
    ASSERT_EQ(loaded.objectCount(), 3);
    // The formula repeats the saved order: i = 0 gives 2 % 3 + 1 = 3, i = 1 gives 3 % 3 + 1 = 1,
    // and i = 2 gives 4 % 3 + 1 = 2.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<Holder*>(loaded.objectFromIndex(i))->value, (i + 2) % 3 + 1);
    EXPECT_EQ(loaded.focusHandle(), loaded.firstHandle());
    EXPECT_EQ(in.available(), 0);
    // Besides releasing the holders, this leaves the list empty for the save that follows.
    EXPECT_TRUE(loaded.clear(f.system));

    // A list with no elements is one null record.
    menutest::ByteOStream empty;
    ASSERT_TRUE(empty.streamList(f.system, loaded, "List"));
    EXPECT_EQ(empty.bytes, (std::vector<unsigned char>{6, 0, 0, 0, 0, 0}));
}

int siblingCount(TreeObject* item) {
    int n = 0;
    // Goes back to the first sibling before counting, so it doesn't matter which item of the list
    // is passed in.
    for (TreeObject* i = Tree::firstSibling(item); i != nullptr; i = i->m_next) ++n;
    return n;
}

TEST(MenuTree, MovesBetweenLists) {
    menutest::PictureSystem system;
    Tree tree;
    // A null parent puts the item on the top level. The tree starts as a, b, c, with b1 and b2
    // under b.
    TreeObject* a = tree.insertChildItemLast(system, nullptr);
    TreeObject* b = tree.insertChildItemLast(system, nullptr);
    TreeObject* c = tree.insertChildItemLast(system, nullptr);
    TreeObject* b1 = tree.insertChildItemLast(system, b);
    TreeObject* b2 = tree.insertChildItemLast(system, b);
    EXPECT_EQ(tree.root(), a);  // the first item of an empty list becomes its entry
    EXPECT_EQ(Tree::child(b), b1);
    EXPECT_EQ(Tree::nextSibling(b1), b2);

    tree.moveIntoPrevious(a);  // the first sibling: nothing
    EXPECT_EQ(Tree::parent(a), nullptr);
    // b's children become a, b1, b2, and the top level is left with b and c.
    tree.moveIntoNext(a);  // before b's selected child
    EXPECT_EQ(Tree::parent(a), b);
    EXPECT_EQ(Tree::firstSibling(b1), a);
    EXPECT_EQ(tree.root(), b);  // the removed entry was replaced by its next sibling
    tree.moveOut(a);            // right after its old parent
    EXPECT_EQ(Tree::parent(a), nullptr);
    EXPECT_EQ(Tree::nextSibling(b), a);
    EXPECT_EQ(Tree::nextSibling(a), c);
    tree.moveOut(a);  // the top level: nothing
    EXPECT_EQ(Tree::nextSibling(b), a);
    // The top level goes from b, a, c to a, b, c.
    tree.moveUp(a);
    EXPECT_EQ(Tree::firstSibling(c), a);
    tree.moveUp(a);  // already first
    EXPECT_EQ(Tree::firstSibling(c), a);
    tree.moveDown(c);  // already last
    EXPECT_EQ(Tree::lastSibling(a), c);
    TreeObject* before = tree.insertItemBefore(system, a);
    EXPECT_EQ(Tree::firstSibling(c), before);
    EXPECT_EQ(tree.insertItemAfter(system, nullptr), nullptr);

    // Selecting an item also makes it the selected child of its parent, which the removal below
    // then has to repair.
    tree.setFocus(b2);
    EXPECT_EQ(Tree::child(b), b2);
    EXPECT_TRUE(tree.removeHandle(system, b2));  // the selected child goes to its previous sibling
    EXPECT_EQ(Tree::child(b), b1);
    // The new item, a, b and c; the children of b are not counted.
    EXPECT_EQ(siblingCount(tree.root()), 4);
}

TEST(MenuTree, SavedSelectionInTheMiddleReadsBack) {
    menutest::PictureSystem system;
    Tree tree;
    TreeObject* a = tree.insertChildItemLast(system, nullptr);
    TreeObject* b = tree.insertChildItemLast(system, nullptr);
    tree.insertChildItemLast(system, nullptr);
    tree.insertChildItemLast(system, a);
    tree.insertChildItemLast(system, b);
    tree.insertChildItemLast(system, b);
    // Makes the middle entry the root, so the save has to carry siblings on both sides of the
    // selection.
    tree.setFocus(b);
    menutest::ByteOStream out;
    ASSERT_TRUE(tree.onSave(system, out));

    Tree loaded;
    menutest::ByteIStream in(out.bytes);
    ASSERT_TRUE(loaded.onLoad(system, in));
    // Nothing may be left over, which shows that the load reads exactly what the save wrote.
    EXPECT_EQ(in.available(), 0);
    TreeObject* root = loaded.root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(siblingCount(root), 3);
    ASSERT_NE(Tree::previousSibling(root), nullptr);  // still the middle entry
    ASSERT_NE(Tree::nextSibling(root), nullptr);
    EXPECT_EQ(siblingCount(Tree::child(root)), 2);
    EXPECT_EQ(siblingCount(Tree::child(Tree::previousSibling(root))), 1);
    EXPECT_EQ(Tree::child(Tree::nextSibling(root)), nullptr);
    EXPECT_EQ(Tree::parent(Tree::child(root)), root);

    Tree empty;
    menutest::ByteOStream emptyOut;
    ASSERT_TRUE(empty.onSave(system, emptyOut));
    EXPECT_EQ(emptyOut.bytes, (std::vector<unsigned char>{0}));
    // The same bytes without the last one, so the stream ends before the tree is complete.
    menutest::ByteIStream cut(std::vector<unsigned char>(out.bytes.begin(), out.bytes.end() - 1));
    EXPECT_FALSE(empty.onLoad(system, cut));  // the items read so far stay in the tree and go with it
}

class RecordingAction : public Action {
public:
    bool onEvent(System&, Rectangle&, Mode&, EventData& event) override {
        events.push_back(event);
        return true;
    }
    std::vector<EventData> events;
};

// The moves act on two levels: next, previous, first, last and index change which child of the
// focus item is selected, while in and out change the focus item itself.
TEST(MenuNavigateTree, FocusMovesAndTheFocusAction) {
    menutest::PictureSystem system;
    NavigateTree tree;
    TreeObject* top = tree.insertChildItemLast(system, nullptr);
    TreeObject* items[3];
    // The loop variable is a reference to the pointer, so the array itself is filled.
    for (TreeObject*& item : items) item = tree.insertChildItemLast(system, top);
    TreeObject* deep = tree.insertChildItemLast(system, items[0]);
    tree.setFocusItem(top);
    Rectangle area;
    Mode mode(2, 2, true);
    EXPECT_FALSE(tree.callFocusAction(system, area, mode));  // no action

    EXPECT_FALSE(tree.moveFocusFirst());  // already the first
    EXPECT_FALSE(tree.moveFocusPrevious());
    EXPECT_TRUE(tree.moveFocusNext());
    EXPECT_EQ(Tree::child(top), items[1]);
    EXPECT_TRUE(tree.moveFocusLast());
    EXPECT_FALSE(tree.moveFocusNext());
    EXPECT_FALSE(tree.moveFocusIndex(3));  // past the end
    EXPECT_FALSE(tree.moveFocusIndex(-1));
    EXPECT_EQ(Tree::child(top), items[2]);
    EXPECT_TRUE(tree.moveFocusIndex(0));
    // Enters the selected child, items[0], and the next call goes on to deep, which has no
    // children and so ends the descent.
    EXPECT_TRUE(tree.moveFocusIn());
    EXPECT_EQ(tree.focusHandle(), items[0]);
    EXPECT_TRUE(tree.moveFocusIn());
    EXPECT_EQ(tree.focusHandle(), deep);
    EXPECT_FALSE(tree.moveFocusIn());
    EXPECT_TRUE(tree.moveFocusOut());
    EXPECT_TRUE(tree.moveFocusOut());
    EXPECT_FALSE(tree.moveFocusOut());  // the top

    // Not deleted by the test: the item holds it, and clearing the tree at the end releases it.
    auto* action = new RecordingAction;
    // The insert call returns the base type, so the cast relies on this tree making its items as
    // NavigateTreeObject.
    static_cast<NavigateTreeObject*>(top)->m_action = action;
    EXPECT_TRUE(tree.callFocusAction(system, area, mode));
    ASSERT_EQ(action->events.size(), 1u);
    EXPECT_EQ(action->events[0].eventType, EventData::ButtonPress);
    EXPECT_EQ(action->events[0].inputIndex, 0);
    EXPECT_EQ(action->events[0].value0, 1.0f);
    EXPECT_EQ(action->events[0].value1, 1.0f);
    // Starts out non-empty so that the check below can tell a written empty string from an
    // untouched buffer.
    char buffer[8] = "x";
    EXPECT_EQ(tree.copyDescription(system, top, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // Clearing destroys the items and releases their unnamed fields.
    Object* asObject = &tree;
    ClearStream clear(false);
    static_cast<Object*>(asObject)->onClear(system, clear);
    EXPECT_EQ(tree.root(), nullptr);
}

// Records the kinds it receives; uses a press when told to.
class RecordingNode : public Node {
public:
    RecordingNode(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    // Logs before answering, so a node that uses the event still appears in the log, as name:kind.
    bool onEvent(System&, Rectangle&, Mode&, EventData& event) override {
        m_log.push_back(m_name + ":" + std::to_string(event.eventType));
        return usesPresses && event.eventType == EventData::ButtonPress;
    }
    Mode* mode() override { return ownMode ? &m_mode : nullptr; }

    bool usesPresses = false;
    bool ownMode = false;

private:
    // A reference to the test's log, which has to outlive the node.
    std::vector<std::string>& m_log;
    std::string m_name;
    Mode m_mode;
};

TEST(MenuIterators, WalkersDeliverToTheFocusedChain) {
    menutest::PictureSystem system;
    std::vector<std::string> log;
    RecordingNode n1(log, "1"), n2(log, "2"), n3(log, "3");
    n1.nextNode() = &n2;
    n2.nextNode() = &n3;
    Rectangle area;
    Mode focused(2, 2, true);
    // Sets the focus flag that the button and character walkers need; the mode named unfocused
    // lacks it and receives nothing.
    focused.setCurrentLevel(2, true);
    Node* start = &n1;

    n2.usesPresses = true;
    ButtonPressIterator press(5, 1, 1);
    press.iterate(system, start, area, focused);
    EXPECT_TRUE(press.isUsed());
    EXPECT_EQ(log, (std::vector<std::string>{"3:1", "2:1"}));  // deepest first, used once

    log.clear();
    // Node 2 still uses presses, but just those of kind ButtonPress, so the character goes on to
    // node 1.
    UnicodePressIterator character('a', 1, 1);
    character.iterate(system, start, area, focused);
    EXPECT_EQ(log, (std::vector<std::string>{"3:4", "2:4", "1:4"}));

    log.clear();
    // The walker picks the kind of release from the pointer flag: without the pointer the nodes
    // receive kind 3.
    Mode pointerOutside(2, 2, false);
    pointerOutside.setCurrentLevel(2, true);
    ButtonReleaseIterator release(5, 1);
    release.iterate(system, start, area, pointerOutside);
    EXPECT_EQ(log, (std::vector<std::string>{"3:3", "2:3", "1:3"}));

    log.clear();
    UnicodeReleaseIterator characterRelease('a', 1);
    characterRelease.iterate(system, start, area, focused);  // the pointer is there
    EXPECT_EQ(log, (std::vector<std::string>{"3:5", "2:5", "1:5"}));

    log.clear();
    Mode unfocused(2, 2, true);
    ButtonPressIterator ignored(5, 1, 1);
    ignored.iterate(system, start, area, unfocused);
    EXPECT_TRUE(log.empty());

    // A record reaches the start and the nodes down to the next one with a mode of its own.
    n2.ownMode = true;
    EventData show;
    show.eventType = 13;
    ToModeIterator toMode(show);
    toMode.iterate(system, start, area, unfocused);
    EXPECT_EQ(log, (std::vector<std::string>{"1:13", "2:13"}));

    struct LevelRow {
        float target;
        bool select;
        float after;
    };
    // Selecting raises just target level 2, to 3, and leaves 0, 1 and 3 alone; deselecting takes 3
    // back to 2 and leaves 1 as it is.
    const LevelRow levels[] = {{2, true, 3}, {3, true, 3}, {1, true, 1}, {0, true, 0}, {3, false, 2}, {1, false, 1}};
    for (const LevelRow& row : levels) {
        Mode mode(row.target, 1, true);
        if (row.select) {
            SelectIterator select;
            select.iterate(system, start, area, mode);
        } else {
            DeselectIterator deselect;
            deselect.iterate(system, start, area, mode);
        }
        EXPECT_EQ(mode.targetLevel(), row.after) << row.target;
        EXPECT_TRUE(mode.pointerFlag());
    }
}

}  // namespace
