#pragma once
// The map node of the menu: so far its buddy list, player ids newest first. A game client marks
// buddies on its map; on the server the list is only kept and listed.
#include <list>
#include <string>

namespace vosk::qv {

class MenuMapNode {
public:
    // Nothing for a listed id, an id no player has or a bot; otherwise says "Adding <name> (<id>)
    // to buddylist" on the console and puts the id in front.
    void addPlayerToBuddyList(int id);
    // One line "id: <id> name: <name>\n" per listed id whose player exists, from the front; the
    // ids of players that are gone leave the list on the way.
    std::string buddyList();
    bool isInBuddyList(int id) const;
    // Removes the first entry equal to the id.
    void removePlayerFromBuddyList(int id);

private:
    std::list<int> mBuddyList;
};

}  // namespace vosk::qv
