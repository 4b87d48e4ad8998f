#pragma once
// A condition of a plan statement. Conditions are no statements, but they follow the same rule of
// ownership: the statement or condition they are given to takes them and destroys them; a second
// owner or a foreign destroyer is reported with the condition's type number. A foreign destroyer
// is refused, so the condition stays with its owner.
namespace vosk::qv::ai {

class Bot;

class BAPCondition {
public:
    BAPCondition() { ++news; }
    BAPCondition(const BAPCondition&) = delete;
    BAPCondition& operator=(const BAPCondition&) = delete;

    virtual bool evaluate(Bot* bot) = 0;
    // The condition's type number (0 .. 40), which the ownership reports name.
    virtual int getConditionType() const = 0;
    virtual ~BAPCondition() = default;

    const void* getOwner() const { return mpOwner; }
    void setOwner(const void* owner);
    void destroyByOwner(const void* destroyer);

    // Conditions made since the program started.
    static inline int news = 0;

protected:
    const void* mpOwner = nullptr;
};

}  // namespace vosk::qv::ai
