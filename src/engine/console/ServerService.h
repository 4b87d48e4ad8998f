#pragma once
// A named service of the remote console server: requests of logged-in clients name the service
// they are for.
#include <list>
#include <string>

namespace vosk::zarn::io {

class ServerService {
public:
    explicit ServerService(const std::string& name) : mName(name) {}
    virtual ~ServerService() = default;
    ServerService(const ServerService&) = delete;
    ServerService& operator=(const ServerService&) = delete;

    const std::string& getName() const { return mName; }

    // The number of connections the owning server holds; the server keeps it current.
    int getConnectionCount() const { return mConnectionCount; }
    void setConnectionCount(int count) { mConnectionCount = count; }

    // A request that expects an answer: the reply is sent to the client.
    virtual bool handleMessage(std::list<std::string>& request, std::list<std::string>& reply) = 0;
    // A one-way request.
    virtual bool handleMessage(std::list<std::string>& request) = 0;
    // Extra reply lines, asked of every service before a request is answered.
    virtual bool getMessageToSend(std::list<std::string>& reply) = 0;
    // Called for every service on each run of the server.
    virtual bool handleUpdate() = 0;

private:
    int mConnectionCount = 0;
    std::string mName;
};

}  // namespace vosk::zarn::io
