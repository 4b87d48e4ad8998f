// RSA: key texts, padding rules, prime search, key generation, the digest-based random source, and
// interoperability with the openssl tool in both directions with PKCS #1 v1.5 padding.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Engine/IoSecureNetworkLayer/Rsa.h"
#include "Engine/IoSecureNetworkLayer/SecureRandom.h"
#include "OpensslTool.h"
#include "RandomBytes.h"

using namespace vosk::network::crypto;
using vosk::network::SecureRandom;
using Bytes = std::vector<unsigned char>;
using korrin_test::randomBytes;
namespace kt = korrin_test;

namespace {

// ASSERT_TRUE returns from this helper only, and needs it to return void. After a failure the
// source stays unseeded, and generating bytes from it is then refused.
void seed(RsaRandom& random) {
    unsigned char bytes[RsaRandom::SeedBytesNeeded];
    ASSERT_TRUE(SecureRandom::fill(bytes, sizeof bytes));
    random.setRandom(bytes, sizeof bytes);
}

// One 512-bit key pair shared by the tests that only need some key (generation costs a moment).
struct GeneratedKey {
    Rsa::PublicKey pub;
    Rsa::PrivateKey priv;
    bool ok = false;
    // Fatal assertions cannot be used in a constructor, so the outcome is kept in ok, and a test
    // has to check it before it uses the keys.
    GeneratedKey() {
        RsaRandom random;
        seed(random);
        Rsa rsa;
        ok = rsa.generateKeys(&pub, &priv, Rsa::PrototypeKey{512, 1}, random);
    }
};

const GeneratedKey& generated() {
    // Built on the first call and reused by later tests in the same process, so the keys must stay
    // unchanged; hence the const reference.
    static GeneratedKey key;
    return key;
}

// Copies big-endian bytes right-aligned into a fixed-width field.
bool place(const Bytes& value, unsigned char* field, size_t width) {
    // A 512-bit modulus arrives as 65 bytes with its leading 00. One byte is skipped and the other
    // 64 go to positions 64 to 127 of a 128-byte field, after 64 zeros. That is why tests below
    // look for the number at modulus + 64.
    size_t skip = 0;
    while (skip < value.size() && value[skip] == 0) ++skip;  // openssl prints a leading 00 for positive numbers
    const size_t n = value.size() - skip;
    if (n > width) return false;
    std::memset(field, 0, width);
    std::memcpy(field + width - n, value.data() + skip, n);
    return true;
}

// Leading zero bytes are dropped but the last byte is kept, so zero prints as "00". Digits come in
// pairs: 65537 gives "010001".
std::string hexOf(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    size_t i = 0;
    while (i + 1 < n && p[i] == 0) ++i;
    for (; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

// An openssl key file of 512 bits read into a private record.
class OpensslKey : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so a machine without the tool
        // reports skipped tests and not failures.
        if (!kt::haveOpenssl()) GTEST_SKIP() << "openssl tool not found";
        ASSERT_FALSE(dir.path().empty());
        keyFile = dir.file("key.pem");
        pubFile = dir.file("pub.pem");
        ASSERT_TRUE(kt::run("openssl genrsa -out '" + keyFile + "' 512 2>/dev/null"));
        ASSERT_TRUE(kt::run("openssl rsa -in '" + keyFile + "' -pubout -out '" + pubFile + "' 2>/dev/null"));
        std::string text;
        ASSERT_TRUE(kt::run("openssl rsa -in '" + keyFile + "' -text -noout 2>/dev/null", &text));
        // The names are those openssl prints in front of each number. The widths are the record's
        // fixed field sizes, so a 512-bit key fills only the lower half of each field.
        const struct {
            const char* name;
            unsigned char* field;
            size_t width;
        } fields[] = {{"modulus", key.modulus, 128},
                      {"publicExponent", key.publicExponent, 128},
                      {"privateExponent", key.exponent, 128},
                      {"prime1", key.prime[0], 64},
                      {"prime2", key.prime[1], 64},
                      {"exponent1", key.primeExponent[0], 64},
                      {"exponent2", key.primeExponent[1], 64},
                      {"coefficient", key.coefficient, 64}};
        for (const auto& f : fields) {
            Bytes value;
            ASSERT_TRUE(kt::parseRsaText(text, f.name, &value)) << f.name;
            ASSERT_TRUE(place(value, f.field, f.width)) << f.name;
        }
        key.bits = 512;
        // Taken only after the fields and the bit count are in place, since the public half is
        // drawn from them.
        pub = key.publicHalf();
        seed(random);
    }

    // The fixture is built anew for each test, so each has its own folder and its own fresh key;
    // the folder is removed when the fixture is destroyed.
    kt::ScratchDir dir;
    std::string keyFile, pubFile;
    Rsa::PrivateKey key;
    Rsa::PublicKey pub;
    Rsa rsa;
    RsaRandom random;
};

}  // namespace

TEST_F(OpensslKey, OpensslDecryptsWhatWeEncrypt) {
    const Bytes plain = randomBytes(52);
    unsigned char block[128];
    unsigned length = 0;
    ASSERT_TRUE(rsa.publicEncrypt(block, &length, plain.data(), 52, &pub, random));
    ASSERT_EQ(length, 64u);
    ASSERT_TRUE(kt::writeFile(dir.file("ct"), Bytes(block, block + length)));
    ASSERT_TRUE(kt::run("openssl pkeyutl -decrypt -inkey '" + keyFile + "' -pkeyopt rsa_padding_mode:pkcs1 -in '" +
                        dir.file("ct") + "' -out '" + dir.file("pt") + "' 2>/dev/null"));
    // openssl strips the padding itself, so the file must hold just the 52 bytes, which shows that
    // the block type, filler and separator were laid out as it expects.
    EXPECT_EQ(kt::readFile(dir.file("pt")), plain);
}

TEST_F(OpensslKey, WeDecryptWhatOpensslEncrypts) {
    // 53 is the largest plain text for a 64-byte modulus, as the padding takes at least 11 bytes;
    // 1 is the case with the longest filler.
    for (size_t size : {52u, 1u, 53u}) {
        const Bytes plain = randomBytes(size);
        ASSERT_TRUE(kt::writeFile(dir.file("pt"), plain));
        ASSERT_TRUE(kt::run("openssl pkeyutl -encrypt -pubin -inkey '" + pubFile +
                            "' -pkeyopt rsa_padding_mode:pkcs1 -in '" + dir.file("pt") + "' -out '" + dir.file("ct") +
                            "' 2>/dev/null"));
        const Bytes cipher = kt::readFile(dir.file("ct"));
        ASSERT_EQ(cipher.size(), 64u);
        unsigned char out[128];
        unsigned length = 0;
        ASSERT_TRUE(rsa.privateDecrypt(out, &length, cipher.data(), 64, &key)) << size;
        EXPECT_EQ(Bytes(out, out + length), plain);
    }
}

TEST_F(OpensslKey, BlockTypeOneInteroperates) {
    // Our private-key encryption is recovered by openssl, and openssl's signature of raw data by us.
    const Bytes plain = randomBytes(40);
    unsigned char block[128];
    unsigned length = 0;
    ASSERT_TRUE(rsa.privateEncrypt(block, &length, plain.data(), 40, &key));
    ASSERT_TRUE(kt::writeFile(dir.file("sig"), Bytes(block, block + length)));
    ASSERT_TRUE(kt::run("openssl pkeyutl -verifyrecover -pubin -inkey '" + pubFile + "' -in '" + dir.file("sig") +
                        "' -out '" + dir.file("rec") + "' 2>/dev/null"));
    EXPECT_EQ(kt::readFile(dir.file("rec")), plain);

    ASSERT_TRUE(kt::writeFile(dir.file("data"), plain));
    ASSERT_TRUE(kt::run("openssl pkeyutl -sign -inkey '" + keyFile + "' -in '" + dir.file("data") + "' -out '" +
                        dir.file("sig2") + "' 2>/dev/null"));
    // No digest was named, so openssl padded the 40 raw bytes as they were. publicDecrypt must
    // therefore return those bytes with no digest header in front.
    const Bytes sig = kt::readFile(dir.file("sig2"));
    unsigned char out[128];
    ASSERT_TRUE(rsa.publicDecrypt(out, &length, sig.data(), static_cast<unsigned>(sig.size()), &pub));
    EXPECT_EQ(Bytes(out, out + length), plain);
}

TEST_F(OpensslKey, KeyTextRoundTripKeepsTheKeyWorking) {
    const std::string text = key.toString();
    // Nine Base64 fields with eight "@" between them: 8 characters for the bit count, 3 x 172 for
    // the 128-byte fields and 5 x 88 for the 64-byte ones, so 8 + 516 + 440 + 8 = 972.
    EXPECT_EQ(text.size(), 972u);
    EXPECT_EQ(text.substr(0, 9), "AAACAA==@");  // 512 as a 4-byte big-endian number
    Rsa::PrivateKey back;
    ASSERT_TRUE(back.fromString(text));
    EXPECT_TRUE(back == key);

    Rsa::PublicKey pubBack;
    const std::string pubText = pub.toString();
    // Three fields and two separators: 8 + 2 x 172 + 2 = 354.
    EXPECT_EQ(pubText.size(), 354u);
    ASSERT_TRUE(pubBack.fromString(pubText));
    EXPECT_TRUE(pubBack == pub);
    // A private text read as a public one gives its public half.
    ASSERT_TRUE(pubBack.fromString(text));
    EXPECT_TRUE(pubBack == pub);
}

TEST(RsaKeyText, ShortOrDamagedTextLeavesZeros) {
    Rsa::PrivateKey key;
    // Filled beforehand so that the zero expected below proves that fromString clears fields the
    // text does not reach.
    std::memset(key.coefficient, 0x77, sizeof key.coefficient);
    // Fewer fields than the record: what is there is read, the rest is zero, and the text is refused.
    EXPECT_FALSE(key.fromString("AAACAA==@QQ=="));
    EXPECT_EQ(key.bits, 512u);
    // "QQ==" is the single byte 0x41. A short field is stored from the front of the array, not
    // aligned to its end as a number would be.
    EXPECT_EQ(key.modulus[0], 0x41);
    EXPECT_EQ(key.modulus[1], 0);
    EXPECT_EQ(key.coefficient[0], 0);
    Rsa::PublicKey pub;
    EXPECT_FALSE(pub.fromString(""));
    EXPECT_EQ(pub.bits, 0u);
}

TEST(RsaPadding, LengthAndBlockChecks) {
    const GeneratedKey& g = generated();
    ASSERT_TRUE(g.ok);
    Rsa rsa;
    RsaRandom random;
    seed(random);
    const Bytes plain = randomBytes(54);
    unsigned char block[128], out[128];
    unsigned length = 0, outLength = 0;

    EXPECT_FALSE(rsa.publicEncrypt(block, &length, plain.data(), 54, &g.pub, random)) << "54 + 11 > 64";
    ASSERT_TRUE(rsa.publicEncrypt(block, &length, plain.data(), 52, &g.pub, random));
    ASSERT_EQ(length, 64u);
    ASSERT_TRUE(rsa.privateDecrypt(out, &outLength, block, 64, &g.priv));
    EXPECT_EQ(Bytes(out, out + outLength), Bytes(plain.begin(), plain.begin() + 52));

    // The added leading zero leaves the number's value unchanged, so the refusal can only come
    // from the length.
    unsigned char longer[65] = {0};
    std::memcpy(longer + 1, block, 64);
    EXPECT_FALSE(rsa.privateDecrypt(out, &outLength, longer, 65, &g.priv)) << "input longer than the modulus";

    // A block of type 1 where type 2 is expected, and the reverse.
    ASSERT_TRUE(rsa.privateEncrypt(block, &length, plain.data(), 20, &g.priv));
    EXPECT_FALSE(rsa.privateDecrypt(out, &outLength, block, 64, &g.priv));
    ASSERT_TRUE(rsa.publicDecrypt(out, &outLength, block, 64, &g.pub));
    EXPECT_EQ(outLength, 20u);

    // Raw blocks: the input must be smaller than the modulus.
    unsigned char raw[64];
    // The lower 64 bytes hold the whole 512-bit modulus, so this input equals the modulus, the
    // smallest value that has to be refused.
    std::memcpy(raw, g.pub.modulus + 64, 64);
    EXPECT_FALSE(rsa.publicBlock(block, &length, raw, 64, &g.pub));
    EXPECT_FALSE(rsa.privateBlock(block, &length, raw, 64, &g.priv));
    // The modulus is a product of odd primes, so its last byte is at least 1 and no borrow is
    // needed. The result, the modulus less one, is the largest value accepted.
    raw[63] -= 1;
    EXPECT_TRUE(rsa.publicBlock(block, &length, raw, 64, &g.pub));

    // Raw blocks whose padding is malformed: no separator, too little padding, wrong leading byte
    // (a leading 1 stays below the modulus, whose top bit is set).
    const struct {
        const char* what;
        int second;     // block type byte
        // Filler starts at index 2, so a separator at index 9 leaves seven bytes of it. The
        // required eight put the earliest valid separator at index 10.
        int separator;  // index of the 0x00 separator, -1 for none
        unsigned char first;
    } bad[] = {{"no separator", 2, -1, 0},
               {"padding of 7 bytes", 2, 9, 0},
               {"leading byte", 2, 20, 1},
               {"type 1 in a type 2 slot", 1, 20, 0}};
    for (const auto& b : bad) {
        unsigned char padded[64];
        // The filler must not be zero, or it would itself act as a separator and the "no
        // separator" case would test something else.
        for (int i = 0; i < 64; ++i) padded[i] = 0x33;
        padded[0] = b.first;
        padded[1] = static_cast<unsigned char>(b.second);
        if (b.separator >= 0) padded[b.separator] = 0;
        unsigned char cipher[64];
        // publicBlock adds no padding of its own, so privateDecrypt gets back exactly the bytes
        // laid out here and has to judge them.
        ASSERT_TRUE(rsa.publicBlock(cipher, &length, padded, 64, &g.pub)) << b.what;
        EXPECT_FALSE(rsa.privateDecrypt(out, &outLength, cipher, 64, &g.priv)) << b.what;
    }
}

TEST(RsaKeys, GenerationChecksAndResult) {
    Rsa rsa;
    RsaRandom random;
    seed(random);
    Rsa::PublicKey pub;
    Rsa::PrivateKey priv;
    // One size on either side of the accepted range; 512 and 601 are accepted below.
    EXPECT_FALSE(rsa.generateKeys(&pub, &priv, Rsa::PrototypeKey{507, 1}, random));
    EXPECT_FALSE(rsa.generateKeys(&pub, &priv, Rsa::PrototypeKey{1025, 1}, random));

    const GeneratedKey& g = generated();
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.pub.bits, 512u);
    // The second value of PrototypeKey picks the public exponent: 1 gives 65537, as here, and 0
    // gives 3, as further down.
    EXPECT_EQ(hexOf(g.pub.exponent, 128), "010001");
    // Both primes are big-endian and of equal width, so comparing the bytes compares the numbers.
    EXPECT_GT(std::memcmp(g.priv.prime[0], g.priv.prime[1], 64), 0) << "p > q";
    EXPECT_GE(g.pub.modulus[64], 0x80) << "the modulus has all 512 bits";
    EXPECT_TRUE(g.priv.publicHalf() == g.pub);

    // Exponent 3 and an odd size.
    ASSERT_TRUE(rsa.generateKeys(&pub, &priv, Rsa::PrototypeKey{601, 0}, random));
    EXPECT_EQ(hexOf(pub.exponent, 128), "03");
    const Bytes plain = randomBytes(60);
    unsigned char block[128], out[128];
    unsigned length = 0, outLength = 0;
    ASSERT_TRUE(rsa.publicEncrypt(block, &length, plain.data(), 60, &pub, random));
    // 75 bytes hold only 600 bits, so a 601-bit modulus needs a 76th. The 60 bytes of plain text
    // fit, as 60 + 11 is 71.
    EXPECT_EQ(length, 76u);
    ASSERT_TRUE(rsa.privateDecrypt(out, &outLength, block, length, &priv));
    EXPECT_EQ(Bytes(out, out + outLength), plain);
}

TEST(RsaKeys, OpensslAcceptsAGeneratedKey) {
    if (!kt::haveOpenssl()) GTEST_SKIP() << "openssl tool not found";
    const GeneratedKey& g = generated();
    ASSERT_TRUE(g.ok);
    kt::ScratchDir dir;
    // The private record as an ASN.1 key built by openssl itself, then checked by it.
    std::string conf = "asn1=SEQUENCE:key\n[key]\nversion=INTEGER:0\n";
    // openssl writes the sequence in the order of these lines, which has to be the order of a PKCS
    // #1 private key after its version number. The names are only labels in the configuration.
    const struct {
        const char* name;
        const unsigned char* field;
        size_t width;
    } fields[] = {{"n", g.priv.modulus, 128},          {"e", g.priv.publicExponent, 128},
                  {"d", g.priv.exponent, 128},         {"p", g.priv.prime[0], 64},
                  {"q", g.priv.prime[1], 64},          {"dp", g.priv.primeExponent[0], 64},
                  {"dq", g.priv.primeExponent[1], 64}, {"qinv", g.priv.coefficient, 64}};
    for (const auto& f : fields) conf += std::string(f.name) + "=INTEGER:0x" + hexOf(f.field, f.width) + "\n";
    ASSERT_TRUE(kt::writeFile(dir.file("key.conf"), conf));
    ASSERT_TRUE(kt::run("openssl asn1parse -genconf '" + dir.file("key.conf") + "' -out '" + dir.file("key.der") +
                        "' -noout 2>/dev/null"));
    std::string out;
    // Error output is merged in so that the verdict is found on whichever stream it is printed,
    // and so that a failure message shows openssl's own explanation.
    ASSERT_TRUE(kt::run("openssl rsa -inform DER -in '" + dir.file("key.der") + "' -check -noout 2>&1", &out));
    EXPECT_NE(out.find("RSA key ok"), std::string::npos) << out;

    // And it decrypts what we encrypt with the generated public key.
    Rsa rsa;
    RsaRandom random;
    seed(random);
    const Bytes plain = randomBytes(52);
    unsigned char block[128];
    unsigned length = 0;
    ASSERT_TRUE(rsa.publicEncrypt(block, &length, plain.data(), 52, &g.pub, random));
    ASSERT_TRUE(kt::writeFile(dir.file("ct"), Bytes(block, block + length)));
    ASSERT_TRUE(kt::run("openssl pkeyutl -decrypt -keyform DER -inkey '" + dir.file("key.der") +
                        "' -pkeyopt rsa_padding_mode:pkcs1 -in '" + dir.file("ct") + "' -out '" + dir.file("pt") +
                        "' 2>/dev/null"));
    EXPECT_EQ(kt::readFile(dir.file("pt")), plain);
}

TEST(RsaPrimes, SearchAndTests) {
    using D = RsaNumber::Digit;
    RsaPrime prime;
    RsaRandom random;
    seed(random);
    // Digits run from the least significant up, so {11, 0} is 11. With equal bounds there is a
    // single candidate, and finding it shows that both ends of the range count.
    D low[2] = {11, 0}, high[2] = {11, 0}, step[2] = {2, 0}, a[2] = {};
    ASSERT_TRUE(prime.generatePrime(a, low, high, step, 2, random));
    EXPECT_EQ(a[0], 11u);
    // No prime between 24 and 28 with step 2 (25, 27).
    D low2[1] = {24}, high2[1] = {28}, step2[1] = {2};
    EXPECT_FALSE(prime.generatePrime(a, low2, high2, step2, 1, random));

    // The two tests complement each other. 31 x 37 = 1147 passes the small-factor check although
    // it is composite, so probablePrime has to reject it by other means. A small prime such as 3
    // or 11 must not be reported as having itself for a factor.
    const struct {
        D value;
        bool smallFactor;
        bool probablePrime;
    } cases[] = {{3, false, true},
                 {9, true, false},
                 {11, false, true},
                 {13, false, true},
                 {121, true, false},
                 // 341 = 11 x 31 is a Fermat pseudoprime to base 2 but has the small factor 11.
                 {341, true, false},
                 {65537, false, true},
                 {31 * 37, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(prime.smallFactor(&c.value, 1), c.smallFactor) << c.value;
        EXPECT_EQ(prime.probablePrime(&c.value, 1), c.probablePrime) << c.value;
    }
    // isRelativelyPrime takes the number as given, and 12 shares the factor 3 with e. passesFilter
    // below gets the same 12 as a candidate p and looks at p - 1 = 11, so the answer turns round.
    D e = 3, pMinus1[1] = {12};
    EXPECT_FALSE(Rsa::isRelativelyPrime(pMinus1, 1, &e, 1));
    D p[1] = {12};
    EXPECT_TRUE(Rsa::passesFilter(p, 1, &e, 1)) << "gcd(11, 3) = 1";
}

TEST(RsaRandom, NeedsSeedAndIsDeterministic) {
    RsaRandom a, b;
    unsigned char out[40], out2[40];
    EXPECT_FALSE(a.generateBytes(out, 1)) << "unseeded";
    EXPECT_EQ(a.getRandomBytesNeeded(), 256u);
    unsigned char seedBytes[256];
    for (int i = 0; i < 256; ++i) seedBytes[i] = static_cast<unsigned char>(i * 7);
    // Seed bytes add up over calls: 256 - 100 leaves 156, and output stays refused until the last
    // of them is in.
    a.setRandom(seedBytes, 100);
    EXPECT_EQ(a.getRandomBytesNeeded(), 156u);
    EXPECT_FALSE(a.generateBytes(out, 1));
    a.setRandom(seedBytes + 100, 156);
    ASSERT_TRUE(a.generateBytes(out, 40));

    // Seeded with the same 100 and 156 split as a, because the split is part of what determines
    // the state.
    b.setRandom(seedBytes, 100);
    b.setRandom(seedBytes + 100, 156);
    // The same stream whatever the request sizes.
    ASSERT_TRUE(b.generateBytes(out2, 3));
    // The requests of 3, 16 and 21 bytes make up the same 40, so output left over from one request
    // has to be carried into the next.
    ASSERT_TRUE(b.generateBytes(out2 + 3, 16));
    ASSERT_TRUE(b.generateBytes(out2 + 19, 21));
    EXPECT_EQ(0, std::memcmp(out, out2, 40));

    RsaRandom c;
    c.setRandom(seedBytes, 256);
    ASSERT_TRUE(c.generateBytes(out2, 40));
    EXPECT_NE(0, std::memcmp(out, out2, 40)) << "a different seed split gives a different state";
}

namespace {

using Digit = RsaNumber::Digit;

// c = q d + r with r < d; c and q have cDigits digits, d and r `width` (cDigits <= width <= 16).
void expectDivision(const Digit* c, unsigned cDigits, const Digit* d, unsigned width, const Digit* q, const Digit* r) {
    // Mult takes both factors at the same width, so the quotient is copied into a zeroed array
    // first; its own array may hold marker values above cDigits. Products need twice the width,
    // hence 32 digits for a width of up to 16.
    Digit qWide[16] = {}, product[32] = {}, rest[32] = {}, whole[32] = {};
    RsaNumber::Assign(qWide, q, cDigits);
    // Without this bound a quotient that is one too small, with a remainder too large by d, would
    // still satisfy the equation below.
    EXPECT_LT(RsaNumber::Cmp(r, d, width), 0);
    RsaNumber::Mult(product, qWide, d, width);
    RsaNumber::Assign(rest, r, width);
    RsaNumber::Add(product, product, rest, 2 * width);
    RsaNumber::Assign(whole, c, cDigits);
    EXPECT_EQ(RsaNumber::Cmp(product, whole, 2 * width), 0);
}

}  // namespace

// The dividend's width is not the digits it uses: quotient and remainder are the same whatever
// zero digits lie above its top one, and a remainder written over the dividend is still right.
TEST(RsaNumbers, DivisionOfDividendsWithUnusedTopDigits) {
    constexpr unsigned kWidth = 16;
    const struct {
        unsigned used;     // digits of the dividend in use
        unsigned divisor;  // digits of the divisor in use
        // 0x80000000 already has its top bit set and needs no shift, 0x12345 has 17 bits and needs
        // 15 places, and 1 needs 31.
        Digit top;         // the divisor's top digit: its bit length sets the normalising shift
    } cases[] = {{0, 1, 7},           {1, 1, 1},  {1, 2, 0xFFFFFFFFu},  {3, 5, 0x80000000u},   {8, 8, 0x12345u},
                 {9, 8, 0xFFFFFFFFu}, {16, 8, 1}, {12, 3, 0x7FFFFFFFu}, {16, 16, 0x80000001u}, {5, 1, 0xFFFFFFFFu}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "used " << k.used << ", divisor " << k.divisor << ", top " << k.top);
        const Bytes cBytes = randomBytes(4 * kWidth), dBytes = randomBytes(4 * kWidth);
        Digit c[kWidth], d[kWidth];
        RsaNumber::Decode(c, kWidth, cBytes.data(), 4 * kWidth);
        RsaNumber::Decode(d, kWidth, dBytes.data(), 4 * kWidth);
        for (unsigned i = k.used; i < kWidth; ++i) c[i] = 0;
        // A random top digit could be zero, and then the dividend would use fewer digits than the
        // case says.
        if (k.used > 0 && c[k.used - 1] == 0) c[k.used - 1] = 1;
        for (unsigned i = k.divisor; i < kWidth; ++i) d[i] = 0;
        d[k.divisor - 1] = k.top;

        // Each dividend is divided once at the width it uses and once at all 16 digits, where the
        // upper ones are zero. A zero dividend still needs one digit.
        for (unsigned cDigits : {k.used == 0 ? 1u : k.used, kWidth}) {
            if (cDigits < k.used) continue;
            Digit q[kWidth], r[kWidth];
            // The marker shows which digits Div writes. With cDigits = 3 the quotient digits 3 to
            // 15 must still hold it afterwards.
            std::memset(q, 0xAB, sizeof q);
            std::memset(r, 0xAB, sizeof r);
            RsaNumber::Div(q, r, c, cDigits, d, kWidth);
            expectDivision(c, cDigits, d, kWidth, q, r);
            for (unsigned i = cDigits; i < kWidth; ++i) EXPECT_EQ(q[i], 0xABABABABu) << "quotient digit " << i;

            Digit inPlace[kWidth];
            // A copy is used because Mod overwrites its input here, while c is needed again for
            // the next width. It has all 16 digits since the remainder is as wide as the divisor,
            // even if cDigits is smaller.
            RsaNumber::Assign(inPlace, c, kWidth);
            RsaNumber::Mod(inPlace, inPlace, cDigits, d, kWidth);
            EXPECT_EQ(RsaNumber::Cmp(inPlace, r, kWidth), 0);
        }
    }
    // Known values: 2^64 + 5 over 3 on four digits of dividend.
    const Digit c[4] = {5, 0, 1, 0}, d[1] = {3};
    Digit q[4], r[1];
    RsaNumber::Div(q, r, c, 4, d, 1);
    EXPECT_EQ(q[0], 0x55555557u);
    EXPECT_EQ(q[1], 0x55555555u);
    EXPECT_EQ(q[2], 0u);
    EXPECT_EQ(q[3], 0u);
    // 2^64 leaves 1 when divided by 3, and 1 + 5 = 6 divides evenly.
    EXPECT_EQ(r[0], 0u);
}

TEST(RsaNumbers, BitLengths) {
    const struct {
        Digit low, high;
        unsigned bits;
    } cases[] = {{0, 0, 0},  {1, 0, 1},    {2, 0, 2},           {0x80000000u, 0, 32}, {0xFFFFFFFFu, 0, 32},
                 {0, 1, 33}, {5, 0x7, 35}, {0, 0xFFFFFFFFu, 64}};
    for (const auto& c : cases) {
        const Digit number[2] = {c.low, c.high};
        // For {5, 7} the upper digit 7 has 3 bits above a full lower digit, so 32 + 3 = 35; the
        // lower digit's value does not matter.
        EXPECT_EQ(RsaNumber::Bits(number, 2), c.bits) << c.low << " " << c.high;
        // DigitBits looks at a single digit, so it is given the highest one in use, and the 32
        // bits of the digit below are taken off the expected count.
        EXPECT_EQ(RsaNumber::DigitBits(c.high == 0 ? c.low : c.high), c.high == 0 ? c.bits : c.bits - 32);
    }
}
