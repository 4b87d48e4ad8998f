/*
 * Runs a poll from its issue to its decision. issueVote sets the time and the option range and
 * drops old votes, layVote stores one option per voter, and getResult counts them once the time is
 * up. The time and mInProgress are separate, so votes are still taken after the time has run out,
 * until getResult or cancelVote clears the flag.
 */
#include "REZudizUruruz/Vote.h"

#include <vector>

#include "Engine/Core/Debug.h"

namespace vosk::qv {

void Vote::issueVote(float time, int first, int end) {
    zarn::streamDebug() << "Issue vote ";
    mTimeLeft = time;
    mFirstOption = first;
    mEndOption = end;
    mVotes.clear();
    mInProgress = true;
}

bool Vote::layVote(int voter, int option) {
    if (!mInProgress || option < mFirstOption || option >= mEndOption) return false;
    mVotes.emplace(voter, option);  // a voter who already voted keeps the first vote
    return true;
}

bool Vote::getResult(int* winner, int* votes) {
    if (voteInProgress()) return false;
    mInProgress = false;
    const int options = mEndOption > mFirstOption ? mEndOption - mFirstOption : 0;
    std::vector<int> counts(static_cast<size_t>(options), 0);
    // With first 2 and end 5, votes for 4, 4 and 2 give the counts 1, 0, 2: option 4 wins with 2.
    for (const auto& [voter, option] : mVotes)
        if (option >= mFirstOption && option < mEndOption) ++counts[static_cast<size_t>(option - mFirstOption)];
    int best = 0, bestOption = -1;
    for (int i = 0; i < options; ++i)
        if (counts[static_cast<size_t>(i)] > best) {
            best = counts[static_cast<size_t>(i)];
            bestOption = mFirstOption + i;
        }
    if (bestOption == -1) return false;
    for (int i = 0; i < options; ++i)
        if (mFirstOption + i != bestOption && counts[static_cast<size_t>(i)] == best) {
            zarn::streamDebug() << "Vote was inconclusive";
            return false;
        }
    if (winner) *winner = bestOption;
    if (votes) *votes = best;
    return true;
}

}  // namespace vosk::qv
