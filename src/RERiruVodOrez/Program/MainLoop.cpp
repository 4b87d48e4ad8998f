// One frame of the server: standard input, frame pacing, the game's steps and the pause.
#include <signal.h>
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/Io/FileChange.h"
#include "Engine/Io/FileManager.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Matchmaking/HostMatchmaking.h"
#include "Matchmaking/ReZudizururuzLobby.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "Engine/Io/System.h"
#include "RERiruVodOrez/Program/ConsoleAccess.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "engine/console/RemoteConsole.h"

namespace vosk::qv {

namespace {

double now() { return zarn::io::System::getExactTime(); }

// The host front end of the server-browser services, when the menu's lobby has one.
matchmaking::HostMatchmaking* hostFrontEnd(QvMenu* menu) {
    ReZudizururuzLobby* lobby = menu != nullptr ? menu->getLobby() : nullptr;
    return lobby != nullptr ? lobby->getHostMatchmaking() : nullptr;
}

// Where the frame's waits are socket waits (a game on a clock that passes by itself), the
// services' query sockets end them instead of being read at every update of the services.
void watchQuerySockets(QvMenu* menu, bool socketWaits) {
    matchmaking::HostMatchmaking* host = hostFrontEnd(menu);
    if (host != nullptr) host->setQueriesWatched(socketWaits);
    if (zarn::io::socketManager != nullptr)
        zarn::io::socketManager->setWatched(host != nullptr && socketWaits ? host->querySockets() : std::vector<int>());
}

// The queries that ended a wait are answered at once: the services that have them read their
// sockets.
void answerQueries(QvMenu* menu) {
    if (zarn::io::socketManager == nullptr) return;
    const std::vector<int> readable = zarn::io::socketManager->takeReadableWatched();
    matchmaking::HostMatchmaking* host = hostFrontEnd(menu);
    if (readable.empty() || host == nullptr) return;
    for (int socket : readable) host->queriesArrived(socket);
    host->update();
}

volatile sig_atomic_t gStopSignal = 0;

void onStopSignal(int number) {
    if (gStopSignal != 0) {  // asked twice: the operator wants it gone now
        ::signal(number, SIG_DFL);
        ::raise(number);
        return;
    }
    gStopSignal = number;
}

}  // namespace

void Setup::installSignalHandlers() {
    ::signal(SIGPIPE, SIG_IGN);
    // A save past the file-size limit fails on its own path (the old file kept) instead of ending the server.
    ::signal(SIGXFSZ, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = &onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a socket wait ends at once
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    // A closed terminal or a service manager's hang-up stops the server as SIGTERM does, with its
    // saves; a server started to ignore it (nohup) goes on ignoring it.
    struct sigaction hangUp {};
    if (::sigaction(SIGHUP, nullptr, &hangUp) != 0 || hangUp.sa_handler != SIG_IGN)
        ::sigaction(SIGHUP, &action, nullptr);
}

// The game server's socket wait is where the loop spends its waiting time. Without a game there
// is no socket to wait on, so the thread sleeps instead of spinning.
// On the production clock the wait is the game's socket wait (or a sleep without a game); a
// manual clock is moved on instead, the game's sockets read once without waiting. The dedicated
// pause answers what the transport answers (pings, accepts, server information) within it, as the
// browser queries that end its waits are; the clients' game data waits for the frame's read.
void Setup::waitForSockets(double seconds, bool gather) {
    if (game) {
        if (mClock->passesByItself()) {
            if (gather)
                game->serverGatheringTick(static_cast<float>(seconds));
            else
                game->serverSingleThreadedTick(static_cast<float>(seconds));
            answerQueries(mMenu.get());
            return;
        }
        game->serverSingleThreadedTick(0.0f);
    }
    if (!(seconds > 1e-8)) return;
    // A clock step never makes one wait longer than a frame budget and the pause's extra 10 ms.
    double limit = (mFrameRateCap > 0 ? 1.0 / mFrameRateCap : 0.1) + 0.010;
    if (seconds > limit) seconds = limit;
    mClock->pass(seconds);
}

bool Setup::mainLoop() {
    handleInGameWinMessages();
    if (gStopSignal != 0 && !mExitRequested) {
        zarn::streamWarning() << "Signal " << int(gStopSignal) << " (" << strsignal(gStopSignal)
                              << ") received: shutting down as quit does";
        mExitRequested = true;
    }
    if (mExitRequested) return false;

    watchQuerySockets(mMenu.get(), game && mClock->passesByItself());
    // Frame pacing.
    double target = mFrameStartTime + 1.0 / mFrameRateCap;
    double t = now();
    while (t < target) {
        waitForSockets(target - t);
        t = now();
    }
    mFrameTime = static_cast<float>(t - mFrameStartTime);

    // The frame's pass over the game's sockets: a game server's update makes it when it takes in
    // what has come.
    const bool gameServer = game && game->queryInterface(IID_IGameServer) != nullptr;
    if (game && !gameServer) game->serverSingleThreadedTick(0.0f);
    // Pumps the server-browser services.
    if (mMenu) mMenu->update();

    if (game) {
        updateInputs();
        // What the frame sends leaves at its end, together.
        vosk::network::SendBatch frameSends;
        if (mSimulationSteps >= 1 || gameServer) game->update(mSimulationSteps, mSimulationStep);
        // The lines of the game's update leave before what it sent: a peer that hears of an event
        // finds it written.
        zarn::flushOutput();
    }
    mFrameStartTime = t;

    // The objects' frame pass, skipped while the game is paused.
    if (zarn::world::objectManager && !(game && game->getGameStatus() == GSPaused))
        zarn::world::objectManager->handleFrameUpdates(mFrameTime);
    if (zarn::io::fileManager) zarn::io::fileManager->update();
    if (zarn::io::fileChangeManager) zarn::io::fileChangeManager->update();
    updateConsole();

    if (!mMainMenuActive) {
        updateStandard();
    } else if (mExitRequested) {
        return false;
    }

    if (mDedicated) {
        mPauseMs = static_cast<int>(900.0f / mFrameRateCap);
        if (mPauseMs > 0) {
            mPauseMs += 10;
            double start = now();
            double end = start + mPauseMs / 1000.0;
            for (double c = start; c < end; c = now()) waitForSockets(end - c, true);
        }
    }

    if (mPauseRequested) toggleGamePause(mPauseValue);
    if (mRemoteConsoleRunning && mRemoteConsoleServer) {
        mRemoteConsoleInRun = true;
        mRemoteConsoleServer->run();
        mRemoteConsoleInRun = false;
    }
    mEndedRemoteConsoleServer.reset();
    // A report waits for the text its caller streams after it; the frame's last one is complete now.
    zarn::Debug::flushPending();
    // Whatever the rest of the frame printed (stdin answers, remote console handlers, the objects'
    // frame pass) leaves now, in one write.
    zarn::flushOutput();
    return !mExitRequested;
}

bool Setup::updateInputs() {
    double elapsed = now() - mStepClock;
    mSimulationSteps = 0;
    int count = 0;
    if (mSimulationStep > 0.0f) {
        while (elapsed - mSimulationStep >= 0.0) {
            elapsed -= mSimulationStep;
            ++count;
            mStepClock += mSimulationStep;
        }
    }
    if (count != 0) mSimulationSteps = count;
    return true;
}

void Setup::updateStandard() {}

void Setup::handleInGameWinMessages() {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(0, &readable);
    struct timeval zero = {0, 0};
    if (select(1, &readable, nullptr, nullptr, &zero) <= 0 || !FD_ISSET(0, &readable)) return;

    ssize_t got = read(0, mStdinBuffer + mStdinFill, static_cast<size_t>(511 - mStdinFill));
    if (got > 0) {
        mStdinFill += static_cast<int>(got);
        mStdinBuffer[mStdinFill] = '\0';
        if (mStdinBuffer[mStdinFill - 1] == '\n' && mStdinFill != 1) {
            if (std::strcmp(mStdinBuffer, "debugabort\n") == 0) {
                std::printf("\n\n\nDEBUG ABORT.\n\n\n");
                zarn::flushOutput();
                std::exit(kExitAborted);
            }
            if (std::strcmp(mStdinBuffer, "debugabortnow\n") == 0) {
                std::printf("\n\n\nDEBUG ABORT NOW.\n\n\n");
                zarn::flushOutput();
                _exit(kExitAborted);
            }
            std::string line(mStdinBuffer, static_cast<size_t>(mStdinFill));
            mStdinFill = 0;
            std::string output;
            executeConsoleLine(line, output);
            // The answer follows the lines the command wrote on the channels, on the same stream
            // (standard output unless a test or the soak program took the channels); the frame's end
            // writes it out.
            zarn::channelStream() << '\n' << output << '\n';
        }
    }
    if (mStdinFill >= 511) {
        zarn::streamWarning() << "stdin has too much data. Tossing it...\n";
        mStdinFill = 0;
    }
}

}  // namespace vosk::qv
