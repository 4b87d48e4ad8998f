#pragma once
// What a test client is told to send once every client has joined (chat and team lines and the
// client events with given fields), and what it reports of the text lines and the player events it
// receives.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vosk::qv {
class ClientConnection;
class GameEvent;
class StringManagerEvent;
}  // namespace vosk::qv

namespace korrin_test {

// One thing to send, written on the command line as "K:kind[:field...]" with K the index of the
// client that sends it:
//   chat:TEXT  team-chat:TEXT  forged-chat:TEXT (to all, both server flags set)
//   rename:PLAYER:NAME  team:PLAYER:TEAM  radio:PLAYER:TYPE[:broadcast]  scout:PLAYER:OBJECT
//   spawn:GROUP:KIT  kit:KIT  special:KIND  debug:NUMBER  suicide
//   vote-map:INDEX  vote-kick:PLAYER  remote:PASSWORD:COMMAND  checksum:PATH:NAME
//   connect-again (a connect request from the client's own address and port, as a forger would
//   write it, while connected)
//   wait:SECONDS (the client's later requests go that much later)
//   wait-alive:PLAYER (the later requests wait until the server says that player is alive)
//   wait-dead:PLAYER (the later requests wait until the server has told that player's death since
//   it last said him alive)
//   input:CONTROL=VALUE[,CONTROL=VALUE...]:SECONDS (the client's actions hold these controls, named
//   by their script constants as "c_PIThrottle", for that long, then are neutral again; the later
//   requests wait until then)
//   wait-file:PATH (the later requests wait until the file exists: the test that runs the client
//   says when it has set the scene)
// PLAYER is a player id, "own" (the client's own player), "other" (the first other player it
// knows of) or "@NAME" (the player of that name). In the chat lines and in the texts of remote and
// checksum "\n" stands for a line feed and "\r" for a carriage return. "K*N:kind..." sends the request N times, a
// few at each pass, before the client's next request.
struct ClientRequest {
    enum Kind {
        Chat,
        TeamChat,
        ForgedChat,
        Rename,
        Team,
        Radio,
        Scout,
        Spawn,
        Kit,
        Special,
        Debug,
        Suicide,
        Wait,
        WaitAlive,
        VoteMap,
        VoteKick,
        Remote,
        CheckSum,
        ConnectAgain,
        Input,
        WaitDead,
        WaitFile
    };
    int client = 0;
    long repeat = 1;
    Kind kind = Chat;
    std::string player;  // for rename, team, radio, scout, wait-alive and wait-dead
    std::string text;    // the chat line, the name, the command, the checksum's path or the awaited file
    std::string extra;   // the remote command's password or the checksum's file name
    long number = 0;     // team, radio type, object, spawn group, kit, kind or debug number
    long kit = 0;        // the spawn request's kit
    bool broadcast = false;
    double seconds = 0;  // of a wait or a held input
    // A held input's controls and their values.
    std::vector<std::pair<int, float>> controls;
};

// False for a text that is not one of the forms above or whose numbers do not fit their fields.
bool parseRequest(const std::string& text, ClientRequest& out);

// What a client received and sent of these.
struct TextRecord {
    struct Line {
        int sender = -1;
        bool all = false, fromServer = false, serverMessage = false;
        std::string text;
    };
    std::vector<Line> lines;
    std::vector<std::pair<int, std::string>> names;  // player id and name of each rename
    std::vector<std::pair<int, int>> teams;          // player id and team of each team change
    std::vector<std::string> radio;                  // "sender:type:b" (broadcast) or "sender:type:n"
    std::vector<std::string> sent;                   // each request as sent, its player resolved

    void line(const vosk::qv::StringManagerEvent& event);
    // Takes the renames, team changes and radio messages; false for other events.
    bool event(const vosk::qv::GameEvent& event);
    // " | sent ... | texts ... | names ... | teams ... | radio ...". A text line is
    // <sender>:<all|team>:<from-server 0/1>:<server message 0/1>:"<text>", with a line feed in the
    // text written as \n and a '|' as '/'.
    std::string reportFields() const;
};

// The id of the request's player field ("" and unknown players: -1).
int resolvePlayer(const std::string& player, int own, int other,
                  const std::function<int(const std::string& name)>& idOfName);

// Queues the request (not a wait of either kind) on the connection's streams, as sent by the
// client's player `own` (-1: none) and naming `player` (the resolved player field); a request whose
// player field names no known player is noted as skipped and not sent.
void sendRequest(vosk::qv::ClientConnection& connection, const ClientRequest& request, int player, int own,
                 TextRecord& record);

}  // namespace korrin_test
