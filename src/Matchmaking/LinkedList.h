#pragma once
// The doubly linked lists of the front end (the pairs of a list, the records of a join front end,
// the containers of a front end) are fields of their items and owners, in the orders the plug-ins
// and the join services read. These two steps serve all of them: a new item goes to the front, and
// an item leaves from anywhere, mending the ends.

namespace vosk::matchmaking::list {

template <typename Item, typename Count>
void linkAtFront(Item* item, Item* Item::*next, Item* Item::*previous, Item*& first, Item*& last, Count& count) {
    item->*previous = nullptr;
    item->*next = first;
    if (first == nullptr)
        last = item;
    else
        first->*previous = item;
    first = item;
    ++count;
}

template <typename Item, typename Count>
void unlink(Item* item, Item* Item::*next, Item* Item::*previous, Item*& first, Item*& last, Count& count) {
    if (item->*previous == nullptr)
        first = item->*next;
    else
        (item->*previous)->*next = item->*next;
    if (item->*next == nullptr)
        last = item->*previous;
    else
        (item->*next)->*previous = item->*previous;
    --count;
}

}  // namespace vosk::matchmaking::list
