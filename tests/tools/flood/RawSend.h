#pragma once
// Datagrams forged with any loopback source (address and port) through a raw socket, which needs
// CAP_NET_RAW (a network namespace's own root has it), sent 64 to a system call.
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>

namespace korrin_flood {

class RawSender {
public:
    RawSender() = default;
    ~RawSender();
    RawSender(const RawSender&) = delete;
    RawSender& operator=(const RawSender&) = delete;

    // Opens the raw socket towards the address and port; false, with a message naming the role,
    // when the system refuses it.
    bool open(const char* role, const sockaddr_in& to);
    // Queues one datagram with the source and the payload (at most kMaxPayload bytes); a full queue
    // goes out at once.
    void add(uint32_t from, int fromPort, const unsigned char* payload, size_t size);
    // Sends what is queued.
    void flush();
    // Datagrams queued so far (sent, waiting, or refused by the system).
    long queued() const { return mAdded; }
    long sent() const { return mSent; }

    static constexpr int kBurst = 64;
    static constexpr size_t kMaxPayload = 1472;

private:
    int mFd = -1;
    sockaddr_in mTo{};
    int mWaiting = 0;
    long mSent = 0, mAdded = 0;
    unsigned char mHeld[kBurst][kMaxPayload + 28];
    iovec mParts[kBurst];
    mmsghdr mMessages[kBurst];
};

}  // namespace korrin_flood
