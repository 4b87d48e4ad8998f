#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Math/Random.h"
#include "support/TestPaths.h"

using vosk::zarn::Rand;
using vosk::zarn::Random;

namespace {

struct Reference {
    std::uint32_t seed = 0;
    std::vector<std::pair<std::int32_t, double>> uniforms;  // state after the draw, value
    std::vector<double> normals;
};

// Reads the sequence written by tools/testtools/rand_sequence.py, which computes it from the
// generator's definition with arbitrary-precision integers.
Reference readReference() {
    Reference ref;
    std::ifstream in(korrin_test::sourceDir() + "/tests/Engine/Math/data/rand_sequence.txt");
    EXPECT_TRUE(in.good());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "seed") {
            words >> ref.seed;
        } else if (kind == "u") {
            std::int64_t state;
            double value;
            words >> state >> value;
            ref.uniforms.emplace_back(static_cast<std::int32_t>(state), value);
        } else if (kind == "n") {
            double value;
            words >> value;
            ref.normals.push_back(value);
        }
    }
    return ref;
}

// Leaves no kept normal value behind, whatever earlier code did: a call that draws nothing
// returned a kept value; a call that draws computed a pair whose second value is then taken.
void discardKeptNormal() {
    Random probe(12345);
    const std::int32_t before = probe.getState();
    probe.getNormal();
    if (probe.getState() != before) probe.getNormal();
}

}  // namespace

TEST(Random, SharedGeneratorStartsAtItsSeed) {
    EXPECT_EQ(Rand.getState(), 1973272912);
    EXPECT_EQ(Random().getState(), 1973272912);
}

TEST(Random, UniformSequenceMatchesReference) {
    const Reference ref = readReference();
    ASSERT_EQ(ref.seed, Random::StartSeed);
    ASSERT_EQ(ref.uniforms.size(), 1000u);
    Random r(ref.seed);
    for (std::size_t i = 0; i < ref.uniforms.size(); ++i) {
        const float u = r.getUniform();
        ASSERT_EQ(r.getState(), ref.uniforms[i].first) << "draw " << i;
        ASSERT_EQ(u, static_cast<float>(ref.uniforms[i].second)) << "draw " << i;  // exact: 24-bit value
        ASSERT_GT(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
}

TEST(Random, NormalSequenceMatchesReference) {
    const Reference ref = readReference();
    ASSERT_EQ(ref.normals.size(), 200u);
    discardKeptNormal();
    Random r(ref.seed);
    for (std::size_t i = 0; i < ref.normals.size(); ++i) {
        const double v = r.getNormal();
        ASSERT_NEAR(v, ref.normals[i], 2e-5 * std::max(1.0, std::fabs(ref.normals[i]))) << "draw " << i;
    }
}

TEST(Random, SeedAndSingleSteps) {
    struct Case {
        unsigned seed;
        std::int32_t state;      // after setSeed
        std::int32_t afterDraw;  // after one uniform draw
    };
    const Case cases[] = {
        {1u, 1, 630360016},
        {0x80000001u, 1, 630360016},                        // the top bit is cleared
        {0x7ffffffeu, 0x7ffffffe, 2147483647 - 630360016},  // -1 modulo 2^31 - 1
        {2u, 2, 1260720032},
        // 0 and 2^31 - 1 would fix the state at 0: they give the start seed instead.
        {0u, 1973272912, 860127133},
        {0x7fffffffu, 1973272912, 860127133},
        {0xffffffffu, 1973272912, 860127133},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        Random r;
        r.setSeed(c.seed);
        EXPECT_EQ(r.getState(), c.state);
        r.getUniform();
        EXPECT_EQ(r.getState(), c.afterDraw);
    }
}

TEST(Random, NormalFromDegenerateSeedFinishes) {
    discardKeptNormal();
    Random r(0u);
    const float a = r.getNormal();
    const float b = r.getNormal();
    EXPECT_TRUE(std::isfinite(a));
    EXPECT_TRUE(std::isfinite(b));
}

TEST(Random, KeptNormalIsSharedBetweenGenerators) {
    discardKeptNormal();
    Random a(77u), b(99u);
    a.getNormal();  // computes a pair and keeps its second value
    const std::int32_t bBefore = b.getState();
    const float kept = b.getNormal();
    EXPECT_EQ(b.getState(), bBefore);  // nothing drawn from b

    // The kept value is the second of a's pair: recompute it from a copy of a's start state.
    discardKeptNormal();
    Random again(77u);
    again.getNormal();
    const std::int32_t afterPair = again.getState();
    EXPECT_EQ(again.getNormal(), kept);
    EXPECT_EQ(again.getState(), afterPair);
}
