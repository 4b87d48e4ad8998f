#pragma once
// The remote console's log service: a queue of log lines that a client fetches.
#include <list>
#include <string>

#include "engine/console/ServerService.h"

namespace vosk::qv {

class LogService : public zarn::io::ServerService {
public:
    explicit LogService(const std::string& name) : ServerService(name) {}

    void addLogEntry(const std::string& line) { mLines.push_back(line); }

    // Hands every queued line over in arrival order and empties the queue.
    bool handleMessage(std::list<std::string>& request, std::list<std::string>& reply) override;
    bool handleMessage(std::list<std::string>&) override { return true; }
    bool getMessageToSend(std::list<std::string>&) override { return true; }
    bool handleUpdate() override { return true; }

private:
    std::list<std::string> mLines;
};

// Made before main runs, registered when the remote console server starts.
extern LogService logService;

}  // namespace vosk::qv
