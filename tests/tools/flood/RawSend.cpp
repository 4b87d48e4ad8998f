#include "RawSend.h"

#include <arpa/inet.h>
#include <netinet/ip.h>
#include <netinet/udp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace korrin_flood {

RawSender::~RawSender() {
    if (mFd >= 0) close(mFd);
}

bool RawSender::open(const char* role, const sockaddr_in& to) {
    mTo = to;
    mFd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_RAW);
    if (mFd >= 0) return true;
    std::fprintf(stderr, "korrin_flood: %s forges source addresses and ports through a raw socket: %s\n", role,
                 std::strerror(errno));
    return false;
}

void RawSender::add(uint32_t from, int fromPort, const unsigned char* payload, size_t size) {
    if (size > kMaxPayload) size = kMaxPayload;
    unsigned char* p = mHeld[mWaiting];
    const size_t total = sizeof(iphdr) + sizeof(udphdr) + size;
    // The headers: the system fills the IP checksum; the UDP checksum 0, none.
    iphdr ip{};
    ip.version = 4;
    ip.ihl = 5;
    ip.ttl = 64;
    ip.protocol = IPPROTO_UDP;
    ip.tot_len = htons(static_cast<uint16_t>(total));
    ip.saddr = htonl(from);
    ip.daddr = mTo.sin_addr.s_addr;
    udphdr udp{};
    udp.source = htons(static_cast<uint16_t>(fromPort));
    udp.dest = mTo.sin_port;
    udp.len = htons(static_cast<uint16_t>(sizeof(udphdr) + size));
    std::memcpy(p, &ip, sizeof ip);
    std::memcpy(p + sizeof ip, &udp, sizeof udp);
    std::memcpy(p + sizeof ip + sizeof udp, payload, size);
    mParts[mWaiting] = {p, total};
    mMessages[mWaiting] = {};
    mMessages[mWaiting].msg_hdr.msg_name = &mTo;
    mMessages[mWaiting].msg_hdr.msg_namelen = sizeof mTo;
    mMessages[mWaiting].msg_hdr.msg_iov = &mParts[mWaiting];
    mMessages[mWaiting].msg_hdr.msg_iovlen = 1;
    ++mAdded;
    if (++mWaiting == kBurst) flush();
}

void RawSender::flush() {
    if (mWaiting == 0 || mFd < 0) return;
    const int done = sendmmsg(mFd, mMessages, static_cast<unsigned>(mWaiting), 0);
    // What the system did not take is dropped, as a full line drops it.
    if (done > 0) mSent += done;
    mWaiting = 0;
}

}  // namespace korrin_flood
