#pragma once
// The fixture of the AI's command tables: one row per case (the line, its answer, what the channels
// printed while it ran), run either in the test process on the AI module's commands or on standard
// input of the real program in a copy of the sample game.
//
//   korrin_test::AICommandConsole ai;        // the AI module's commands, at console access 2 (mask 7)
//   ai.startAI();                            // the sample's settings lines and "AI.init 0"
//   const korrin_test::AICommandCase cases[] = {
//       {"aiStrategy.createStrategy Push", "", ""},
//       {"aiStrategy.numberOfAttacks", "0", nullptr},   // null: the channels are not looked at
//   };
//   ai.expectCases(cases);
//
//   // In a test that links tests/RERiruVodOrez/ServerProcess.cpp and depends on the program:
//   std::vector<std::string> answers = korrin_test::answersOnStandardInput({"aiSettings.getNSides"});
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "AI/Module/AIModule.h"
#include "ConsoleLine.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "engine/console/Console.h"

namespace korrin_test {

// The sample's settings lines that start the AI (two vehicle types, four bots, four behaviours, two
// sides, a 4096 m world), then "AI.init 0".
inline constexpr const char* kStartAILines[] = {"aiSettings.setNVehiclesTypes 2",       "aiSettings.setMaxNBots 4",
                                                "aiSettings.setNBehaviours 4",          "aiSettings.setNSides 2",
                                                "aiSettings.setWorldMapSize 4096 4096", "AI.init 0"};

struct AICommandCase {
    const char* line;
    const char* answer;    // null: not looked at
    const char* channels;  // what the channels printed, exactly; null: not looked at
};

// The AI module initialised (its commands handed to the console registry), a game server and an
// object manager standing in for the game's, the channels caught, and the main console at the
// given access: 2 runs lines with the mask 7, 1 with the mask 1 (only "aiCheats.code" passes).
// Everything is put back when it ends; the AI's singletons are killed.
class AICommandConsole {
public:
    explicit AICommandConsole(int access = 2) {
        vosk::zarn::setChannelStream(&mChannels);
        mModule->init();
        mServer.setGamePlayMode(vosk::qv::GPM_TDM);
        vosk::qv::game = &mServer;
        vosk::zarn::world::objectManager = mObjects;
        mSavedAccess = vosk::zarn::io::mainConsole->getAccess();
        vosk::zarn::io::mainConsole->setAccess(access);
    }
    ~AICommandConsole() {
        vosk::zarn::io::mainConsole->setAccess(mSavedAccess);
        mModule->close();
        mModule->release();
        vosk::qv::ai::Module::kill();
        vosk::zarn::world::objectManager = nullptr;
        mObjects->release();
        vosk::qv::game = nullptr;
        vosk::zarn::setChannelStream(nullptr);
    }
    AICommandConsole(const AICommandConsole&) = delete;
    AICommandConsole& operator=(const AICommandConsole&) = delete;

    void setAccess(int access) { vosk::zarn::io::mainConsole->setAccess(access); }
    // The line's answer; what the channels printed meanwhile is in channelText().
    std::string run(const std::string& line) {
        takeChannelText(mChannels);
        std::string answer = runLine(line);
        mLastChannels = takeChannelText(mChannels);
        return answer;
    }
    const std::string& channelText() const { return mLastChannels; }
    // Runs the rows in order, each answer and channel text checked.
    void expectCases(const AICommandCase* from, const AICommandCase* to) {
        for (const AICommandCase* row = from; row != to; ++row) {
            const std::string answer = run(row->line);
            if (row->answer != nullptr) {
                EXPECT_EQ(answer, row->answer) << row->line;
            }
            if (row->channels != nullptr) {
                EXPECT_EQ(mLastChannels, row->channels) << row->line;
            }
        }
    }
    template <size_t N>
    void expectCases(const AICommandCase (&rows)[N]) {
        expectCases(std::begin(rows), std::end(rows));
    }
    // The AI started as the sample's settings start it (kStartAILines).
    void startAI() {
        for (const char* line : kStartAILines) run(line);
    }
    vosk::qv::GameServer& server() { return mServer; }
    vosk::zarn::world::ObjectManager& objects() { return *mObjects; }

private:
    std::ostringstream mChannels;
    std::string mLastChannels;
    vosk::qv::ai::Module* mModule = new vosk::qv::ai::Module();
    vosk::qv::GameServer mServer;
    vosk::zarn::world::ObjectManager* mObjects = new vosk::zarn::world::ObjectManager();
    int mSavedAccess = 2;
};

// The lines typed one after another on standard input of the real program serving a fresh copy of
// the sample game (once its level is loaded), and their answers in order; `output`, when given,
// receives all it wrote on standard output. The program is told to quit afterwards.
inline std::vector<std::string> answersOnStandardInput(const std::vector<std::string>& lines,
                                                       std::string* output = nullptr) {
    korrin::test::ServerProcess game;
    korrin::test::BackgroundServer server(game.dir());
    if (!server.waitForOutput("\nSTREAM_LOG: Level:")) {
        ADD_FAILURE() << "the level did not load: " << server.out() << server.err();
        return {};
    }
    korrin::test::Typist typed(server);
    std::vector<std::string> answers;
    for (const std::string& line : lines) answers.push_back(typed(line));
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    if (output != nullptr) *output = server.out();
    return answers;
}

// The rows' lines on standard input of the real program; each answer that a row gives is checked
// (the channel texts are not: the program's output holds the start-up's own lines). Returns all
// the answers, in order.
inline std::vector<std::string> expectCasesOnStandardInput(const AICommandCase* from, const AICommandCase* to,
                                                           std::string* output = nullptr) {
    std::vector<std::string> lines;
    for (const AICommandCase* row = from; row != to; ++row) lines.push_back(row->line);
    std::vector<std::string> answers = answersOnStandardInput(lines, output);
    EXPECT_EQ(answers.size(), lines.size());
    for (size_t i = 0; i < lines.size() && i < answers.size(); ++i) {
        if (from[i].answer != nullptr) {
            EXPECT_EQ(answers[i], from[i].answer) << lines[i];
        }
    }
    answers.resize(lines.size());
    return answers;
}

}  // namespace korrin_test
