#pragma once
// A small neural-network library: units with an excitation level, dendrites that pass a unit's
// level on (directly, summed or delayed), dendrite trees that weight several inputs, neurons with
// an S-shaped response, layers of neurons with weight matrices, and a multi-layer network trained
// by error back-propagation. Levels and weights are floats. Arrays handed over as "taken" are
// owned from then on and freed with delete[]; units handed to dendrites and trees are not owned.
#include <vector>
#include <cstddef>

namespace vosk::qv::ai {

class BasicNeuralUnit {
public:
    BasicNeuralUnit() = default;
    BasicNeuralUnit(const BasicNeuralUnit&) = delete;
    BasicNeuralUnit& operator=(const BasicNeuralUnit&) = delete;
    virtual ~BasicNeuralUnit() = default;
    virtual float computeExcitation() = 0;
    virtual float getExcitationLevel() = 0;
};

class Dendrite : public BasicNeuralUnit {};

// Passes its source's level on; 0 without a source.
class DendriteSimple : public Dendrite {
public:
    explicit DendriteSimple(BasicNeuralUnit* source) : mSource(source) {}
    float computeExcitation() override;
    float getExcitationLevel() override;

private:
    BasicNeuralUnit* mSource;
};

// The sum of two sources.
class DendriteMerging : public Dendrite {
public:
    DendriteMerging(BasicNeuralUnit* a, BasicNeuralUnit* b) : mA(a), mB(b) {}
    float computeExcitation() override;
    float getExcitationLevel() override;

private:
    BasicNeuralUnit* mA;
    BasicNeuralUnit* mB;
};

// Its source's excitation delayed through a ring of d entries (at least one): each computation
// writes the new value and answers the oldest, so the output lags the input by d - 1 calls.
class DendriteDelayed : public Dendrite {
public:
    DendriteDelayed(BasicNeuralUnit* source, int delay);
    float computeExcitation() override;
    float getExcitationLevel() override { return mLevel; }
    float getEcitationLevel() { return mLevel; }

private:
    BasicNeuralUnit* mSource;
    std::vector<float> mRing;
    size_t mPosition = 0;
    float mLevel = 0.0f;
};

class Neuron : public BasicNeuralUnit {
public:
    explicit Neuron(float level) : mExcitationLevel(level) {}
    using BasicNeuralUnit::computeExcitation;
    float getExcitationLevel() override { return mExcitationLevel; }
    void setExcitationLevel(float level) { mExcitationLevel = level; }
    virtual int getType() = 0;
    virtual float computeExcitation(float input) = 0;

protected:
    float mExcitationLevel;
};

// The level becomes SCurve(x / 2 + 0.5): inputs from -1 to 1 span the curve. It has no
// argument-free computation of its own and serves as the base of a concrete neuron.
class NeuronBasic : public Neuron {
public:
    explicit NeuronBasic(float level) : Neuron(level) {}
    using Neuron::computeExcitation;
    int getType() override { return 0; }
    float computeExcitation(float input) override;
};

class DendriteTree {
public:
    explicit DendriteTree(int inputs) : mInputCount(inputs < 0 ? 0 : inputs) {}
    DendriteTree(const DendriteTree&) = delete;
    DendriteTree& operator=(const DendriteTree&) = delete;
    virtual ~DendriteTree() = default;
    virtual float updateInput() = 0;
    virtual float getState() = 0;
    int getInputCount() const { return mInputCount; }

protected:
    int mInputCount;
};

// The weighted sum of its inputs' levels. The input units are not owned; the array naming them
// is copied.
class DTreeMatrix : public DendriteTree {
public:
    // Weights drawn from the shared generator as r - 0.5.
    DTreeMatrix(int n, BasicNeuralUnit** inputs, float state);
    // Takes the n weights.
    DTreeMatrix(int n, BasicNeuralUnit** inputs, float* weights, float state);
    ~DTreeMatrix() override { delete[] mWeights; }
    float updateInput() override;
    float getState() override { return mState; }
    const float* getWeights() const { return mWeights; }

private:
    float* mWeights;
    float mState;
    std::vector<BasicNeuralUnit*> mInputs;
};

// n outputs over m inputs with n rows of m weights (taken rows are owned: each row and the row
// array are freed with delete[]).
class NeuronLayer {
public:
    NeuronLayer(int n, int m, float** weights);
    NeuronLayer(const NeuronLayer&) = delete;
    NeuronLayer& operator=(const NeuronLayer&) = delete;
    virtual ~NeuronLayer();

    virtual int getType() const = 0;
    virtual float* computeExcitation(const float* input) = 0;
    virtual float* getExcitationLevel() = 0;
    virtual void setExcitationLevel(float* values) = 0;

    int getOutputCount() const { return mOutputs; }
    int getInputCount() const { return mInputs; }
    float** getWeights() const { return mWeights; }
    // Frees the old rows and takes the new ones.
    void setWeights(float** rows);
    // Element by element over this layer's n x m; the counts are not used.
    void add(const NeuronLayer& other);
    void add(int n, int m, float** rows);
    void multiply(const NeuronLayer& other);
    void multiply(int n, int m, float** rows);

protected:
    // Rows of weights drawn from the shared generator as scale r + offset.
    static float** drawWeights(int n, int m, float scale, float offset);
    void freeWeights();

    int mOutputs;
    int mInputs;
    float** mWeights;
};

// Type 0: e_i = SCurve(sum of w[i][j] input[j]) for every output but the last, a bias fixed at 1.
class NLayerAggregate : public NeuronLayer {
public:
    NLayerAggregate(int n, int m);
    NLayerAggregate(int n, int m, float** weights);
    ~NLayerAggregate() override { delete[] mExcitation; }
    int getType() const override { return 0; }
    float* computeExcitation(const float* input) override;
    float* getExcitationLevel() override { return mExcitation; }
    void setExcitationLevel(float* values) override;

private:
    void initExcitation();
    float* mExcitation = nullptr;
};

// Type 1: neuron i is fed w[i][j] input[j] for j = 0 to m - 1 in turn; e_i is its last answer.
// The neurons are owned; the array naming them is copied.
class NLayerIndividual : public NeuronLayer {
public:
    NLayerIndividual(int n, int m, Neuron** neurons);
    NLayerIndividual(int n, int m, float** weights, Neuron** neurons);
    ~NLayerIndividual() override;
    int getType() const override { return 1; }
    float* computeExcitation(const float* input) override;
    float* getExcitationLevel() override { return mExcitation; }
    void setExcitationLevel(float* values) override;

private:
    void initNeurons(Neuron** neurons);
    std::vector<Neuron*> mNeurons;
    float* mExcitation = nullptr;
};

// Type 2: no weights and no use of the input; e_i = neuron i's answer to tree i's state. The
// neurons and the trees are owned; the arrays naming them are copied.
class NLayerDendrites : public NeuronLayer {
public:
    NLayerDendrites(int n, DendriteTree** trees, Neuron** neurons);
    ~NLayerDendrites() override;
    int getType() const override { return 2; }
    float* computeExcitation(const float* input) override;
    float* getExcitationLevel() override { return mExcitation; }
    void setExcitationLevel(float* values) override;

private:
    std::vector<Neuron*> mNeurons;
    std::vector<DendriteTree*> mTrees;
    float* mExcitation = nullptr;
};

// Layers in order, owned. Training needs at least one layer whose inputs match the input given.
class EBPTNet {
public:
    EBPTNet() = default;
    EBPTNet(const EBPTNet&) = delete;
    EBPTNet& operator=(const EBPTNet&) = delete;
    ~EBPTNet();

    // Accepted when the net is empty or the layer's outputs equal the first layer's inputs.
    bool addLayerFirst(NeuronLayer* layer);
    // Accepted when the net is empty or the layer's inputs equal the last layer's outputs.
    bool addLayerLast(NeuronLayer* layer);
    // The last layer's output; null for an empty net.
    float* computeExcitation(float* input);
    // One training step: errors[i] = (o_i - target_i)^2 / 2 for each output; returns their sum.
    float errorBackPropagate(float* input, float* target, float rate, float* errors);

    int getLayerCount() const { return static_cast<int>(mLayers.size()); }
    NeuronLayer* getLayer(int i) const { return mLayers[static_cast<size_t>(i)]; }
    int getMaxOutputs() const { return mMaxOutputs; }

private:
    bool accept(NeuronLayer* layer);
    std::vector<NeuronLayer*> mLayers;
    int mMaxOutputs = 0;
};

}  // namespace vosk::qv::ai
