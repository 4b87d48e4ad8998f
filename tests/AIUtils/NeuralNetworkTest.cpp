// The neural-network library: dendrites, the basic neuron's response, dendrite trees, the three
// layer kinds with their drawn weights and matrix operations, and the network's layer checks and
// one training step against an independent computation (tools/testtools/ebp_reference.py).
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../support/CommandOutput.h"
#include "../support/TestPaths.h"
#include "AIUtils/NeuralNetwork.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Math/Random.h"

using namespace vosk::qv::ai;

namespace {

// The concrete neuron of the tests: the argument-free computation answers the level.
class LevelNeuron final : public NeuronBasic {
public:
    explicit LevelNeuron(float level) : NeuronBasic(level) {}
    using NeuronBasic::computeExcitation;
    float computeExcitation() override { return mExcitationLevel; }
};

// A unit that answers a scripted sequence from computeExcitation and its last answer as level.
class SequenceUnit final : public BasicNeuralUnit {
public:
    float computeExcitation() override { return mLevel = ++mCalls; }
    float getExcitationLevel() override { return mLevel; }

private:
    float mCalls = 0, mLevel = 0;
};

float** rows(int n, int m, const std::vector<float>& values) {
    auto** r = new float*[static_cast<size_t>(n)];
    for (int i = 0; i < n; ++i) {
        r[i] = new float[static_cast<size_t>(m)];
        for (int j = 0; j < m; ++j) r[i][j] = values[static_cast<size_t>(i * m + j)];
    }
    return r;
}

NLayerIndividual* individual(int n, int m, const std::vector<float>& weights) {
    std::vector<Neuron*> neurons;
    for (int i = 0; i < n; ++i) neurons.push_back(new LevelNeuron(0.0f));
    return new NLayerIndividual(n, m, rows(n, m, weights), neurons.data());
}

TEST(NeuralNetwork, DendritesPassLevelsOn) {
    LevelNeuron a(0.25f), b(0.5f);
    DendriteSimple da(&a), db(&b), none(nullptr);
    DendriteMerging merged(&da, &db);
    EXPECT_FLOAT_EQ(merged.getExcitationLevel(), 0.75f);
    EXPECT_FLOAT_EQ(merged.computeExcitation(), 0.75f);
    EXPECT_EQ(none.computeExcitation(), 0.0f);
    EXPECT_EQ(none.getExcitationLevel(), 0.0f);

    // A ring of 3 answers each value 2 calls later; before that the zeros it started with.
    SequenceUnit source;
    DendriteDelayed delayed(&source, 3);
    std::vector<float> answers;
    for (int i = 0; i < 5; ++i) answers.push_back(delayed.computeExcitation());
    EXPECT_EQ(answers, (std::vector<float>{0, 0, 1, 2, 3}));
    EXPECT_EQ(delayed.getExcitationLevel(), 3.0f);
    EXPECT_EQ(delayed.getEcitationLevel(), 3.0f);
    // A ring of one passes the value straight on; a delay below one is a ring of one.
    SequenceUnit other;
    DendriteDelayed direct(&other, 0);
    EXPECT_EQ(direct.computeExcitation(), 1.0f);
    EXPECT_EQ(DendriteDelayed(nullptr, 2).computeExcitation(), 0.0f);
}

TEST(NeuralNetwork, BasicNeuronSpansTheCurveFromMinusOneToOne) {
    const struct {
        float input, level;
    } cases[] = {{0.0f, 0.5f}, {1.0f, 1.0f}, {7.0f, 1.0f}, {-1.0f, 0.0f}, {-3.0f, 0.0f}};
    for (const auto& c : cases) {
        LevelNeuron neuron(0.3f);
        EXPECT_NEAR(neuron.computeExcitation(c.input), c.level, 1e-6) << c.input;
        EXPECT_NEAR(neuron.getExcitationLevel(), c.level, 1e-6) << c.input;
        EXPECT_EQ(neuron.getType(), 0);
    }
}

TEST(NeuralNetwork, TreesAndLayersCompute) {
    LevelNeuron a(0.5f), b(-2.0f);
    BasicNeuralUnit* inputs[] = {&a, &b};
    DTreeMatrix tree(2, inputs, new float[2]{2.0f, 0.25f}, 9.0f);
    EXPECT_EQ(tree.getState(), 9.0f);
    EXPECT_FLOAT_EQ(tree.updateInput(), 0.5f);
    EXPECT_FLOAT_EQ(tree.getState(), 0.5f);

    // The aggregate layer: a curve of each row's sum, then the bias that nothing changes.
    NLayerAggregate aggregate(3, 2, rows(3, 2, {0.5f, 0.25f, -1.0f, 1.0f, 5.0f, 5.0f}));
    EXPECT_EQ(aggregate.getType(), 0);
    EXPECT_EQ(aggregate.getExcitationLevel()[2], 1.0f);
    const float input[] = {0.4f, 0.4f};
    const float* e = aggregate.computeExcitation(input);
    EXPECT_FLOAT_EQ(e[0], SCurve::calculate(0.3f));
    EXPECT_EQ(e[1], 0.0f);
    EXPECT_EQ(e[2], 1.0f);
    float levels[] = {0.1f, 0.2f, 0.3f};
    aggregate.setExcitationLevel(levels);
    EXPECT_EQ(aggregate.getExcitationLevel()[1], 0.2f);
    EXPECT_EQ(aggregate.getExcitationLevel()[2], 1.0f);

    // The individual layer keeps each neuron's last answer, to the last input's product.
    std::unique_ptr<NLayerIndividual> layer(individual(2, 2, {3.0f, 0.0f, 0.0f, 0.4f}));
    EXPECT_EQ(layer->getType(), 1);
    const float* f = layer->computeExcitation(input);
    EXPECT_FLOAT_EQ(f[0], 0.5f);
    EXPECT_FLOAT_EQ(f[1], SCurve::calculate(0.16f / 2 + 0.5f));

    // The dendrite layer feeds each neuron its tree's state; it has no weights.
    Neuron* neurons[] = {new LevelNeuron(0.25f)};
    DendriteTree* trees[] = {new DTreeMatrix(2, inputs, new float[2]{2.0f, 0.0f}, 0.0f)};
    NLayerDendrites dendrites(1, trees, neurons);
    EXPECT_EQ(dendrites.getType(), 2);
    EXPECT_EQ(dendrites.getExcitationLevel()[0], 0.25f);
    EXPECT_EQ(dendrites.getWeights(), nullptr);
    trees[0]->updateInput();
    EXPECT_FLOAT_EQ(dendrites.computeExcitation(nullptr)[0], 1.0f);
}

TEST(NeuralNetwork, DrawnWeightsAndMatrixOperations) {
    vosk::zarn::Random reference = vosk::zarn::Rand;
    NLayerAggregate aggregate(2, 2);
    NLayerIndividual drawn(1, 2, std::vector<Neuron*>{new LevelNeuron(0)}.data());
    float expected[6];
    for (float& v : expected) v = reference.getUniform();
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(aggregate.getWeights()[k / 2][k % 2], 0.2f * expected[k] - 0.1f) << k;
    }
    EXPECT_FLOAT_EQ(drawn.getWeights()[0][0], expected[4] - 0.5f);
    EXPECT_FLOAT_EQ(drawn.getWeights()[0][1], expected[5] - 0.5f);

    aggregate.setWeights(rows(2, 2, {1, 2, 3, 4}));
    NLayerAggregate other(2, 2, rows(2, 2, {10, 20, 30, 40}));
    aggregate.add(other);
    EXPECT_EQ(aggregate.getWeights()[1][1], 44.0f);
    aggregate.multiply(other);
    EXPECT_EQ(aggregate.getWeights()[0][1], 440.0f);
    float** twos = rows(2, 2, {2, 2, 2, 2});
    aggregate.multiply(9, 9, twos);
    EXPECT_EQ(aggregate.getWeights()[1][0], 2 * 33.0f * 30.0f);
    for (int i = 0; i < 2; ++i) delete[] twos[i];
    delete[] twos;
}

TEST(NeuralNetwork, NetworkChecksItsLayers) {
    EBPTNet net;
    EXPECT_EQ(net.computeExcitation(nullptr), nullptr);
    EXPECT_TRUE(net.addLayerLast(individual(3, 2, std::vector<float>(6, 0.1f))));
    NeuronLayer* wrong = individual(4, 4, std::vector<float>(16, 0.1f));
    EXPECT_FALSE(net.addLayerLast(wrong));
    EXPECT_FALSE(net.addLayerFirst(wrong));
    delete wrong;
    EXPECT_EQ(net.getLayerCount(), 1);
    EXPECT_EQ(net.getMaxOutputs(), 3);
    EXPECT_TRUE(net.addLayerFirst(new NLayerAggregate(2, 5)));
    EXPECT_TRUE(net.addLayerLast(individual(4, 3, std::vector<float>(12, 0.1f))));
    EXPECT_EQ(net.getLayerCount(), 3);
    EXPECT_EQ(net.getLayer(0)->getInputCount(), 5);
    EXPECT_EQ(net.getMaxOutputs(), 4);
    EXPECT_FALSE(net.addLayerLast(nullptr));
}

// One training step of a two-layer net against the independent computation of the formulas.
TEST(NeuralNetwork, TrainingStepMatchesTheReference) {
    const std::vector<float> w1 = {0.2f, 0.8f, -0.4f, 0.6f, 0.1f, -0.9f};
    const std::vector<float> w2 = {0.5f, -0.3f, 0.7f, -0.6f, 0.4f, 0.2f};
    EBPTNet net;
    ASSERT_TRUE(net.addLayerLast(individual(3, 2, w1)));
    ASSERT_TRUE(net.addLayerLast(individual(2, 3, w2)));
    float input[] = {0.3f, -0.7f};
    float target[] = {0.9f, 0.1f};
    float errors[2] = {-1, -1};
    const float total = net.errorBackPropagate(input, target, 0.5f, errors);

    int status = 0;
    std::istringstream reference(korrin_test::commandOutput(
        "/usr/bin/python3 " + korrin_test::sourceDir() +
            "/tools/testtools/ebp_reference.py 0.5 0.3,-0.7 0.9,0.1 3x2:0.2,0.8,-0.4,0.6,0.1,-0.9 "
            "2x3:0.5,-0.3,0.7,-0.6,0.4,0.2",
        &status));
    ASSERT_EQ(status, 0);
    std::string word;
    double expectedTotal = 0;
    reference >> word >> expectedTotal;
    EXPECT_NEAR(total, expectedTotal, 1e-5);
    EXPECT_NEAR(errors[0] + errors[1], expectedTotal, 1e-5);
    const std::vector<float>* before[] = {&w1, &w2};
    for (int k = 0; k < 2; ++k) {
        int layerIndex = -1;
        reference >> word >> layerIndex;
        ASSERT_EQ(layerIndex, k);
        NeuronLayer* layer = net.getLayer(k);
        for (int i = 0; i < layer->getOutputCount(); ++i) {
            for (int j = 0; j < layer->getInputCount(); ++j) {
                double expected = 0;
                reference >> expected;
                const float now = layer->getWeights()[i][j];
                EXPECT_NEAR(now, expected, 1e-5) << k << " " << i << " " << j;
                EXPECT_NE(now, (*before[k])[static_cast<size_t>(i * layer->getInputCount() + j)]) << k << i << j;
            }
        }
    }
}

// A single layer trains with the network input as the previous excitation; its output rises
// towards the target.
TEST(NeuralNetwork, SingleLayerTrainsOnTheInput) {
    EBPTNet net;
    ASSERT_TRUE(net.addLayerLast(individual(1, 1, {0.5f})));
    float input[] = {1.0f};
    float target[] = {1.0f};
    float errors[1];
    const float first = net.errorBackPropagate(input, target, 1.0f, errors);
    EXPECT_GT(net.getLayer(0)->getWeights()[0][0], 0.5f);
    EXPECT_LT(net.errorBackPropagate(input, target, 1.0f, errors), first);
}

}  // namespace
