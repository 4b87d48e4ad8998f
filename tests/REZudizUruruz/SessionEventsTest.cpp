// The wire forms, limits and log lines of the level, session, connection, team, name, vote and map
// events, and the game-event manager's operations that build the level and remote-command events.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/ConnectionEvents.h"
#include "REZudizUruruz/EventFields.h"
#include "REZudizUruruz/GameEventMaker.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/LevelEvents.h"
#include "REZudizUruruz/TeamEvents.h"
#include "TestEvents.h"

using namespace vosk::qv;
using namespace korrintest;
using vosk::zarn::io::BitStream;

namespace {

// Copies all size bytes of the field, zeros and whatever follows the first zero included, so a
// difference behind the end of a text still shows. A std::string built from the pointer alone
// would stop at the first zero.
std::string raw(const char* field, size_t size) { return std::string(field, size); }

// Every field of an event as text (text fields with every byte), so that two events compare whole.
std::string describe(const StreamableEvent& event) {
    // The stream starts with the event's type, then takes the fields of the first class that
    // matches. The int() casts make small integer fields print as numbers, where a char-sized one
    // would print as a character. Floats print with the stream's default six significant digits,
    // so the test values must differ within those.
    std::ostringstream o;
    o << event.getType() << '|';
    if (auto* e = dynamic_cast<const SetLevelEvent*>(&event))
        o << raw(e->levelPath, 64) << '|' << raw(e->Startup, 64) << '|' << int(e->GamePlayMode) << '|'
          << int(e->timeAllowedOutSideWorld) << '|' << int(e->maxNameTagDistance) << '|' << e->maxNameTagDistanceScoop
          << '|' << int(e->templateCheckSum) << '|' << e->ticketsTeam1 << '|' << e->ticketsTeam2 << '|'
          << int(e->minNrOfPlayers) << '|' << e->timeLimit;
    else if (auto* e = dynamic_cast<const SessionIdEvent*>(&event))
        o << raw(e->sessionId, 64);
    else if (auto* e = dynamic_cast<const DataBaseCompleteEvent*>(&event))
        o << e->SpawnPointMngrId << '|' << e->ScoreMngrID;
    else if (auto* e = dynamic_cast<const RemoteCommandEvent*>(&event))
        o << raw(e->password, 9) << '|' << raw(e->Command, 64);
    else if (auto* e = dynamic_cast<const CheckSumEvent*>(&event))
        o << raw(e->filePath, 64) << '|' << int(e->pathLength) << '|' << raw(e->fileName, 32) << '|'
          << int(e->nameLength) << '|' << e->checkSum;
    else if (auto* e = dynamic_cast<const ServerInfoEvent*>(&event))
        o << raw(e->gameId, 16) << int(e->gameIdLength) << raw(e->modId, 16) << int(e->modIdLength) << raw(e->mapId, 16)
          << int(e->mapIdLength);
    else if (auto* e = dynamic_cast<const ModEditionEvent*>(&event))
        o << raw(e->modName, 16) << '|' << int(e->modNameLength) << '|' << e->edition;
    else if (auto* e = dynamic_cast<const ClientCheckSumsEvent*>(&event))
        o << e->edition << '|' << e->checkSum1 << '|' << e->checkSum2 << '|' << e->checkSum3;
    else if (auto* e = dynamic_cast<const AckEvent*>(&event))
        o << e->value;
    else if (auto* e = dynamic_cast<const WelcomeMsgEvent*>(&event))
        o << e->line << '|' << raw(e->text, 64) << '|' << e->length;
    else if (auto* e = dynamic_cast<const GameRulesEvent*>(&event))
        o << e->externalViews << e->allowNoseCam << '|' << e->soldierFFRatio << '|' << e->ticketRatio << '|'
          << e->timeLimit << '|' << e->worldTime;
    else if (auto* e = dynamic_cast<const ConnectionTypeEvent*>(&event))
        o << int(e->type);
    else if (auto* e = dynamic_cast<const UpdateRateEvent*>(&event))
        o << int(e->rate);
    else if (auto* e = dynamic_cast<const TimerSyncEvent*>(&event))
        o << e->timeLimit << '|' << e->worldTime;
    else if (auto* e = dynamic_cast<const SetTeamEvent*>(&event))
        o << int(e->playerId) << '|' << int(e->team);
    else if (auto* e = dynamic_cast<const ChangeKitEvent*>(&event))
        o << int(e->kit);
    else if (auto* e = dynamic_cast<const SetPlayerNameEvent*>(&event))
        o << raw(e->name, 33) << '|' << e->length << '|' << int(e->playerId);
    else if (auto* e = dynamic_cast<const VoteEvent*>(&event))
        o << int(e->voteItem) << '|' << int(e->VoteType);
    else if (auto* e = dynamic_cast<const MapEvent*>(&event))
        o << e->addMap << '|' << int(e->length) << '|' << raw(e->mapName, 64);
    else
        o << "unknown class";
    // An event class without a branch above gives the same text whatever its fields hold, so its
    // round trip would compare no more than the type. A new event class needs its own branch
    // before it goes into the table below.
    return o.str();
}

template <class E>
std::unique_ptr<E> make() {
    setUpTestEvents();
    return std::unique_ptr<E>(static_cast<E*>(GameEventMakerMaker<E>::m_registerThis.createEvent()));
}

}  // namespace

// Each row names an event, builds one with telling values and gives the bits it takes on the wire,
// the 7 bits of the type included. The counts follow from the fields: GameRulesEvent is 7 + 2
// flags + 4 * 32 = 137, VoteEvent is 7 + 8 + 3 = 18, and CheckSumEvent with the path "abc" and an
// empty name is 7 + 8 + 24 + 8 + 32 = 79.
TEST(SessionEvents, EveryEventTravelsWithEachFieldAndItsBitCount) {
    setUpTestEvents();
    using eventfields::setText;
    const std::vector<RoundTrip> table = {
        {"SetLevelEvent",
         [] {
             // The 1175 bits are 7 for the type and 146 bytes: two texts of 64, ten bytes of small
             // fields (1 + 1 + 2 + 1 + 2 + 2 + 1), then the time limit and the game play mode with
             // 4 each. The mode takes 32 bits on the wire although describe prints it as a small
             // number.
             auto* e = new SetLevelEvent();
             setText(e->levelPath, 64, "Korrin/Levels/Tiny/");
             setText(e->Startup, 64, "conquest.con");
             e->GamePlayMode = GPM_COOP;
             e->timeAllowedOutSideWorld = 201;
             e->maxNameTagDistance = 77;
             // 40000 and 65535 need all 16 bits of their fields, as 201 and 0xA5 need all 8 and
             // the time limit all 32. A field that lost its top bit on the way would come back
             // with another value.
             e->maxNameTagDistanceScoop = 40000;
             e->templateCheckSum = 0xA5;
             e->ticketsTeam1 = 65535;
             e->ticketsTeam2 = 1234;
             e->minNrOfPlayers = 3;
             e->timeLimit = 0xFEDCBA98;
             return e;
         },
         1175},
        {"SessionIdEvent",
         [] {
             auto* e = new SessionIdEvent();
             // The field travels whole, 64 bytes or 512 bits, however short the text in it is.
             // Texts with a count before them, as in WelcomeMsgEvent, take just the bytes they
             // need.
             setText(e->sessionId, 64, "4711_ClientID_3");
             return e;
         },
         7 + 512},
        {"DataBaseCompleteEvent",
         [] {
             auto* e = new DataBaseCompleteEvent();
             e->SpawnPointMngrId = 0x1234;
             e->ScoreMngrID = 0xBEEF;
             return e;
         },
         7 + 32},
        {"RemoteCommandEvent",
         [] {
             auto* e = new RemoteCommandEvent();
             // Eight characters and the closing zero fill the nine bytes exactly, which are the 72
             // bits in the sum.
             setText(e->password, 9, "abcdefgh");
             setText(e->Command, 64, "game.sayAll_hello");
             return e;
         },
         7 + 72 + 512},
        {"CheckSumEvent", [] { return new CheckSumEvent("abc", "", 0xDEADBEEF); }, 79},
        {"ServerInfoEvent", [] { return new ServerInfoEvent("bf", "korrin", "tiny"); }, 7 + 24 + 56 + 40},
        {"ModEditionEvent", [] { return new ModEditionEvent("korrin", -1); }, 7 + 32 + 8 + 48},
        {"ClientCheckSumsEvent", [] { return new ClientCheckSumsEvent(1, 0x80000000u, 0xFFFFFFFFu, -713); },
         7 + 96 + 32},
        {"AckEvent", [] { return new AckEvent(0xCAFEF00D); }, 39},
        {"WelcomeMsgEvent", [] { return new WelcomeMsgEvent(-127, "Welcome to the tiny level"); }, 7 + 8 + 26 * 8 + 8},
        {"GameRulesEvent", [] { return new GameRulesEvent(true, false, 0.25f, -3.5f, 1800, 77); }, 137},
        {"ConnectionTypeEvent", [] { return new ConnectionTypeEvent(6); }, 10},
        {"UpdateRateEvent", [] { return new UpdateRateEvent(15); }, 15},
        {"TimerSyncEvent", [] { return new TimerSyncEvent(3600, 0xFFFFFFFE); }, 71},
        {"SetTeamEvent",
         [] {
             auto* e = new SetTeamEvent();
             e->playerId = 5;
             e->team = 2;
             return e;
         },
         23},
        {"ChangeKitEvent",
         [] {
             auto* e = new ChangeKitEvent();
             e->kit = 250;
             return e;
         },
         15},
        {"SetPlayerNameEvent", [] { return new SetPlayerNameEvent(200, "abc"); }, 7 + 8 + 32 + 8},
        {"VoteEvent", [] { return new VoteEvent(VoteEvent::VoteKickTeamPlayer, 31); }, 18},
        {"MapEvent", [] { return new MapEvent(true, "tiny"); }, 7 + 1 + 8 + 32},
    };
    // Guards the table itself: a row lost or added by accident fails here, so the number has to
    // change together with the table.
    EXPECT_EQ(table.size(), 19u);
    expectRoundTrips(table, describe);
}

// The exact bits of each event on the wire, read field by field after the type.
TEST(SessionEvents, FieldsTravelInTheirWireOrder) {
    setUpTestEvents();
    // Writes the event and returns a reader placed behind the 7 bits of the type, at the first
    // field. The fields therefore start off a byte boundary and have to be read through the
    // stream, not compared as bytes.
    auto after = [](StreamableEvent& e) {
        Written w = write(e);
        auto s = w.reader();
        s->readUInt(7);
        return s;
    };
    // Reads n bytes as they stand, zeros included, so the caller's n decides whether the closing
    // zero is part of the comparison.
    auto text = [](BitStream& s, int n) {
        std::string t;
        for (int i = 0; i < n; ++i) t += static_cast<char>(s.readUInt(8));
        return t;
    };

    // The count comes first and includes the closing zero, so "ab" is sent as 3. The line number
    // follows the text as a sign bit and 7 bits of magnitude: 3 is 0 then 3, and the -127 of the
    // table above is 1 then 127, the largest magnitude that fits.
    WelcomeMsgEvent welcome(3, "ab");
    auto s = after(welcome);
    EXPECT_EQ(s->readUInt(8), 3u);
    EXPECT_EQ(text(*s, 3), std::string("ab\0", 3));
    EXPECT_EQ(s->readUInt(1), 0u);  // sign
    EXPECT_EQ(s->readUInt(7), 3u);

    // The team goes out before the player id, although the id is set first here and printed first
    // in the log line. The two values differ so that a swap shows.
    SetTeamEvent team;
    team.playerId = 5;
    team.team = 2;
    s = after(team);
    EXPECT_EQ(s->readUInt(8), 2u);
    EXPECT_EQ(s->readUInt(8), 5u);

    SetPlayerNameEvent name(9, "abc");
    s = after(name);
    // Four for a name of three letters: as in the welcome message, the closing zero is counted and
    // sent. The player id follows the name.
    EXPECT_EQ(s->readUInt(8), 4u);
    EXPECT_EQ(text(*s, 4), std::string("abc\0", 4));
    EXPECT_EQ(s->readUInt(8), 9u);

    MapEvent map(true, "abc");
    s = after(map);
    EXPECT_EQ(s->readUInt(1), 1u);
    // Here the count is of the letters alone, so a map name of three letters is sent as 3. The bit
    // count below confirms that nothing follows the last letter.
    EXPECT_EQ(s->readUInt(8), 3u);
    EXPECT_EQ(text(*s, 3), "abc");
    EXPECT_EQ(write(map).bits, 7u + 1 + 8 + 24);  // no zero byte

    ModEditionEvent edition("korrin", -1);
    s = after(edition);
    // The edition goes out before the name, as a sign bit and 31 bits of magnitude, so -1 is 1
    // then 1. In two's complement the 31 bits would all be set instead.
    EXPECT_EQ(s->readUInt(1), 1u);
    EXPECT_EQ(s->readUInt(31), 1u);
    EXPECT_EQ(s->readUInt(8), 6u);
    EXPECT_EQ(text(*s, 6), "korrin");

    CheckSumEvent sum("abc", "", 0x01020304);
    s = after(sum);
    EXPECT_EQ(s->readUInt(8), 3u);
    EXPECT_EQ(text(*s, 3), "abc");
    // An empty file name is sent as its zero count and nothing else, and the checksum starts right
    // behind it.
    EXPECT_EQ(s->readUInt(8), 0u);
    EXPECT_EQ(s->readUInt(32), 0x01020304u);

    GameRulesEvent rules(true, false, 0.5f, 2.0f, 10, 20);
    s = after(rules);
    // The first ratio travels ahead of the two flags and the second behind them, while the
    // constructor takes both flags first. Both ratios are exact in binary, so they can be compared
    // with EXPECT_EQ.
    EXPECT_EQ(s->readFloat(), 0.5f);
    EXPECT_EQ(s->readUInt(1), 1u);
    EXPECT_EQ(s->readUInt(1), 0u);
    EXPECT_EQ(s->readFloat(), 2.0f);

    SetLevelEvent level;
    level.GamePlayMode = GPM_TDM;
    level.timeLimit = 99;
    Written w = write(level);
    s = w.reader();
    s->readUInt(7);
    // Steps over 138 bytes, the two 64-byte texts and the ten bytes of small fields, to reach the
    // time limit. Only the sum of these sizes is checked this way, not the order of the fields
    // inside the skipped part.
    for (int i = 0; i < 128 + 1 + 1 + 2 + 1 + 2 + 2 + 1; ++i) s->readUInt(8);
    EXPECT_EQ(s->readUInt(32), 99u);
    EXPECT_EQ(s->readUInt(32), static_cast<uint32_t>(GPM_TDM));  // third in memory, last on the wire

    // Neither text has a count before it. The receiver finds the command by the fixed nine bytes
    // of the password alone, so a change of that size moves everything behind it.
    RemoteCommandEvent command;
    eventfields::setText(command.password, 9, "12345678");
    eventfields::setText(command.Command, 64, "x");
    s = after(command);
    EXPECT_EQ(text(*s, 9), std::string("12345678\0", 9));
    EXPECT_EQ(text(*s, 2), std::string("x\0", 2));  // the command starts in the tenth byte
}

// Ranged fields: the largest value is written, a larger one refused with kind 4 and the message;
// the receiver reads whatever the three bits carry.
TEST(SessionEvents, RangedFieldsRefuseValuesAboveTheirBound) {
    setUpTestEvents();
    struct Case {
        const char* name;
        std::function<StreamableEvent*()> build;
        bool written;
        std::string message;
    };
    // Each pair sits on both sides of a bound. The refused 7 and 4 would still fit in the three
    // bits of their fields, so it is the range check that stops them and not the width.
    const std::vector<Case> cases = {
        {"connection type 6", [] { return new ConnectionTypeEvent(6); }, true, ""},
        {"connection type 7", [] { return new ConnectionTypeEvent(7); }, false,
         "\nSTREAM_WARNING: Value out of bounds val: 7 lower 0 upper: 6"},
        {"vote type 3", [] { return new VoteEvent(VoteEvent::VoteNone, 1); }, true, ""},
        {"vote type 4", [] { return new VoteEvent(static_cast<VoteEvent::VoteKind>(4), 1); }, false,
         "\nSTREAM_WARNING: Value out of bounds val: 4 lower 0 upper: 3"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, opened before the event is built, so the expected text
        // covers the constructor as well as serialize and holds nothing of the case before.
        Capture capture;
        std::unique_ptr<StreamableEvent> e(c.build());
        BitStream s(64);
        EXPECT_EQ(e->serialize(&s), c.written) << c.name;
        // A refusal is reported by the return value and the logged line alone. The stream shows no
        // error afterwards, so a caller that asked only the stream would miss it.
        EXPECT_FALSE(s.hasError()) << c.name;
        EXPECT_EQ(capture.text(), c.message) << c.name;
    }

    // Seven in the three bits reaches the receiver as seven.
    for (GameEventType type : {GEConnectionType, GEVote}) {
        BitStream s(8);
        s.writeUInt(type, 7);
        if (type == GEVote) s.writeUInt(200, 8);
        s.writeUInt(7, 3);
        Written w{true, s.getBitSize(), std::vector<unsigned char>(s.getData(), s.getData() + s.getByteSize())};
        bool ok = false;
        auto e = readBack(w, &ok);
        EXPECT_TRUE(ok);
        if (auto* c = dynamic_cast<ConnectionTypeEvent*>(e.get())) {
            EXPECT_EQ(c->type, 7);
        }
        if (auto* v = dynamic_cast<VoteEvent*>(e.get())) {
            EXPECT_EQ(v->VoteType, 7);
            EXPECT_EQ(v->voteItem, 200);
        }
    }
}

// Constructors keep what their fields hold and report the texts they cut.
TEST(SessionEvents, ConstructorsCutTextsAndSayWhere) {
    setUpTestEvents();
    // The lengths are chosen around the field sizes: 20 is over 16, 70 over 64 and 40 over both 32
    // and 33, while 63 and 64 are the last map name kept whole and the first one cut.
    const std::string s20(20, 'g'), s70(70, 'p'), s40(40, 'n'), s64(64, 'm'), s63(63, 'm');
    {
        Capture capture;
        ServerInfoEvent e(s20, "korrin", s20);
        // A 16-byte field keeps 15 characters and its closing zero, and the stored length is 15,
        // the zero not counted. The reported line quotes the whole text of 20 as it was given.
        EXPECT_EQ(e.getGameId(), s20.substr(0, 15));
        EXPECT_EQ(e.gameIdLength, 15);
        EXPECT_EQ(e.getModId(), "korrin");
        EXPECT_EQ(capture.text(), "\nSTREAM_ERROR: gameId to long " + s20 + "\nSTREAM_ERROR: mapId to long " + s20);
    }
    {
        Capture capture;
        ServerInfoEvent e("bf", s20, "x");
        EXPECT_EQ(capture.text(), "\nSTREAM_ERROR: modId to long " + s20);
        ModEditionEvent m(s20, 713);
        EXPECT_EQ(m.getModName(), s20.substr(0, 15));
        EXPECT_EQ(m.edition, 713);
        // The capture spans both constructors of this block, so the line of the first event is
        // expected again in front of that of the second.
        EXPECT_EQ(capture.text(), "\nSTREAM_ERROR: modId to long " + s20 + "\nSTREAM_ERROR: modName to long " + s20);
    }
    {
        Capture capture;
        CheckSumEvent e(s70, s40, 5);
        EXPECT_EQ(e.getFilePath(), s70.substr(0, 63));
        EXPECT_EQ(e.pathLength, 63);
        EXPECT_EQ(e.getFileName(), s40.substr(0, 31));
        EXPECT_EQ(e.nameLength, 31);
        EXPECT_EQ(capture.text(), "\nSTREAM_WARNING: path to long " + s70 + "\nSTREAM_WARNING:  to long " + s40);
    }
    {
        Capture capture;
        MapEvent kept(true, s63);
        EXPECT_EQ(capture.text(), "");
        MapEvent cut(false, s64);
        // s63 and s64 repeat the same letter, so s63 is exactly what remains of s64 once its last
        // character is cut.
        EXPECT_EQ(cut.getMapName(), s63);
        EXPECT_EQ(cut.length, 63);
        EXPECT_EQ(capture.text(), "\nSTREAM_WARNING: mapname to long " + s64);
        MapEvent empty;
        EXPECT_FALSE(empty.addMap);
        EXPECT_EQ(empty.length, 0);
        EXPECT_EQ(empty.getMapName(), "");
    }
    {
        Capture capture;  // these two cut without a message
        WelcomeMsgEvent welcome(1, s70);
        EXPECT_EQ(welcome.getText(), s70.substr(0, 63));
        // The lengths of these two events count the closing zero: 63 characters kept give 64, and
        // the name's 32 give 33. The lengths checked in the blocks above leave the zero out.
        EXPECT_EQ(welcome.length, 64);
        SetPlayerNameEvent name(1, s40);
        EXPECT_EQ(name.getName(), s40.substr(0, 32));
        EXPECT_EQ(name.length, 33);
        EXPECT_EQ(capture.text(), "");
    }
}

TEST(SessionEvents, LogLinesAppendTheirFieldsAndNeverThePassword) {
    setUpTestEvents();
    using eventfields::setText;
    SetLevelEvent level;
    setText(level.levelPath, 64, "Korrin/Levels/Tiny/");
    setText(level.Startup, 64, "conquest.con");
    level.GamePlayMode = GPM_CTF;
    SessionIdEvent session;
    setText(session.sessionId, 64, "s_ClientID_4");
    DataBaseCompleteEvent database;
    database.SpawnPointMngrId = 7;
    database.ScoreMngrID = 9;
    RemoteCommandEvent command;
    setText(command.password, 9, "hunter22");
    // The underscore is logged as a space, so the expected line ends in "game.sayAll hi". The
    // session id keeps its underscores in its own line.
    setText(command.Command, 64, "game.sayAll_hi");
    SetTeamEvent team;
    team.playerId = 5;
    team.team = 2;
    struct Case {
        // Points at the local events of this test and owns nothing. The events have to outlive the
        // table.
        GameEvent* event;
        bool sent;
        std::string line;
    };
    CheckSumEvent sum("Mods/a.rfa", "a.rfa", 1);
    // Building a 7 is allowed, as the range is checked only when the event is written. In the log
    // 6 and 7 both come out as CTNumTypes, so a value past the known types still gets a name.
    ConnectionTypeEvent type3(3), type6(6), type7(7);
    UpdateRateEvent rate(15);
    SetPlayerNameEvent name(4, "Ann");
    VoteEvent vote(VoteEvent::VoteKickPlayer, 12);
    MapEvent add(true, "tiny"), remove(false, "big");
    ServerInfoEvent info("bf", "korrin", "tiny");
    WelcomeMsgEvent welcome(0, "hi");
    ChangeKitEvent kit;
    const std::vector<Case> cases = {
        {&level, true, "S_GE:5 GESetLevel levelPath:Korrin/Levels/Tiny/ Startup:conquest.con GamePlayMode 1"},
        {&session, false, "R_GE:5 GENone sessionId:s_ClientID_4"},
        {&database, true, "S_GE:5 GEDatabaseCompleteScoreMngrID:9 SpawnPointMngrId:7"},
        {&command, false, "R_GE:5 GERemoteCommand Command:game.sayAll hi"},
        {&sum, true, "S_GE:5 GECheckSumEvent filePath:Mods/a.rfa fileName:a.rfa"},
        {&type3, false, "R_GE:5 GEConnectionType ConnectionType:CTCable128Kbps"},
        {&type6, false, "R_GE:5 GEConnectionType ConnectionType:CTNumTypes"},
        {&type7, false, "R_GE:5 GEConnectionType ConnectionType:CTNumTypes"},
        {&rate, true, "S_GE:5 GEUpdateRate Rate:15"},
        {&team, true, "S_GE:5 GESetTeam Player 5 Team:2"},
        {&name, false, "R_GE:5 GESetPlayerName PlayerID 4 Name Ann"},
        {&vote, false, "R_GE:5 GEVote VoteType:1 voteItem 12"},
        {&add, true, "S_GE:5 GEMap addMap tiny"},
        {&remove, true, "S_GE:5 GEMap removeMap big"},
        {&info, true, "S_GE:5 GEServerInfoEvent"},
        {&welcome, true, "S_GE:5 GENone"},
        {&kit, false, "R_GE:5 GENone"},
    };
    for (const Case& c : cases) {
        Capture capture;
        // The serial gives the 5 and the second argument of logInfo the 3 in each line. The flag
        // picks the prefix, S_ for sent and R_ for received.
        c.event->setSerial(5);
        c.event->logInfo(c.sent, 3);
        EXPECT_EQ(capture.text(), "\nSTREAM_LOG: conn:3 " + c.line);
    }
    Capture capture;
    // Reuses the event the table points at, so this must come after the loop. The command itself
    // now speaks of a password, and the line must still not hold the event's own password field.
    // Only that absence is checked, not the wording of the line.
    setText(command.Command, 64, "game.setServerPassword_abc");
    command.logInfo(false, 3);
    EXPECT_EQ(capture.text().find("hunter22"), std::string::npos) << capture.text();
}

// Received fields never hold more than their size: over-long counted texts fail the block, a fixed
// field without a zero reads as a full-length text.
TEST(SessionEvents, HostileFieldsFailTheBlockOrStayInsideTheirField) {
    setUpTestEvents();
    struct Case {
        const char* name;
        uint32_t type;
        std::function<void(BitStream&)> fields;
        bool accepted;
        std::function<void(GameEvent*)> check;
    };
    // Writes a count and then as many bytes as present says, so that a text can claim more than it
    // brings: counted(40, 3, 'm') announces 40 and sends 3. For fixed fields the count byte is
    // simply the first letter: 0x73 is 's', so counted(0x73, 63, 's') makes 64 letters without a
    // zero.
    auto counted = [](uint32_t length, uint32_t present, char fill) {
        return [=](BitStream& s) {
            s.writeUInt(length, 8);
            for (uint32_t i = 0; i < present; ++i) s.writeUInt(static_cast<unsigned char>(fill), 8);
        };
    };
    // Runs two writers one after the other. The lambda must hold copies, since the arguments are
    // temporaries that are gone by the time the case runs, and [=] copies what a reference
    // parameter refers to.
    auto then = [](const std::function<void(BitStream&)>& a, const std::function<void(BitStream&)>& b) {
        return [=](BitStream& s) {
            a(s);
            b(s);
        };
    };
    auto bits = [](uint32_t value, uint32_t n) { return [=](BitStream& s) { s.writeUInt(value, n); }; };
    auto none = [](GameEvent*) {};
    const std::vector<Case> cases = {
        {"server info: game id of 255", GEServerInfoEvent, counted(255, 255, 'g'), false, none},
        {"server info: game id of 16", GEServerInfoEvent, counted(16, 16, 'g'), false, none},
        {"server info: 15, 15, 15", GEServerInfoEvent,
         then(counted(15, 15, 'g'), then(counted(15, 15, 'm'), counted(15, 15, 'p'))), true,
         [](GameEvent* e) {
             // 15 is the longest id accepted, while the row before fails with 16: the 16-byte
             // field must keep room for its zero.
             auto* i = static_cast<ServerInfoEvent*>(e);
             EXPECT_EQ(i->getGameId(), std::string(15, 'g'));
             EXPECT_EQ(i->getMapId(), std::string(15, 'p'));
         }},
        {"mod edition: name of 16", GEModEdition, then(bits(0, 32), counted(16, 16, 'n')), false, none},
        {"welcome: 65 bytes", static_cast<uint32_t>(GEWelcomeMsg), then(counted(65, 65, 'w'), bits(0, 8)), false, none},
        {"welcome: 64 bytes, no zero", static_cast<uint32_t>(GEWelcomeMsg), then(counted(64, 64, 'w'), bits(6, 8)),
         true,
         [](GameEvent* e) {
             auto* w = static_cast<WelcomeMsgEvent*>(e);
             // The whole field is text without a zero, so getText has to stop at the field's size
             // by itself. One byte more, in the row before, fails the block.
             EXPECT_EQ(w->getText(), std::string(64, 'w'));
             EXPECT_EQ(w->length, 64);
             // The stream takes the lowest bit first, so the byte 6, binary 110, reads as the sign
             // bit 0 followed by the magnitude 3.
             EXPECT_EQ(w->line, 3);
         }},
        {"player name: 34 bytes", GESetPlayerName, then(counted(34, 34, 'a'), bits(1, 8)), false, none},
        {"player name: 255 bytes", GESetPlayerName, then(counted(255, 255, 'a'), bits(1, 8)), false, none},
        {"player name: 33 bytes", GESetPlayerName, then(counted(33, 33, 'a'), bits(1, 8)), true,
         [](GameEvent* e) { EXPECT_EQ(static_cast<SetPlayerNameEvent*>(e)->getName(), std::string(33, 'a')); }},
        {"map: 64 bytes", GEMap, then(bits(1, 1), counted(64, 64, 'm')), false, none},
        {"map: 63 bytes", GEMap, then(bits(1, 1), counted(63, 63, 'm')), true,
         [](GameEvent* e) { EXPECT_EQ(static_cast<MapEvent*>(e)->getMapName(), std::string(63, 'm')); }},
        {"map: length beyond the block", GEMap, then(bits(1, 1), counted(40, 3, 'm')), false, none},
        {"checksum: path of 64", GECheckSumEvent, then(counted(64, 64, 'p'), then(counted(0, 0, 0), bits(1, 32))),
         false, none},
        {"checksum: name of 32", GECheckSumEvent, then(counted(1, 1, 'p'), then(counted(32, 32, 'n'), bits(1, 32))),
         false, none},
        {"session id without a zero", static_cast<uint32_t>(GESessionId), counted(0x73, 63, 's'), true,
         [](GameEvent* e) { EXPECT_EQ(static_cast<SessionIdEvent*>(e)->getSessionId(), "s" + std::string(63, 's')); }},
        {"session id cut short", static_cast<uint32_t>(GESessionId), counted(0x73, 40, 's'), false, none},
        {"remote command: nine bytes of password", GERemoteCommand, then(counted('p', 8, 'p'), counted('c', 63, 'c')),
         true,
         [](GameEvent* e) {
             auto* r = static_cast<RemoteCommandEvent*>(e);
             // Nine letters arrive but the password is read as eight at most, its last byte left
             // out. The command, also without a zero, gives back all 64 of its bytes.
             EXPECT_EQ(r->getPassword(), std::string(8, 'p'));
             EXPECT_EQ(r->getCommand(), std::string(64, 'c'));
         }},
        {"set level cut short", GESetLevel, counted('l', 100, 'l'), false, none},
    };
    for (const Case& c : cases) {
        // Builds the block as the receiver expects it: 8 bits for the number of events, 5 zero
        // bits, a cleared flag, the 7-bit type and then the fields of the case. The fields again
        // start off a byte boundary.
        BitStream s(512);
        s.writeUInt(1, 8);  // one event
        s.writeUInt(0, 5);
        s.writeBool(false);
        s.writeUInt(c.type, 7);
        c.fields(s);
        // Whole bytes are taken, so up to seven bits can follow the last field. The cases that are
        // cut short therefore lack many bytes, such as 41 sent of the session id's 64, and cannot
        // be completed by this padding.
        std::vector<unsigned char> bytes(s.getData(), s.getData() + s.getByteSize());
        Capture capture;
        // A manager of its own for each case, because a failed block leaves its error set and
        // would spoil the getError check of the next. It is given up with release() and not with
        // delete.
        GameEventManager* manager = new GameEventManager();
        manager->setConnectionId(3);
        BitStream in(512);
        in.loadReceived(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_EQ(manager->processReceivedPacket(in), c.accepted) << c.name;
        // The caller owns the returned event and deletes it. After a refused block there is
        // nothing to fetch, so no half-read event reaches the game.
        GameEvent* e = manager->getNextRcvdEvent();
        if (c.accepted) {
            ASSERT_NE(e, nullptr) << c.name;
            c.check(e);
            delete e;
        } else {
            EXPECT_EQ(e, nullptr) << c.name;
            EXPECT_EQ(manager->getError(), 2) << c.name;
            // Searches for the two lines together, the type number included, instead of comparing
            // the whole log, so other lines may come before or after them.
            EXPECT_NE(capture.text().find("Failed to deSerialize event" + std::to_string(c.type) +
                                          "\nFORMAT_WARNING: Failed to receive eventBlock"),
                      std::string::npos)
                << c.name << capture.text();
        }
        manager->release();
    }
}

TEST(SessionEvents, SenderOperationsBuildTheLevelAndRemoteCommandEvents) {
    setUpTestEvents();
    // Opened before either manager exists and kept to the end, so the last check covers what both
    // the sending and the receiving side logged.
    Capture capture;
    GameEventManager* sender = new GameEventManager();
    const std::string path70(70, 'L'), startup = "conquest.con", session(80, 'S');
    // One call queues two events, the level and the session id. With the one accepted command
    // below that makes the queue of 3, so the refused command left nothing behind.
    ASSERT_TRUE(sender->sendLevelPath(path70, startup, session, 30, 50, 300, 0x5A, 100, 200, 2, GPM_CTF, 1800));
    // A command of 64 characters would leave no room for the zero in its 64-byte field and is
    // refused, while 63 is the longest accepted. Too long a password is not refused but cut, from
    // "password12" to "password".
    EXPECT_FALSE(sender->execRemoteCommand("pw", std::string(64, 'c')));
    EXPECT_TRUE(sender->execRemoteCommand("password12", std::string(63, 'c')));
    EXPECT_EQ(sender->getSendQueueSize(), 3);

    GameEventManager* receiver = new GameEventManager();
    // The level takes 1175 bits and the session id 519, together 212 bytes. The command needs 591
    // bits more, which makes 286 bytes, over the 250 given to transmit, so it travels in the
    // second packet.
    for (int packet = 0; packet < 2; ++packet) {  // the level and session ids fill the first block
        BitStream out(1400);
        PacketStatus status;
        ASSERT_GT(sender->transmit(out, status, 250), 0);
        std::vector<unsigned char> bytes(out.getData(), out.getData() + out.getByteSize());
        BitStream in(1400);
        in.loadReceived(bytes.data(), static_cast<uint32_t>(bytes.size()));
        ASSERT_TRUE(receiver->processReceivedPacket(in));
    }
    EXPECT_EQ(sender->getSendQueueSize(), 0);

    std::unique_ptr<GameEvent> first(receiver->getNextRcvdEvent());
    // The cast gives null for any other class, so together with the two casts below it checks that
    // the events arrive in the order they were queued, across both packets.
    auto* level = dynamic_cast<SetLevelEvent*>(first.get());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getLevelPath(), path70.substr(0, 63));
    // Looks at the last byte of the field itself, as getLevelPath would also stop at the field's
    // end without a zero there.
    EXPECT_EQ(level->levelPath[63], 0);
    EXPECT_EQ(level->getStartup(), startup);
    EXPECT_EQ(level->timeAllowedOutSideWorld, 30);
    EXPECT_EQ(level->maxNameTagDistance, 50);
    EXPECT_EQ(level->maxNameTagDistanceScoop, 300);
    EXPECT_EQ(level->templateCheckSum, 0x5A);
    EXPECT_EQ(level->ticketsTeam1, 100);
    EXPECT_EQ(level->ticketsTeam2, 200);
    EXPECT_EQ(level->minNrOfPlayers, 2);
    EXPECT_EQ(level->GamePlayMode, GPM_CTF);
    EXPECT_EQ(level->timeLimit, 1800u);

    std::unique_ptr<GameEvent> second(receiver->getNextRcvdEvent());
    auto* id = dynamic_cast<SessionIdEvent*>(second.get());
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->getSessionId(), session.substr(0, 63));

    std::unique_ptr<GameEvent> third(receiver->getNextRcvdEvent());
    auto* command = dynamic_cast<RemoteCommandEvent*>(third.get());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getPassword(), "password");
    EXPECT_EQ(command->getCommand(), std::string(63, 'c'));
    EXPECT_EQ(receiver->getNextRcvdEvent(), nullptr);
    // The searched text is the part of the password that really travelled, so it would also be
    // found inside the uncut "password12".
    EXPECT_EQ(capture.text().find("password"), std::string::npos);
    sender->release();
    receiver->release();
}
