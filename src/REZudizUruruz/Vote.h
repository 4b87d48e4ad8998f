#pragma once
// One kind of poll: issued by its first vote, open for a time, then decided once.
#include <map>

namespace vosk::qv {

class Vote {
public:
    Vote() = default;
    // Counts the time down, also below zero.
    void update(float dt) { mTimeLeft -= dt; }
    // A new poll over the options first .. end-1 for the time; earlier votes are forgotten.
    void issueVote(float time, int first, int end);
    // False while no poll was issued or for an option outside the poll; a voter's first vote
    // stands (true again).
    bool layVote(int voter, int option);
    void cancelVote() {
        mTimeLeft = 0.0f;
        mInProgress = false;
    }
    // Time is left (the time alone decides).
    bool voteInProgress() const { return mTimeLeft > 0.0f; }
    // Once the time is up: ends the poll and gives the option with strictly the most votes; false
    // while time is left, without votes or for a tie for first place.
    bool getResult(int* winner, int* votes);
    void setMajority(float share) { mMajority = share; }
    float getMajority() const { return mMajority; }
    void setEnabled(bool on) { mEnabled = on; }
    bool getEnabled() const { return mEnabled; }
    // Issued and its result not yet taken.
    bool getInProgress() const { return mInProgress; }

private:
    bool mInProgress = false;
    bool mEnabled = true;
    float mTimeLeft = -1.0f;
    int mFirstOption = 0;
    int mEndOption = 1;
    float mMajority = 0.6f;
    std::map<int, int> mVotes;  // voter's player id -> option
};

}  // namespace vosk::qv
