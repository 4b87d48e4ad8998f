#include "TextEvents.h"

#include <cmath>

#include <functional>
#include <map>
#include <sstream>

#include "Engine/Io/PlayerInput.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/LevelEvents.h"
#include "REZudizUruruz/MatchEvents.h"
#include "REZudizUruruz/PlayerEvents.h"
#include "REZudizUruruz/StringManager.h"
#include "REZudizUruruz/TeamEvents.h"

namespace korrin_test {

using namespace vosk::qv;

namespace {

// The parts of "a:b:c", the last taking the rest of the text (a chat line may hold ':').
std::vector<std::string> splitFields(const std::string& text, size_t parts) {
    std::vector<std::string> out;
    size_t from = 0;
    while (out.size() + 1 < parts) {
        const size_t colon = text.find(':', from);
        if (colon == std::string::npos) break;
        out.push_back(text.substr(from, colon - from));
        from = colon + 1;
    }
    out.push_back(text.substr(from));
    return out;
}

bool wholeNumber(const std::string& text, long low, long high, long& out) {
    std::istringstream in(text);
    long value = 0;
    if (text.empty() || !(in >> value) || !in.eof() || value < low || value > high) return false;
    out = value;
    return true;
}

bool playerField(const std::string& text) {
    long unused = 0;
    return text == "own" || text == "other" || (text.size() > 1 && text[0] == '@') || wholeNumber(text, 0, 255, unused);
}

// Seconds of a wait or a held input: 0 to a day, as long as a client's stay may be.
bool seconds(const std::string& text, double& out) {
    std::istringstream in(text);
    return !text.empty() && (in >> out) && in.eof() && out >= 0 && out <= 86400;
}

// "c_PIThrottle=1,c_PIFire=1": each control by its script constant and a finite value.
bool inputControls(const std::string& text, std::vector<std::pair<int, float>>& out) {
    out.clear();
    std::istringstream list(text);
    for (std::string item; std::getline(list, item, ',');) {
        const size_t equals = item.find('=');
        if (equals == std::string::npos) return false;
        const std::string name = item.substr(0, equals);
        int control = -1;
        for (int c = 0; c < vosk::zarn::io::PINumInput && control < 0; ++c)
            if (const char* constant = vosk::zarn::io::playerInputConstantName(c);
                constant != nullptr && name == constant)
                control = c;
        std::istringstream number(item.substr(equals + 1));
        float value = 0.0f;
        if (control < 0 || !(number >> value) || !number.eof() || !std::isfinite(value)) return false;
        out.emplace_back(control, value);
    }
    return !out.empty();
}

struct KindForm {
    ClientRequest::Kind kind;
    size_t fields;  // after the kind
};

const std::map<std::string, KindForm>& kindForms() {
    static const std::map<std::string, KindForm> forms = {
        {"chat", {ClientRequest::Chat, 1}},
        {"team-chat", {ClientRequest::TeamChat, 1}},
        {"forged-chat", {ClientRequest::ForgedChat, 1}},
        {"rename", {ClientRequest::Rename, 2}},
        {"team", {ClientRequest::Team, 2}},
        {"radio", {ClientRequest::Radio, 2}},
        {"scout", {ClientRequest::Scout, 2}},
        {"spawn", {ClientRequest::Spawn, 2}},
        {"kit", {ClientRequest::Kit, 1}},
        {"special", {ClientRequest::Special, 1}},
        {"debug", {ClientRequest::Debug, 1}},
        {"suicide", {ClientRequest::Suicide, 0}},
        {"wait", {ClientRequest::Wait, 1}},
        {"wait-alive", {ClientRequest::WaitAlive, 1}},
        {"vote-map", {ClientRequest::VoteMap, 1}},
        {"vote-kick", {ClientRequest::VoteKick, 1}},
        {"remote", {ClientRequest::Remote, 2}},
        {"checksum", {ClientRequest::CheckSum, 2}},
        {"connect-again", {ClientRequest::ConnectAgain, 0}},
        {"input", {ClientRequest::Input, 2}},
        {"wait-dead", {ClientRequest::WaitDead, 1}},
        {"wait-file", {ClientRequest::WaitFile, 1}},
    };
    return forms;
}

std::string shown(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '|')
            out += '/';
        else
            out += c;
    }
    return out;
}

// "\n" and "\r" become the control characters.
std::string unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'r')) {
            out += text[++i] == 'n' ? '\n' : '\r';
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace

bool parseRequest(const std::string& text, ClientRequest& out) {
    const std::vector<std::string> head = splitFields(text, 3);
    long client = 0, repeat = 1;
    const size_t star = head[0].find('*');
    if (star != std::string::npos && !wholeNumber(head[0].substr(star + 1), 1, 1000000, repeat)) return false;
    if (head.size() < 2 || !wholeNumber(head[0].substr(0, star), 0, 63, client)) return false;
    const auto form = kindForms().find(head[1]);
    if (form == kindForms().end()) return false;
    ClientRequest r;
    r.client = static_cast<int>(client);
    r.kind = form->second.kind;
    r.repeat = repeat;
    // The radio's optional broadcast word makes a third field.
    const size_t wanted = form->second.fields + (r.kind == ClientRequest::Radio ? 1 : 0);
    std::vector<std::string> f;
    if (form->second.fields > 0) {
        if (head.size() < 3) return false;
        f = splitFields(head[2], wanted);
    } else if (head.size() > 2) {
        return false;
    }
    switch (r.kind) {
        case ClientRequest::Chat:
        case ClientRequest::TeamChat:
        case ClientRequest::ForgedChat: r.text = unescaped(f[0]); break;
        case ClientRequest::Rename:
            if (f.size() != 2 || !playerField(f[0])) return false;
            r.player = f[0];
            r.text = f[1];
            break;
        case ClientRequest::Team:
        case ClientRequest::Radio:
        case ClientRequest::Scout: {
            const long high = r.kind == ClientRequest::Team ? 255 : 65535;
            if (f.size() < 2 || !playerField(f[0]) || !wholeNumber(f[1], 0, high, r.number)) return false;
            r.player = f[0];
            if (f.size() == 3) {
                if (f[2] != "broadcast") return false;
                r.broadcast = true;
            }
            break;
        }
        case ClientRequest::Spawn:
            if (f.size() != 2 || !wholeNumber(f[0], 0, 255, r.number) || !wholeNumber(f[1], 0, 255, r.kit))
                return false;
            break;
        case ClientRequest::Kit:
            if (!wholeNumber(f[0], 0, 255, r.number)) return false;
            break;
        case ClientRequest::Special:
            if (!wholeNumber(f[0], 0, 3, r.number)) return false;
            break;
        case ClientRequest::Debug:
            if (!wholeNumber(f[0], -2147483647L, 2147483647L, r.number)) return false;
            break;
        case ClientRequest::Suicide:
        case ClientRequest::ConnectAgain: break;
        case ClientRequest::VoteMap:
            if (!wholeNumber(f[0], 0, 255, r.number)) return false;
            break;
        case ClientRequest::VoteKick:
        case ClientRequest::WaitAlive:
        case ClientRequest::WaitDead:
            if (!playerField(f[0])) return false;
            r.player = f[0];
            break;
        case ClientRequest::Remote:
        case ClientRequest::CheckSum:
            if (f.size() != 2) return false;
            r.extra = r.kind == ClientRequest::Remote ? f[0] : unescaped(f[1]);
            r.text = unescaped(r.kind == ClientRequest::Remote ? f[1] : f[0]);
            break;
        case ClientRequest::Wait:
            if (!seconds(f[0], r.seconds)) return false;
            break;
        case ClientRequest::Input:
            if (f.size() != 2 || !inputControls(f[0], r.controls) || !seconds(f[1], r.seconds)) return false;
            break;
        case ClientRequest::WaitFile:
            if (f[0].empty()) return false;
            r.text = f[0];
            break;
    }
    out = r;
    return true;
}

void TextRecord::line(const StringManagerEvent& event) {
    lines.push_back({event.getSender(), event.getTarget() == SayAll, event.getServerFlag(), event.getExtraFlag(),
                     std::string(event.getText(), static_cast<size_t>(event.getLength()))});
}

bool TextRecord::event(const GameEvent& event) {
    switch (static_cast<int>(event.getType())) {
        case GESetPlayerName: {
            const auto& e = static_cast<const SetPlayerNameEvent&>(event);
            names.emplace_back(e.playerId, std::string(e.getName()));
            return true;
        }
        case GESetTeam: {
            const auto& e = static_cast<const SetTeamEvent&>(event);
            teams.emplace_back(e.playerId, e.team);
            return true;
        }
        case GERadioMessage: {
            const auto& e = static_cast<const RadioMessageEvent&>(event);
            radio.push_back(std::to_string(e.PlayerID) + ":" + std::to_string(e.MessageType) +
                            (e.broadcast ? ":b" : ":n"));
            return true;
        }
        default: return false;
    }
}

std::string TextRecord::reportFields() const {
    std::ostringstream out;
    out << " | sent";
    for (const std::string& s : sent) out << ' ' << shown(s);
    out << " | texts";
    for (const Line& l : lines)
        out << ' ' << l.sender << ':' << (l.all ? "all" : "team") << ':' << l.fromServer << ':' << l.serverMessage
            << ":\"" << shown(l.text) << '"';
    out << " | names";
    for (const auto& [id, name] : names) out << ' ' << id << ':' << shown(name);
    out << " | teams";
    for (const auto& [id, team] : teams) out << ' ' << id << ':' << team;
    out << " | radio";
    for (const std::string& r : radio) out << ' ' << r;
    return out.str();
}

int resolvePlayer(const std::string& player, int own, int other,
                  const std::function<int(const std::string& name)>& idOfName) {
    if (player == "own") return own;
    if (player == "other") return other;
    if (!player.empty() && player[0] == '@') return idOfName(player.substr(1));
    return player.empty() ? -1 : std::stoi(player);
}

void sendRequest(ClientConnection& connection, const ClientRequest& r, int player, int own, TextRecord& record) {
    static const char* const kNames[] = {
        "chat",   "team-chat", "forged-chat",   "rename",  "team",      "radio",      "scout",    "spawn",
        "kit",    "special",   "debug",         "suicide", "wait",      "wait-alive", "vote-map", "vote-kick",
        "remote", "checksum",  "connect-again", "input",   "wait-dead", "wait-file"};
    if (!r.player.empty() && player < 0) {
        record.sent.push_back(std::string("skipped:") + kNames[r.kind] + ":" + r.player);
        return;
    }
    // As sent: the kind, the resolved player, then the other fields.
    std::string sent = kNames[r.kind];
    if (!r.player.empty()) sent += ":" + std::to_string(player);
    GameEventManager& events = *connection.getGameEventManager();
    const auto id = static_cast<uint8_t>(player);
    switch (r.kind) {
        case ClientRequest::Chat:
        case ClientRequest::TeamChat:
        case ClientRequest::ForgedChat: {
            const bool forged = r.kind == ClientRequest::ForgedChat;
            connection.getStringManager()->addStringMsg(r.text, r.kind == ClientRequest::TeamChat ? SayTeam : SayAll,
                                                        own, forged, forged);
            sent += ":" + r.text;
            break;
        }
        case ClientRequest::Rename:
            events.addEvent(SetPlayerNameEvent(id, r.text));
            sent += ":" + r.text;
            break;
        case ClientRequest::Team: {
            SetTeamEvent e;
            e.playerId = id;
            e.team = static_cast<uint8_t>(r.number);
            events.addEvent(e);
            sent += ":" + std::to_string(r.number);
            break;
        }
        case ClientRequest::Radio: {
            RadioMessageEvent e;
            e.PlayerID = id;
            e.MessageType = static_cast<uint16_t>(r.number);
            e.broadcast = r.broadcast;
            events.addEvent(e);
            sent += ":" + std::to_string(r.number) + (r.broadcast ? ":broadcast" : "");
            break;
        }
        case ClientRequest::Scout: {
            ReqScoutCameraEvent e;
            e.playerId = id;
            e.cameraId = static_cast<uint16_t>(r.number);
            events.addEvent(e);
            sent += ":" + std::to_string(r.number);
            break;
        }
        case ClientRequest::Spawn: {
            SpawnRequestEvent e;
            e.spawngroup = static_cast<uint8_t>(r.number);
            e.kit = static_cast<uint8_t>(r.kit);
            events.addEvent(e);
            sent += ":" + std::to_string(r.number) + ":" + std::to_string(r.kit);
            break;
        }
        case ClientRequest::Kit: {
            ChangeKitEvent e;
            e.kit = static_cast<uint8_t>(r.number);
            events.addEvent(e);
            sent += ":" + std::to_string(r.number);
            break;
        }
        case ClientRequest::Special:
            events.addEvent(SpecialGameEvent(static_cast<SpecialGameEventType>(r.number)));
            sent += ":" + std::to_string(r.number);
            break;
        case ClientRequest::Debug:
            events.addEvent(DebugEvent(static_cast<int32_t>(r.number)));
            sent += ":" + std::to_string(r.number);
            break;
        case ClientRequest::Suicide: events.addEvent(SuicideEvent()); break;
        case ClientRequest::VoteMap:
        case ClientRequest::VoteKick: {
            const bool map = r.kind == ClientRequest::VoteMap;
            events.addEvent(VoteEvent(map ? VoteEvent::VoteMap : VoteEvent::VoteKickPlayer,
                                      static_cast<uint8_t>(map ? r.number : player)));
            if (map) sent += ":" + std::to_string(r.number);
            break;
        }
        case ClientRequest::Remote:
            events.execRemoteCommand(r.extra, r.text);
            sent += ":" + r.text;
            break;
        case ClientRequest::CheckSum:
            events.addEvent(CheckSumEvent(r.text, r.extra, 0));
            sent += ":" + r.text + ":" + r.extra;
            break;
        case ClientRequest::Wait:
        case ClientRequest::WaitAlive:
        case ClientRequest::WaitDead:
        case ClientRequest::ConnectAgain:
        case ClientRequest::Input:
        case ClientRequest::WaitFile: return;  // the caller's
    }
    record.sent.push_back(sent);
}

}  // namespace korrin_test
