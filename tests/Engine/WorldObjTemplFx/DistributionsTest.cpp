// The effect settings' texts and draws: random distributions read from and written to their script
// text (a table of texts), their draws against the reference sequence of
// tools/testtools/rand_sequence.py --draws, and over-time curves read and written as index/value
// pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/WorldObjTemplFx/ConsoleDistribution.h"
#include "Engine/GeomBase/Distributions.h"
#include "support/TestPaths.h"

using namespace vosk::zarn;

namespace {

RandomDistribution read(const std::string& text) {
    RandomDistribution d;
    ConsoleType<RandomDistribution>::parse(text, d);
    return d;
}

TEST(RandomDistributionText, ReadsAndWritesThePartsItCan) {
    const std::string kind63 = std::string(52, ' ') + "CRD_UNIFORM";  // 63 characters before the "/"
    const struct {
        std::string text;
        ContRandDist kind;
        float a, b;
        bool flag;
        const char* written;
    } cases[] = {
        {"CRD_UNIFORM/0.5/2/0", CRD_UNIFORM, 0.5f, 2, false, "CRD_UNIFORM/0.5/2/0"},
        {"CRD_NONE/3/0/1", CRD_NONE, 3, 0, true, "CRD_NONE/3/0/1"},
        {"CRD_EXPONENTIAL/1000000/-0.25/1", CRD_EXPONENTIAL, 1e6f, -0.25f, true, "CRD_EXPONENTIAL/1e+06/-0.25/1"},
        {"CRD_NORMAL/0.0001/123456/0", CRD_NORMAL, 0.0001f, 123456, false, "CRD_NORMAL/0.0001/123456/0"},
        // No "/": the word is no kind and nothing follows.
        {"2", CRD_NONE, 0, 0, false, "CRD_NONE/0/0/0"},
        {"CRD_NORMAL", CRD_NORMAL, 0, 0, false, "CRD_NORMAL/0/0/0"},
        {"", CRD_NONE, 0, 0, false, "CRD_NONE/0/0/0"},
        // Kind names are whole words, case-sensitive; blanks around them are allowed.
        {"crd_uniform/1/2/0", CRD_NONE, 1, 2, false, "CRD_NONE/1/2/0"},
        {"CRD_UNIFORMX/1/2/0", CRD_NONE, 1, 2, false, "CRD_NONE/1/2/0"},
        {"  CRD_EXPONENTIAL /0.5/0/0", CRD_EXPONENTIAL, 0.5f, 0, false, "CRD_EXPONENTIAL/0.5/0/0"},
        {kind63 + "/1/2/0", CRD_UNIFORM, 1, 2, false, "CRD_UNIFORM/1/2/0"},
        {" " + kind63 + "/1/2/0", CRD_NONE, 0, 0, false, "CRD_NONE/0/0/0"},
        // Any non-blank character separates the numbers.
        {"CRD_UNIFORM/1,2,0", CRD_UNIFORM, 1, 2, false, "CRD_UNIFORM/1/2/0"},
        {"CRD_UNIFORM/1 / 2 / 1", CRD_UNIFORM, 1, 2, true, "CRD_UNIFORM/1/2/1"},
        // Blanks do not: the 2 is taken as the separator after 1.
        {"CRD_UNIFORM/1 2 0", CRD_UNIFORM, 1, 0, false, "CRD_UNIFORM/1/0/0"},
        // Only 1 sets the flag.
        {"CRD_NONE/3/0/2", CRD_NONE, 3, 0, false, "CRD_NONE/3/0/0"},
        {"CRD_NONE/3/0/true", CRD_NONE, 3, 0, false, "CRD_NONE/3/0/0"},
        // What cannot be read stays 0.
        {"CRD_UNIFORM/x/2/1", CRD_UNIFORM, 0, 0, false, "CRD_UNIFORM/0/0/0"},
        {"CRD_UNIFORM/1/", CRD_UNIFORM, 1, 0, false, "CRD_UNIFORM/1/0/0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const RandomDistribution d = read(c.text);
        EXPECT_EQ(d.getKind(), c.kind);
        EXPECT_EQ(d.getFirst(), c.a);
        EXPECT_EQ(d.getSecond(), c.b);
        EXPECT_EQ(d.getFlag(), c.flag);
        EXPECT_EQ(ConsoleType<RandomDistribution>::format(d), c.written);
        EXPECT_EQ(read(c.written), d);
    }
    // The holder is read anew each time: a failed read leaves nothing of the last value.
    RandomDistribution holder;
    ConsoleType<RandomDistribution>::parse("CRD_NORMAL/5/6/1", holder);
    ConsoleType<RandomDistribution>::parse("nonsense", holder);
    EXPECT_EQ(holder, RandomDistribution(CRD_NONE, 0, 0, false));
    // Kinds other than the four are written as none.
    std::ostringstream out;
    out << ContRandDist(7);
    EXPECT_EQ(out.str(), "CRD_NONE");
}

TEST(RandomDistributionText, TheDefaultIsTheConstantOne) {
    const RandomDistribution d;
    EXPECT_EQ(d.toString(), "CRD_NONE/1/0/0");
    EXPECT_EQ(d.generator().getState(), int32_t(Random::StartSeed & Random::Modulus));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.draw(), 1.0f);
}

// Leaves no kept normal value behind, whatever ran before: a call that draws nothing returned a
// kept value; a call that draws computed a pair whose second value is then taken.
void discardKeptNormal() {
    Random probe(12345);
    const int32_t before = probe.getState();
    probe.getNormal();
    if (probe.getState() != before) probe.getNormal();
}

TEST(RandomDistributionDraw, FollowsTheReferenceSequence) {
    std::ifstream in(korrin_test::sourceDir() + "/tests/Engine/WorldObjTemplFx/data/distribution_draws.txt");
    ASSERT_TRUE(in.good());
    discardKeptNormal();
    int draws = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind, text;
        words >> kind;
        if (kind == "seed") {
            unsigned seed = 0;
            words >> seed;
            Rand.setSeed(seed);
            continue;
        }
        if (kind != "d") continue;
        double expected = 0;
        words >> text >> expected;
        // Each line reads its distribution from the text, as a script gives it.
        const float v = read(text).draw();
        EXPECT_NEAR(v, expected, 2e-5 * std::max(1.0, std::fabs(expected))) << line << " (draw " << draws << ")";
        ++draws;
    }
    EXPECT_EQ(draws, 26);
}

TEST(RandomDistributionDraw, KeepsToItsRangeAndMean) {
    Rand.setSeed(Random::StartSeed);
    const RandomDistribution uniform = read("CRD_UNIFORM/0.5/2/0");
    const RandomDistribution signedThree = read("CRD_NONE/3/0/1");
    const RandomDistribution exponential = read("CRD_EXPONENTIAL/0.5/0/0");
    int negative = 0;
    double sum = 0;
    for (int i = 0; i < 4000; ++i) {
        const float u = uniform.draw();
        ASSERT_GT(u, 0.5f);
        ASSERT_LE(u, 2.0f);
        const float s = signedThree.draw();
        ASSERT_EQ(std::fabs(s), 3.0f);
        negative += s < 0;
        const float e = exponential.draw();
        ASSERT_GE(e, 0.0f);
        ASSERT_TRUE(std::isfinite(e));
        sum += e;
    }
    EXPECT_NEAR(negative, 2000, 150);
    EXPECT_NEAR(sum / 4000, 0.5, 0.03);
}

// ---- Over-time curves ---------------------------------------------------------------------------

OverTimeDistribution curve(const std::string& text) {
    OverTimeDistribution c(7.0f);  // whatever the holder held, the text makes the curve anew
    c.setPoint(30, 9.0f);
    ConsoleType<OverTimeDistribution>::parse(text, c);
    return c;
}

std::vector<int> marks(const OverTimeDistribution& c) {
    std::vector<int> used;
    for (int i = 0; i < 128; ++i)
        if (c.isUsed(i)) used.push_back(i);
    return used;
}

TEST(OverTimeText, ReadsPairsUntilACharacterOtherThanABar) {
    const struct {
        const char* text;
        std::vector<int> marked;
        const char* written;
    } cases[] = {
        {"0/1|100/0", {0, 100}, "0/1|100/0"},
        // The character after a value must be the bar itself: a blank ends the text.
        {"0/1 |100/0", {0}, "0/1"},
        {"0/0.5|50/0.25|100/0", {0, 50, 100}, "0/0.5|50/0.25|100/0"},
        {"10;4|20x8", {10, 20}, "10/4|20/8"},
        {"50/2", {50}, "50/2"},
        // Indexes outside the curve's 101 samples are skipped and reading goes on.
        {"200/5|-1/5|127/5|50/2", {50}, "50/2"},
        {"101/5", {}, ""},
        // A pair that cannot be read is index 0, value 0.
        {"", {0}, "0/0"},
        {"x", {0}, "0/0"},
        {"20/1e+06|-0/-2", {0, 20}, "0/-2|20/1e+06"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const OverTimeDistribution read = curve(c.text);
        EXPECT_EQ(marks(read), c.marked);
        EXPECT_EQ(ConsoleType<OverTimeDistribution>::format(read), c.written);
        // A curve without marks has no text; a script gives none.
        if (*c.written != '\0') {
            EXPECT_EQ(curve(c.written), read);
        }
    }
    // Between the marks the samples lie on the line, after the last they hold its value; before the
    // first mark they run from sample 0, which is 1.
    const OverTimeDistribution line = curve("0/1|100/0");
    for (int i = 0; i <= 100; ++i) EXPECT_NEAR(line.getSample(i), 1.0 - i / 100.0, 1e-6) << i;
    const OverTimeDistribution late = curve("50/2");
    EXPECT_FLOAT_EQ(late.getSample(0), 1.0f);
    EXPECT_FLOAT_EQ(late.getSample(25), 1.5f);
    EXPECT_FLOAT_EQ(late.getSample(100), 2.0f);
    EXPECT_EQ(curve("101/5"), OverTimeDistribution());
    EXPECT_EQ(OverTimeDistribution().getDefault(), 1.0f);
}

}  // namespace
