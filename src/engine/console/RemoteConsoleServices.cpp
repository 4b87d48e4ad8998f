#include "engine/console/RemoteConsoleServices.h"

#include <vector>

#include "Engine/Io/PathCheck.h"
#include "engine/console/Console.h"

namespace vosk::zarn::io {

bool ConsoleMessageServer::handleMessage(std::list<std::string>& request, std::list<std::string>& reply) {
    RemoteRequestScope remote;
    if (mConsole) mConsole->executeLines(request, reply, false, false, false);
    return true;
}

bool ConsoleMessageServer::handleMessage(std::list<std::string>& request) {
    std::list<std::string> dropped;
    RemoteRequestScope remote;
    if (mConsole) mConsole->executeLines(request, dropped, false, false, false);
    return true;
}

bool ConsoleRunServer::handleMessage(std::list<std::string>& request, std::list<std::string>& reply) {
    // A request without a key string is a request for the key 0: the edit line and new output.
    char key = 0;
    if (!request.empty() && !request.front().empty())
        key = static_cast<char>(static_cast<signed char>(request.front()[0]));
    std::string line;
    std::vector<std::string> lines;
    RemoteRequestScope remote;
    if (mConsole) mConsole->update(key, line, lines);
    reply.push_back(line);
    reply.insert(reply.end(), lines.begin(), lines.end());
    return true;
}

bool ConsoleInfoServer::getMessageToSend(std::list<std::string>& out) {
    out.insert(out.end(), mPending.begin(), mPending.end());
    return true;
}

bool ConsoleInfoServer::handleUpdate() {
    mPending.clear();
    return true;
}

}  // namespace vosk::zarn::io
