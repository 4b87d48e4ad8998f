#pragma once
// The MD5 message digest, fed in pieces with Update and closed with Final.

class QorChecksumMD5 {
public:
    QorChecksumMD5();
    virtual ~QorChecksumMD5();

    void Init();
    void Update(const unsigned char* data, unsigned int length);
    // Writes the 16-byte digest; the context is spent until the next Init.
    void Final(unsigned char* digest);

private:
    void Transform(const unsigned char* block);
    static void Encode(unsigned char* out, const unsigned int* in, unsigned int length);
    static void Decode(unsigned int* out, const unsigned char* in, unsigned int length);

    unsigned int mState[4];
    unsigned int mCount[2];  // message length in bits, low word first
    unsigned char mBuffer[64];
};
