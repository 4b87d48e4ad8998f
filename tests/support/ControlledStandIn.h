#pragma once
// A stand-in server of tools/testtools run for a test: the script prints "<port> <control port>"
// as its first line, listens on 127.0.0.1 and answers one line on its control connection for each
// control line; it ends when the control connection closes.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "TestPaths.h"

namespace korrin_test {

class ControlledStandIn {
public:
    // `script`: the file name under tools/testtools; `options`: its command-line options.
    ControlledStandIn(const std::string& script, const std::string& options) {
        mPipe =
            ::popen(("/usr/bin/python3 " + sourceDir() + "/tools/testtools/" + script + " " + options).c_str(), "r");
        char line[64] = {};
        if (mPipe == nullptr || std::fgets(line, sizeof line, mPipe) == nullptr) return;
        int control = 0;
        if (std::sscanf(line, "%d %d", &port, &control) != 2) return;
        mControl = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(control));
        if (::connect(mControl, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) port = 0;
    }
    ~ControlledStandIn() {
        if (mControl >= 0) ::close(mControl);  // the stand-in ends with its control connection
        if (mPipe != nullptr) ::pclose(mPipe);
    }
    ControlledStandIn(const ControlledStandIn&) = delete;
    ControlledStandIn& operator=(const ControlledStandIn&) = delete;

    // One control line and its answer.
    std::string ask(const std::string& command) {
        const std::string line = command + "\n";
        if (::write(mControl, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "(failed)";
        std::string answer;
        char c;
        while (::read(mControl, &c, 1) == 1 && c != '\n') answer += c;
        return answer;
    }

    // The port it serves on; 0 when it did not start.
    int port = 0;

private:
    FILE* mPipe = nullptr;
    int mControl = -1;
};

}  // namespace korrin_test
