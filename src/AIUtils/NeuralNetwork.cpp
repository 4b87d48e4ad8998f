/*
 * Runs and trains small layered networks on plain float arrays. Dendrites and trees read levels
 * from units they hold by pointer; a tree sums them into a state that a dendrite layer's neurons
 * later answer. In a network each layer fills its own excitation buffer and hands it to the next
 * layer as input. Training makes such a forward pass first, then walks the layers backwards,
 * reading the same buffers to adjust the weight matrices.
 */
#include "AIUtils/NeuralNetwork.h"

#include <algorithm>

#include "AIUtils/ResponseCurves.h"
#include "Engine/Math/Random.h"

namespace vosk::qv::ai {

// ---- Dendrites and neurons --------------------------------------------------------------------

float DendriteSimple::computeExcitation() { return mSource != nullptr ? mSource->getExcitationLevel() : 0.0f; }
float DendriteSimple::getExcitationLevel() { return mSource != nullptr ? mSource->getExcitationLevel() : 0.0f; }

float DendriteMerging::computeExcitation() {
    return (mA != nullptr ? mA->computeExcitation() : 0.0f) + (mB != nullptr ? mB->computeExcitation() : 0.0f);
}
float DendriteMerging::getExcitationLevel() {
    return (mA != nullptr ? mA->getExcitationLevel() : 0.0f) + (mB != nullptr ? mB->getExcitationLevel() : 0.0f);
}

DendriteDelayed::DendriteDelayed(BasicNeuralUnit* source, int delay)
    : mSource(source), mRing(static_cast<size_t>(std::max(delay, 1)), 0.0f) {}

// Writes first, then steps on and reads the slot it lands on, which is the oldest. With a delay of
// 3 and source values 1, 2, 3 the calls answer 0, 0, 1; with a delay of 1 the value just written
// comes straight back. Each call is one time step, so an extra call shortens the delay.
float DendriteDelayed::computeExcitation() {
    if (mSource == nullptr) return 0.0f;
    mRing[mPosition] = mSource->computeExcitation();
    mPosition = (mPosition + 1) % mRing.size();
    mLevel = mRing[mPosition];
    return mLevel;
}

float NeuronBasic::computeExcitation(float input) {
    mExcitationLevel = SCurve::calculate(input / 2.0f + 0.5f);
    return mExcitationLevel;
}

// ---- Dendrite trees ---------------------------------------------------------------------------

namespace {

// The first n pointers of an array (nulls without one).
template <class T>
std::vector<T*> pointerList(int n, T** items) {
    std::vector<T*> list(static_cast<size_t>(std::max(n, 0)), nullptr);
    if (items != nullptr) std::copy(items, items + list.size(), list.begin());
    return list;
}

// A count of zero or less still gives a real zero-length array, so owners can use delete[] without
// a special case.
float* newArray(int n, float value) {
    float* a = new float[static_cast<size_t>(std::max(n, 0))];
    std::fill(a, a + std::max(n, 0), value);
    return a;
}

}  // namespace

DTreeMatrix::DTreeMatrix(int n, BasicNeuralUnit** inputs, float state)
    : DendriteTree(n), mWeights(newArray(n, 0.0f)), mState(state), mInputs(pointerList(mInputCount, inputs)) {
    for (int i = 0; i < mInputCount; ++i) mWeights[i] = zarn::Rand.getUniform() - 0.5f;
}

DTreeMatrix::DTreeMatrix(int n, BasicNeuralUnit** inputs, float* weights, float state)
    : DendriteTree(n), mWeights(weights != nullptr ? weights : newArray(n, 0.0f)), mState(state),
      mInputs(pointerList(mInputCount, inputs)) {}

// Takes the inputs' current levels without making them compute; a null input adds nothing.
// NLayerDendrites reads only getState, so this has to run before that layer computes, or its
// neurons answer the previous state.
float DTreeMatrix::updateInput() {
    float sum = 0.0f;
    for (int i = 0; i < mInputCount; ++i) {
        BasicNeuralUnit* unit = mInputs[static_cast<size_t>(i)];
        if (unit != nullptr) sum += unit->getExcitationLevel() * mWeights[i];
    }
    mState = sum;
    return mState;
}

// ---- Layers -----------------------------------------------------------------------------------

NeuronLayer::NeuronLayer(int n, int m, float** weights)
    : mOutputs(std::max(n, 0)), mInputs(std::max(m, 0)), mWeights(weights) {}

NeuronLayer::~NeuronLayer() { freeWeights(); }

// mOutputs says how many rows to free, so it must match the row array. Clearing the pointer keeps
// a later call or the destructor from freeing twice.
void NeuronLayer::freeWeights() {
    if (mWeights == nullptr) return;
    for (int i = 0; i < mOutputs; ++i) delete[] mWeights[i];
    delete[] mWeights;
    mWeights = nullptr;
}

// Clamps the counts itself because it runs before the NeuronLayer base has stored its own clamped
// copies. Both clamps must agree, or freeWeights would miss rows or run past them.
float** NeuronLayer::drawWeights(int n, int m, float scale, float offset) {
    n = std::max(n, 0);
    m = std::max(m, 0);
    auto** rows = new float*[static_cast<size_t>(n)];
    for (int i = 0; i < n; ++i) {
        rows[i] = new float[static_cast<size_t>(m)];
        for (int j = 0; j < m; ++j) rows[i][j] = scale * zarn::Rand.getUniform() + offset;
    }
    return rows;
}

void NeuronLayer::setWeights(float** rows) {
    // Handing back the matrix already held must not free it, since mWeights would then point at
    // deleted rows.
    if (rows == mWeights) return;
    freeWeights();
    mWeights = rows;
}

void NeuronLayer::add(const NeuronLayer& other) { add(other.mOutputs, other.mInputs, other.mWeights); }
void NeuronLayer::multiply(const NeuronLayer& other) { multiply(other.mOutputs, other.mInputs, other.mWeights); }

// Loops over this layer's size, so rows must be at least mOutputs by mInputs. Adding a layer to
// itself doubles its weights; a null matrix on either side changes nothing.
void NeuronLayer::add(int, int, float** rows) {
    if (mWeights == nullptr || rows == nullptr) return;
    for (int i = 0; i < mOutputs; ++i)
        for (int j = 0; j < mInputs; ++j) mWeights[i][j] += rows[i][j];
}

void NeuronLayer::multiply(int, int, float** rows) {
    if (mWeights == nullptr || rows == nullptr) return;
    for (int i = 0; i < mOutputs; ++i)
        for (int j = 0; j < mInputs; ++j) mWeights[i][j] *= rows[i][j];
}

// For r from 0 to 1 the starting weights lie between -0.1 and 0.1. The last row is drawn as well,
// though computeExcitation skips it because the last output is the bias.
NLayerAggregate::NLayerAggregate(int n, int m) : NeuronLayer(n, m, drawWeights(n, m, 0.2f, -0.1f)) { initExcitation(); }
NLayerAggregate::NLayerAggregate(int n, int m, float** weights) : NeuronLayer(n, m, weights) { initExcitation(); }

void NLayerAggregate::initExcitation() {
    mExcitation = newArray(mOutputs, 0.0f);
    if (mOutputs > 0) mExcitation[mOutputs - 1] = 1.0f;
}

float* NLayerAggregate::computeExcitation(const float* input) {
    for (int i = 0; i + 1 < mOutputs; ++i) {
        float sum = 0.0f;
        for (int j = 0; j < mInputs; ++j) sum += mWeights[i][j] * input[j];
        mExcitation[i] = SCurve::calculate(sum);
    }
    return mExcitation;
}

void NLayerAggregate::setExcitationLevel(float* values) {
    for (int i = 0; i + 1 < mOutputs; ++i) mExcitation[i] = values[i];
    if (mOutputs > 0) mExcitation[mOutputs - 1] = 1.0f;
}

NLayerIndividual::NLayerIndividual(int n, int m, Neuron** neurons) : NeuronLayer(n, m, drawWeights(n, m, 1.0f, -0.5f)) {
    initNeurons(neurons);
}
NLayerIndividual::NLayerIndividual(int n, int m, float** weights, Neuron** neurons) : NeuronLayer(n, m, weights) {
    initNeurons(neurons);
}

void NLayerIndividual::initNeurons(Neuron** neurons) {
    mNeurons = pointerList(mOutputs, neurons);
    mExcitation = newArray(mOutputs, 0.0f);
    for (int i = 0; i < mOutputs; ++i) {
        Neuron* neuron = mNeurons[static_cast<size_t>(i)];
        if (neuron != nullptr) mExcitation[i] = neuron->getExcitationLevel();
    }
}

// Each neuron is deleted once per entry, so the array given may not name the same neuron twice.
// The base destructor frees the weights afterwards.
NLayerIndividual::~NLayerIndividual() {
    for (Neuron* neuron : mNeurons) delete neuron;
    delete[] mExcitation;
}

float* NLayerIndividual::computeExcitation(const float* input) {
    for (int i = 0; i < mOutputs; ++i) {
        Neuron* neuron = mNeurons[static_cast<size_t>(i)];
        if (neuron == nullptr) continue;
        for (int j = 0; j < mInputs; ++j) mExcitation[i] = neuron->computeExcitation(mWeights[i][j] * input[j]);
    }
    return mExcitation;
}

void NLayerIndividual::setExcitationLevel(float* values) {
    for (int i = 0; i < mOutputs; ++i) {
        Neuron* neuron = mNeurons[static_cast<size_t>(i)];
        if (neuron != nullptr) neuron->setExcitationLevel(values[i]);
        mExcitation[i] = values[i];
    }
}

// With zero inputs and no matrix this layer belongs at the front of a network: addLayerLast takes
// it behind another layer only if that one has no outputs.
NLayerDendrites::NLayerDendrites(int n, DendriteTree** trees, Neuron** neurons)
    : NeuronLayer(n, 0, nullptr), mNeurons(pointerList(mOutputs, neurons)), mTrees(pointerList(mOutputs, trees)),
      mExcitation(newArray(mOutputs, 0.0f)) {
    for (int i = 0; i < mOutputs; ++i) {
        Neuron* neuron = mNeurons[static_cast<size_t>(i)];
        if (neuron != nullptr) mExcitation[i] = neuron->getExcitationLevel();
    }
}

NLayerDendrites::~NLayerDendrites() {
    for (Neuron* neuron : mNeurons) delete neuron;
    for (DendriteTree* tree : mTrees) delete tree;
    delete[] mExcitation;
}

float* NLayerDendrites::computeExcitation(const float*) {
    for (int i = 0; i < mOutputs; ++i) {
        Neuron* neuron = mNeurons[static_cast<size_t>(i)];
        DendriteTree* tree = mTrees[static_cast<size_t>(i)];
        if (neuron != nullptr) mExcitation[i] = neuron->computeExcitation(tree != nullptr ? tree->getState() : 0.0f);
    }
    return mExcitation;
}

void NLayerDendrites::setExcitationLevel(float* values) {
    for (int i = 0; i < mOutputs; ++i) {
        Neuron* neuron = mNeurons[static_cast<size_t>(i)];
        if (neuron != nullptr) neuron->setExcitationLevel(values[i]);
        mExcitation[i] = values[i];
    }
}

// ---- The network ------------------------------------------------------------------------------

EBPTNet::~EBPTNet() {
    for (NeuronLayer* layer : mLayers) delete layer;
}

// The running maximum sizes the delta buffers in errorBackPropagate, so a layer stored without
// this call could overrun them.
bool EBPTNet::accept(NeuronLayer* layer) {
    mMaxOutputs = std::max(mMaxOutputs, layer->getOutputCount());
    return true;
}

// The net owns the layer only after true; on false it stays with the caller. Adding the same layer
// twice would make the destructor delete it twice.
bool EBPTNet::addLayerFirst(NeuronLayer* layer) {
    if (layer == nullptr) return false;
    if (!mLayers.empty() && layer->getOutputCount() != mLayers.front()->getInputCount()) return false;
    mLayers.insert(mLayers.begin(), layer);
    return accept(layer);
}

bool EBPTNet::addLayerLast(NeuronLayer* layer) {
    if (layer == nullptr) return false;
    if (!mLayers.empty() && layer->getInputCount() != mLayers.back()->getOutputCount()) return false;
    mLayers.push_back(layer);
    return accept(layer);
}

// The result points into the last layer's own buffer, so the next pass overwrites it and the
// caller must not free it.
float* EBPTNet::computeExcitation(float* input) {
    float* values = input;
    for (NeuronLayer* layer : mLayers) values = layer->computeExcitation(values);
    return mLayers.empty() ? nullptr : values;
}

float EBPTNet::errorBackPropagate(float* input, float* target, float rate, float* errors) {
    if (mLayers.empty()) return 0.0f;
    const float* output = computeExcitation(input);
    const int outputs = mLayers.back()->getOutputCount();
    std::vector<float> delta(static_cast<size_t>(mMaxOutputs), 0.0f);
    std::vector<float> previousDelta(static_cast<size_t>(mMaxOutputs), 0.0f);
    float total = 0.0f;
    for (int i = 0; i < outputs; ++i) {
        const float difference = output[i] - target[i];
        errors[i] = 0.5f * difference * difference;
        total += errors[i];
        // An output of 0.8 with target 1 gives an error of 0.02 and a delta of 0.8 * 0.2 * 0.2 =
        // 0.032. The factor output * (1 - output) is the slope of a logistic curve written through
        // its value. For a bias output fixed at 1 it is 0, so training leaves the bias row as it
        // was.
        delta[static_cast<size_t>(i)] = output[i] * (target[i] - output[i]) * (1.0f - output[i]);
    }
    for (size_t k = mLayers.size(); k-- > 0;) {
        NeuronLayer* layer = mLayers[k];
        const float* previous = k > 0 ? mLayers[k - 1]->getExcitationLevel() : input;
        float** weights = layer->getWeights();
        const int n = layer->getOutputCount();
        const int m = layer->getInputCount();
        if (weights != nullptr) {
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < m; ++j) weights[i][j] += rate * delta[static_cast<size_t>(i)] * previous[j];
        }
        if (k == 0) break;
        NeuronLayer* before = mLayers[k - 1];
        const float* excitation = before->getExcitationLevel();
        for (int j = 0; j < before->getOutputCount(); ++j) {
            float sum = 0.0f;
            // Without a matrix the sum stays 0, so no correction reaches the layers in front.
            if (weights != nullptr && j < m) {
                for (int i = 0; i < n; ++i) sum += delta[static_cast<size_t>(i)] * weights[i][j];
            }
            previousDelta[static_cast<size_t>(j)] = sum * excitation[j] * (1.0f - excitation[j]);
        }
        // Entries beyond the earlier layer's output count may be left over from other layers; the
        // next round reads only that layer's own count.
        delta.swap(previousDelta);
    }
    return total;
}

}  // namespace vosk::qv::ai
