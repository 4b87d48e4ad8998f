#pragma once
// The base of the plan generators, each serving the one behaviour it is handed to. Their owner,
// the AI's settings, destroys them through the virtual destructor.
namespace vosk::qv::ai {

class PlanGenerator {
public:
    explicit PlanGenerator(int behaviourId) : mBehaviourId(behaviourId) {}
    virtual ~PlanGenerator() = default;
    PlanGenerator(const PlanGenerator&) = delete;
    PlanGenerator& operator=(const PlanGenerator&) = delete;

    int getBehaviourId() const { return mBehaviourId; }

private:
    int mBehaviourId;
};

}  // namespace vosk::qv::ai
