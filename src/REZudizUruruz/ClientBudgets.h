#pragma once
// What the game server allows each client and each address: a client's record with its request
// budgets (how often it may ask for what the server answers or relays) and an address's log budget (the line
// limit its connections share and its quota of connections logged from start to end).
#include <algorithm>
#include <cstddef>
#include <memory>

#include "Engine/IoNetworkProtocolNew/ConnectionTable.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/IdTable.h"
#include "REZudizUruruz/StreamLogLimit.h"

namespace vosk::qv {

class ClientConnection;

// The budgets' sizes, which the game server takes over.
struct ClientBudgets {
    // How often a client may ask for something that the server answers or relays: `burst` at
    // once, then `perSecond` (on the request clock). A request beyond it is dropped, so that no
    // client makes the server queue faster than it sends, nor crowds the others out.
    // A budget of a request that makes the server send events to every client (`toAll`) is refused
    // as well while some connection's event queue holds kRelayQueueLimit events: the sender waits,
    // not the slow receiver, whose queue would otherwise fill until it is disconnected.
    struct RequestBudget {
        double burst = 1.0, perSecond = 1.0;
        bool toAll = false;
        double tokens = -1.0;  // full at the first request
        double last = 0.0;     // seconds on the clock
        bool take(double now);
        // Gives back a request taken (another budget refused what it was taken for).
        void giveBack() { tokens = std::min(burst, tokens + 1.0); }
    };
    // Chat lines relayed, radio messages relayed, team changes, name changes, kit changes, remote
    // commands, answers with the clock (asked for or after a repeated database acknowledgement),
    // votes and connection types.
    static constexpr double kChatBurst = 20, kChatPerSecond = 2;
    static constexpr double kRadioBurst = 5, kRadioPerSecond = 1;
    static constexpr double kTeamChangeBurst = 2, kTeamChangesPerSecond = 1;
    static constexpr double kNameChangeBurst = 2, kNameChangesPerSecond = 1;
    static constexpr double kKitChangeBurst = 4, kKitChangesPerSecond = 1;
    static constexpr double kRemoteCommandBurst = 8, kRemoteCommandsPerSecond = 2;
    static constexpr double kClockAnswerBurst = 2, kClockAnswersPerSecond = 1;
    static constexpr double kVoteBurst = 8, kVotesPerSecond = 2;
    static constexpr double kConnectionTypeBurst = 8, kConnectionTypesPerSecond = 2;
    static constexpr int kRelayQueueLimit = GameEventManager::kMaxQueuedEvents / 4;
    // The log budget of an address (see AddressLog): its connections logged from start to end at
    // once (as many players behind one address joining together) and then a minute, how long an
    // unused budget is kept, and how many addresses are kept at most.
    static constexpr int kLoggedLivesAtOnce = 64;
    static constexpr int kLoggedLivesPerMinute = 16;
    // The quota all addresses share: as many at once, then four addresses' worth a minute, about
    // one a second (a joined client's life written whole is about 3.5 kB: some 4 kB a second).
    static constexpr int kSharedLoggedLivesPerMinute = 4 * kLoggedLivesPerMinute;
    static constexpr double kAddressLogMemory = 60.0;
    static constexpr size_t kMaxAddressLogs = 1024;
    // A client that has not answered the challenge (the game's first message) this long after its
    // connection came is closed: its slot is held by no player. The transport hands over only
    // connections that proved they read what they are sent, so the answer is a player's.
    static constexpr double kJoinSeconds = 15.0;

    // A client's connection and what the server keeps about what it sent.
    struct Client {
        std::unique_ptr<ClientConnection> connection;
        bool playerAcknowledged = false;  // the client has created its own player
        bool accepted = false;            // its challenge response passed
        bool warnedNotJoined = false;     // its events before joining were said to be ignored
        bool toldPassword = false;        // the restart's reconnect password is queued for it
        double answerBy = 0.0;            // when (seconds on the clock) it must have answered the challenge
        RequestBudget chat{kChatBurst, kChatPerSecond, true}, radio{kRadioBurst, kRadioPerSecond, true},
            teamChanges{kTeamChangeBurst, kTeamChangesPerSecond, true},
            nameChanges{kNameChangeBurst, kNameChangesPerSecond, true},
            kitChanges{kKitChangeBurst, kKitChangesPerSecond, true},
            remoteCommands{kRemoteCommandBurst, kRemoteCommandsPerSecond, true},
            clockAnswers{kClockAnswerBurst, kClockAnswersPerSecond}, votes{kVoteBurst, kVotesPerSecond, true},
            connectionTypes{kConnectionTypeBurst, kConnectionTypesPerSecond};
    };
    // The game server's clients by connection id, one slot for every id the transport can give.
    using ClientTable = IdTable<Client, zarn::io::ConnectionTable::kSlots>;

    // What an address may have written about it: the line limit its connections share, and its
    // quota of connections whose start and end are written in full (kLoggedLivesAtOnce, then
    // kLoggedLivesPerMinute a minute, and within the quota that all addresses share; the
    // others write nothing and are counted in one line, written at the address's next logged
    // one's start). An address no connection uses is forgotten
    // kAddressLogMemory seconds after its last connection started; at most kMaxAddressLogs are
    // kept, the unused that started longest ago going first.
    struct AddressLog {
        std::shared_ptr<StreamLogLimit> lines = std::make_shared<StreamLogLimit>();
        RequestBudget lives{kLoggedLivesAtOnce, kLoggedLivesPerMinute / 60.0};
        int unloggedLives = 0;
        double lastStart = 0.0;  // seconds on the clock
    };
};

}  // namespace vosk::qv
