#pragma once
// The remote console's own services: command lines, single key strokes and pushed information
// lines, each working on one console.
#include <list>
#include <string>

#include "engine/console/ServerService.h"

namespace vosk::zarn::io {

class Console;

// Runs each payload string as a command line; the reply holds one result string per line.
class ConsoleMessageServer : public ServerService {
public:
    ConsoleMessageServer(Console* console, const std::string& name) : ServerService(name), mConsole(console) {}
    bool handleMessage(std::list<std::string>& request, std::list<std::string>& reply) override;
    bool handleMessage(std::list<std::string>& request) override;
    bool getMessageToSend(std::list<std::string>&) override { return true; }
    bool handleUpdate() override { return true; }

private:
    Console* mConsole;
};

// Feeds the first byte of the first payload string to the console's line editor; the reply is
// the edit line followed by the console's new output lines.
class ConsoleRunServer : public ServerService {
public:
    ConsoleRunServer(Console* console, const std::string& name) : ServerService(name), mConsole(console) {}
    bool handleMessage(std::list<std::string>& request, std::list<std::string>& reply) override;
    bool handleMessage(std::list<std::string>&) override { return false; }
    bool getMessageToSend(std::list<std::string>&) override { return true; }
    bool handleUpdate() override { return true; }

private:
    Console* mConsole;
};

// Lines queued by the game (chat, scores) go to every client that collects during the current
// poll, and are dropped when the poll ends.
class ConsoleInfoServer : public ServerService {
public:
    ConsoleInfoServer(Console* console, const std::string& name) : ServerService(name), mConsole(console) {}
    ~ConsoleInfoServer() override = default;
    bool handleMessage(std::list<std::string>&, std::list<std::string>&) override { return true; }
    bool handleMessage(std::list<std::string>&) override { return true; }
    bool getMessageToSend(std::list<std::string>& out) override;
    bool handleUpdate() override;

    void addMessageToSend(const std::string& text) { mPending.push_back(text); }
    void setActive(bool active) { mActive = active; }
    // Switched on and at least one client connected.
    bool isActive() const { return getConnectionCount() > 0 && mActive; }
    const std::list<std::string>& getPending() const { return mPending; }

private:
    bool mActive = false;
    [[maybe_unused]] Console* mConsole;
    std::list<std::string> mPending;
};

}  // namespace vosk::zarn::io
