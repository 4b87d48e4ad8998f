/*
 * Keeps trees of menu items linked to parent, child and siblings, and edits, streams, saves and
 * loads them. A list is entered through its selected item, held in the parent's m_child or in
 * m_root, and that item may stand anywhere in the list; code that needs the whole list first goes
 * back to the first sibling. Edits therefore have to keep both the sibling links and this entry
 * right. Saving works outwards from the entry, so loading restores the selection along with the
 * order. NavigateTree adds a focus item and moves the selection among that item's children.
 */
#include "menuframework/Tree.h"

#include "menuframework/Action.h"
#include "menuframework/Data.h"
#include "menuframework/Event.h"
#include "menuframework/Mode.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"
#include "menuframework/Types.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(Tree, Object, "vosk::mosk::Tree");
MOSK_RUNTIME_CLASS_DEFINE(NavigateTree, Tree, "vosk::mosk::NavigateTree");

namespace {
// Nesting of items in a menu file beyond this is refused rather than followed down the stack.
constexpr int kTreeLoadDepthLimit = 256;

// Deletes every item of the list of entry and below, without touching their fields.
void deleteTreeItems(TreeObject* entry) {
    if (entry == nullptr) return;
    TreeObject* item = Tree::firstSibling(entry);
    while (item != nullptr) {
        // Read before kill(), after which the item must not be touched.
        TreeObject* next = item->m_next;
        deleteTreeItems(item->m_child);
        item->kill();
        item = next;
    }
}
}  // namespace

Tree::~Tree() {
    // No System is at hand in a destructor, so the items go without the onClear pass that
    // clearList gives them.
    deleteTreeItems(m_root);
    stringDelete(m_name);
}

bool Tree::setName(const char* name) {
    stringDelete(m_name);
    m_name = stringDuplicate(name);
    return true;
}

TreeObject* Tree::firstSibling(TreeObject* h) {
    if (h == nullptr) return nullptr;
    while (h->m_previous != nullptr) h = h->m_previous;
    return h;
}

TreeObject* Tree::lastSibling(TreeObject* h) {
    if (h == nullptr) return nullptr;
    while (h->m_next != nullptr) h = h->m_next;
    return h;
}

TreeObject* Tree::createTreeObject(System&, TreeObject* parent, TreeObject* previous, TreeObject* next,
                                   TreeObject* child) {
    return new TreeObject(parent, previous, next, child);
}

void Tree::deleteTreeObject(System&, TreeObject*& item) {
    if (item != nullptr) item->kill();
    item = nullptr;
}

int Tree::copyDescription(System&, TreeObject*, char* buffer, int size) {
    // A plain tree has no descriptions; the buffer still becomes an empty string so that callers
    // can read it.
    if (buffer != nullptr && size > 0) buffer[0] = 0;
    return 0;
}

void Tree::unlink(TreeObject* h) {
    TreeObject*& entry = entryOf(h);
    // The entry must leave h while h still knows its neighbours. In A, B, C with B selected, the
    // entry becomes A; with A selected it becomes B; for a lone item it becomes null.
    if (entry == h) entry = h->m_previous != nullptr ? h->m_previous : h->m_next;
    if (h->m_previous != nullptr) h->m_previous->m_next = h->m_next;
    if (h->m_next != nullptr) h->m_next->m_previous = h->m_previous;
    // Only the sibling links are cleared. The children stay attached, so a whole branch moves with
    // its item.
    h->m_previous = h->m_next = nullptr;
}

// Links h right after previous, in previous's list.
void Tree::linkAfter(TreeObject* h, TreeObject* previous) {
    // The entry needs no care: a list that holds previous already has one.
    h->m_parent = previous->m_parent;
    h->m_previous = previous;
    h->m_next = previous->m_next;
    if (previous->m_next != nullptr) previous->m_next->m_previous = h;
    previous->m_next = h;
}

TreeObject* Tree::insertChildItemFirst(System& system, TreeObject* h) {
    // A reference to the pointer itself, so that the first item of an empty list can be stored in
    // it. A null h means the top level.
    TreeObject*& entry = h != nullptr ? h->m_child : m_root;
    TreeObject* first = firstSibling(entry);
    TreeObject* item = createTreeObject(system, h, nullptr, first, nullptr);
    if (first != nullptr) {
        first->m_previous = item;
    } else {
        // Only an empty list gets a new entry; otherwise the selection stays on the item it was
        // on.
        entry = item;
    }
    return item;
}

TreeObject* Tree::insertChildItemLast(System& system, TreeObject* h) {
    TreeObject*& entry = h != nullptr ? h->m_child : m_root;
    TreeObject* last = lastSibling(entry);
    TreeObject* item = createTreeObject(system, h, last, nullptr, nullptr);
    if (last != nullptr) {
        last->m_next = item;
    } else {
        entry = item;
    }
    return item;
}

TreeObject* Tree::insertItemAfter(System& system, TreeObject* h) {
    if (h == nullptr) return nullptr;
    TreeObject* item = createTreeObject(system, h->m_parent, nullptr, nullptr, nullptr);
    // Sets all the sibling links, which is why the item is created without any.
    linkAfter(item, h);
    return item;
}

TreeObject* Tree::insertItemBefore(System& system, TreeObject* h) {
    if (h == nullptr) return nullptr;
    // The new item is given its own links on creation, leaving only those of its neighbours to
    // set. The one before h has to be updated first, while h->m_previous still leads to it.
    TreeObject* item = createTreeObject(system, h->m_parent, h->m_previous, h, nullptr);
    if (h->m_previous != nullptr) h->m_previous->m_next = item;
    h->m_previous = item;
    return item;
}

bool Tree::clearItem(System& system, Stream& stream, TreeObject* item) {
    bool done = item->onClear(system, stream);
    // The call stands before "&& done" so that the children are cleared even when the item itself
    // reported a failure.
    done = clearList(system, stream, item->m_child) && done;
    deleteTreeObject(system, item);
    return done;
}

bool Tree::clearList(System& system, Stream& stream, TreeObject*& entry) {
    bool done = true;
    TreeObject* item = firstSibling(entry);
    // The tree lets go of the list before any item is deleted, so nothing reached through the
    // entry meanwhile is a deleted item.
    entry = nullptr;
    while (item != nullptr) {
        TreeObject* next = item->m_next;
        done = clearItem(system, stream, item) && done;
        item = next;
    }
    return done;
}

bool Tree::removeHandle(System& system, TreeObject* h) {
    if (h == nullptr) return true;
    // Done first, while the neighbours and the entry can still be mended; clearItem then deletes h
    // and everything below it.
    unlink(h);
    ClearStream clearer(false);
    clearItem(system, clearer, h);
    return true;
}

void Tree::moveUp(TreeObject* h) {
    if (h == nullptr || h->m_previous == nullptr) return;
    TreeObject* previous = h->m_previous;
    TreeObject*& entry = entryOf(h);
    // unlink passes the entry on to a neighbour, so without this note a selected item would lose
    // its selection by being moved.
    const bool wasEntry = entry == h;
    unlink(h);
    if (wasEntry) entry = h;
    // Before previous.
    h->m_next = previous;
    // Reads the item before previous, and must come before previous->m_previous is set to h.
    // Moving C up in A, B, C gives A, C, B.
    h->m_previous = previous->m_previous;
    if (previous->m_previous != nullptr) previous->m_previous->m_next = h;
    previous->m_previous = h;
}

void Tree::moveDown(TreeObject* h) {
    // The last item has nowhere to go and stays; there is no wrapping.
    if (h == nullptr || h->m_next == nullptr) return;
    TreeObject* next = h->m_next;
    TreeObject*& entry = entryOf(h);
    const bool wasEntry = entry == h;
    unlink(h);
    if (wasEntry) entry = h;
    linkAfter(h, next);
}

namespace {
// h (out of every list) becomes a child of owner, just before its selected child.
void adoptTreeItem(TreeObject* owner, TreeObject* h) {
    h->m_parent = owner;
    TreeObject* selected = owner->m_child;
    if (selected == nullptr) {
        // The first child has to become the entry, or the list could not be reached. In a list
        // with items the selection stays where it was.
        owner->m_child = h;
        return;
    }
    h->m_next = selected;
    h->m_previous = selected->m_previous;
    if (selected->m_previous != nullptr) selected->m_previous->m_next = h;
    selected->m_previous = h;
}
}  // namespace

void Tree::moveIntoNext(TreeObject* h) {
    if (h == nullptr || h->m_next == nullptr) return;
    // Has to be read before unlink, which clears the sibling links of h.
    TreeObject* owner = h->m_next;
    unlink(h);
    adoptTreeItem(owner, h);
}

void Tree::moveIntoPrevious(TreeObject* h) {
    if (h == nullptr || h->m_previous == nullptr) return;
    TreeObject* owner = h->m_previous;
    unlink(h);
    adoptTreeItem(owner, h);
}

void Tree::moveOut(TreeObject* h) {
    if (h == nullptr || h->m_parent == nullptr) return;
    // The item lands right after its former parent, one level up; linkAfter gives it the parent's
    // own parent. Top-level items are left alone.
    TreeObject* parent = h->m_parent;
    unlink(h);
    linkAfter(h, parent);
}

void Tree::setFocus(TreeObject* h) {
    // Selects h within its own list only; the entries of the lists above it do not change.
    if (h != nullptr) entryOf(h) = h;
}

// The entry, its children, its previous siblings backwards and its next siblings forwards, each
// followed by its children.
bool Tree::streamList(System& system, Stream& stream, TreeObject* entry) {
    // Nothing about the shape of the tree goes into the stream here; saveList adds the marks that
    // loadList needs to rebuild it.
    if (entry == nullptr) return true;
    if (!entry->onStream(system, stream) || !streamList(system, stream, entry->m_child)) return false;
    for (TreeObject* p = entry->m_previous; p != nullptr; p = p->m_previous) {
        if (!p->onStream(system, stream) || !streamList(system, stream, p->m_child)) return false;
    }
    for (TreeObject* n = entry->m_next; n != nullptr; n = n->m_next) {
        if (!n->onStream(system, stream) || !streamList(system, stream, n->m_child)) return false;
    }
    return true;
}

bool Tree::onStream(System& system, Stream& stream) {
    return Object::onStream(system, stream) && streamList(system, stream, m_root);
}

bool Tree::onClear(System& system, Stream& stream) {
    // The result is kept for later instead of returned at once, so that the items are cleared even
    // if the tree's own fields fail.
    const bool own = Object::onStream(system, stream);
    return clearList(system, stream, m_root) && own;
}

bool Tree::saveList(System& system, OStream& stream, TreeObject* entry) {
    // For A, B, C without children and with B selected, the stream holds: true, B, false, true, A,
    // false, false, true, C, false, false. The false after each item is its empty child list, and
    // the further false after A and after C ends that direction.
    bool present = entry != nullptr;
    if (!stream.streamBool(present, "Bool")) return false;
    if (!present) return true;
    if (!entry->onSave(system, stream) || !saveList(system, stream, entry->m_child)) return false;
    for (int direction = 0; direction < 2; ++direction) {
        for (TreeObject* s = direction == 0 ? entry->m_previous : entry->m_next; s != nullptr;
             s = direction == 0 ? s->m_previous : s->m_next) {
            bool more = true;
            if (!stream.streamBool(more, "Bool") || !s->onSave(system, stream) ||
                !saveList(system, stream, s->m_child)) {
                return false;
            }
        }
        bool end = false;
        if (!stream.streamBool(end, "Bool")) return false;
    }
    return true;
}

bool Tree::onSave(System& system, OStream& stream) {
    return Object::onStream(system, stream) && saveList(system, stream, m_root);
}

bool Tree::loadList(System& system, IStream& stream, TreeObject* parent, TreeObject*& entry, int depth) {
    bool present = false;
    if (!stream.streamBool(present, "Bool")) return false;
    if (!present) return true;
    // Checked only when an item follows, so an empty list at the limit still loads. Depth starts
    // at 0, so 256 nested levels load and an item on the 257th makes the load fail. Siblings are
    // read in a loop and add no depth.
    if (depth >= kTreeLoadDepthLimit) return false;
    TreeObject* item = createTreeObject(system, parent, nullptr, nullptr, nullptr);
    // Attached before its fields are read, so that after a failed load the tree still owns the
    // item and will delete it. Siblings are linked before their loading for the same reason.
    entry = item;
    if (!item->onLoad(system, stream) || !loadList(system, stream, item, item->m_child, depth + 1)) return false;
    TreeObject* first = item;
    TreeObject* last = item;
    for (int direction = 0; direction < 2; ++direction) {
        for (;;) {
            bool more = false;
            if (!stream.streamBool(more, "Bool")) return false;
            if (!more) break;
            TreeObject* sibling = createTreeObject(system, parent, nullptr, nullptr, nullptr);
            if (direction == 0) {
                // Previous siblings arrive nearest first, so each goes in front of the one before
                // it, which restores the saved order.
                sibling->m_next = first;
                first->m_previous = sibling;
                first = sibling;
            } else {
                linkAfter(sibling, last);
                last = sibling;
            }
            if (!sibling->onLoad(system, stream) || !loadList(system, stream, sibling, sibling->m_child, depth + 1)) {
                return false;
            }
        }
    }
    return true;
}

bool Tree::onLoad(System& system, IStream& stream) {
    ClearStream clearer(false);
    // The old items go first, since loadList overwrites m_root without looking at it.
    clearList(system, clearer, m_root);
    return Object::onStream(system, stream) && loadList(system, stream, nullptr, m_root, 0);
}

// ---- NavigateTree ----

bool NavigateTreeObject::onStream(System& system, Stream& stream) {
    return TreeObject::onStream(system, stream) && stream.streamData(system, m_description, "Description", nullptr) &&
           stream.streamAction(system, m_action, "Action", nullptr);
}

TreeObject* NavigateTree::createTreeObject(System&, TreeObject* parent, TreeObject* previous, TreeObject* next,
                                           TreeObject* child) {
    // Every item is made through this override, and the casts to NavigateTreeObject in this class
    // depend on it.
    return new NavigateTreeObject(parent, previous, next, child);
}

bool NavigateTree::onLoad(System& system, IStream& stream) {
    // The old focus item is about to be deleted with its tree. After the load the focus goes to
    // the root entry, even if the load failed part of the way.
    m_focus = nullptr;
    const bool done = Tree::onLoad(system, stream);
    m_focus = root();
    return done;
}

int NavigateTree::copyDescription(System& system, TreeObject* item, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = 0;
    auto* navigate = static_cast<NavigateTreeObject*>(item);
    if (navigate == nullptr || navigate->m_description == nullptr) return 0;
    return navigate->m_description->stringCopy(system, buffer, size);
}

// The selected child of the focus item, as a reference so that assigning to it changes the
// selection. The focus must not be null; callers test it first.
TreeObject*& NavigateTree::selection() { return m_focus->m_child; }

bool NavigateTree::moveFocusOut() {
    if (m_focus == nullptr || m_focus->m_parent == nullptr) return false;
    // The parent's m_child is left alone, so moving in again goes to the child that is selected
    // there.
    m_focus = m_focus->m_parent;
    return true;
}

bool NavigateTree::moveFocusIn() {
    if (m_focus == nullptr || m_focus->m_child == nullptr) return false;
    m_focus = m_focus->m_child;
    return true;
}

bool NavigateTree::moveFocusNext() {
    // Next and previous move the selection among the children while the focus item stays; at
    // either end they answer false and do not wrap.
    if (m_focus == nullptr || selection() == nullptr || selection()->m_next == nullptr) return false;
    selection() = selection()->m_next;
    return true;
}

bool NavigateTree::moveFocusPrevious() {
    if (m_focus == nullptr || selection() == nullptr || selection()->m_previous == nullptr) return false;
    selection() = selection()->m_previous;
    return true;
}

bool NavigateTree::moveFocusFirst() {
    if (m_focus == nullptr || selection() == nullptr) return false;
    TreeObject* first = firstSibling(selection());
    if (first == selection()) return false;
    selection() = first;
    return true;
}

bool NavigateTree::moveFocusLast() {
    if (m_focus == nullptr || selection() == nullptr) return false;
    TreeObject* last = lastSibling(selection());
    if (last == selection()) return false;
    selection() = last;
    return true;
}

bool NavigateTree::moveFocusIndex(int index) {
    if (m_focus == nullptr || selection() == nullptr || index < 0) return false;
    TreeObject* item = firstSibling(selection());
    // Counts from the first sibling, not from the selected one. With four children, index 3
    // selects the last, while index 4 runs off the list and answers false. The child already
    // selected answers false too, as nothing changes.
    for (int i = 0; i < index && item != nullptr; ++i) item = item->m_next;
    if (item == nullptr || item == selection()) return false;
    selection() = item;
    return true;
}

bool NavigateTree::callFocusAction(System& system, Rectangle& rectangle, Mode& mode) {
    // The action run is that of the focus item itself, not of its selected child. It receives a
    // made-up button press from input 0, and its answer is passed back.
    auto* focus = static_cast<NavigateTreeObject*>(m_focus);
    if (focus == nullptr || focus->m_action == nullptr) return false;
    EventData event;
    event.eventType = EventData::ButtonPress;
    event.inputIndex = 0;
    event.value0 = 1.0f;
    event.value1 = 1.0f;
    event.value2 = 0.0f;
    return focus->m_action->onEvent(system, rectangle, mode, event);
}

}  // namespace vosk::mosk
