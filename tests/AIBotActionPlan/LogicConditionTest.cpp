// The conditions over conditions: which members a combination asks and in which order, what it
// owns, and one condition's result shared by several statements.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "AIBotActionPlan/Conditions/BAPConAnd.h"
#include "AIBotActionPlan/Conditions/BAPConNot.h"
#include "AIBotActionPlan/Conditions/BAPConOr.h"
#include "AIBotActionPlan/Conditions/BAPConSharedCondition.h"
#include "Engine/Io/AssertCapture.h"

namespace ai = vosk::qv::ai;

namespace {

// A member with a fixed answer that counts how often it is asked and whether it was destroyed.
struct Probe final : ai::BAPCondition {
    Probe(bool answer, std::vector<std::string>* log, std::string name)
        : answer(answer), log(log), name(std::move(name)) {}
    // Destruction is logged too, so the log a probe points to must be declared before whatever
    // owns the probe and outlive it.
    ~Probe() override { log->push_back("~" + name); }
    bool evaluate(ai::Bot*) override {
        log->push_back(name);
        return answer;
    }
    int getConditionType() const override { return 40; }
    bool answer;
    std::vector<std::string>* log;
    std::string name;
};

// Each entry is followed by a space, the last one too, which is why the expected texts end with
// one and an empty log gives an empty text.
std::string joined(const std::vector<std::string>& log) {
    std::string all;
    for (const std::string& entry : log) all += entry + " ";
    return all;
}

TEST(LogicCondition, AndAndOrStopAtTheFirstDecidingMember) {
    // A false member decides And, a true one decides Or, and the members after it are not asked.
    // With no member to decide, And holds and Or does not.
    const struct {
        bool isAnd;
        std::vector<bool> answers;
        bool result;
        const char* asked;
    } cases[] = {
        {true, {}, true, ""},
        {false, {}, false, ""},
        {true, {false, true}, false, "0 "},  // the second member is not advanced
        {true, {true, true}, true, "0 1 "},
        {true, {true, false, true}, false, "0 1 "},
        {false, {true, false}, true, "0 "},
        {false, {false, false}, false, "0 1 "},
        {false, {false, true, false}, true, "0 1 "},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        std::list<ai::BAPCondition*> members;
        for (size_t i = 0; i < c.answers.size(); ++i)
            members.push_back(new Probe(c.answers[i], &log, std::to_string(i)));
        const std::list<ai::BAPCondition*> given = members;
        ai::BAPBoleanOp* op = c.isAnd ? static_cast<ai::BAPBoleanOp*>(new ai::BAPConAnd(members))
                                      : static_cast<ai::BAPBoleanOp*>(new ai::BAPConOr(members));
        SCOPED_TRACE(std::string(c.isAnd ? "And " : "Or ") + std::to_string(c.answers.size()));
        EXPECT_EQ(members, given) << "the caller's list is left as it was";
        for (ai::BAPCondition* member : members) EXPECT_EQ(member->getOwner(), op);
        EXPECT_EQ(op->evaluate(nullptr), c.result);
        EXPECT_EQ(joined(log), c.asked);
        log.clear();
        // Deleting the combination destroys its members, also those the evaluation did not reach:
        // And over false, true asks only 0 but logs ~0 ~1.
        delete op;
        std::string destroyed;
        for (size_t i = 0; i < c.answers.size(); ++i) destroyed += "~" + std::to_string(i) + " ";
        EXPECT_EQ(joined(log), destroyed) << "members destroyed in list order";
    }
    EXPECT_EQ(ai::BAPConAnd().getConditionType(), 4);
    EXPECT_EQ(ai::BAPConOr().getConditionType(), 30);
    EXPECT_EQ(ai::BAPConNot().getConditionType(), 12);
}

TEST(LogicCondition, NotHoldsOnlyItsFirstMember) {
    std::vector<std::string> log;
    Probe second(true, &log, "b"), third(true, &log, "c");
    // The first member is on the heap since Not destroys what it holds. The other two live on the
    // stack: were they taken over as well, the end of the block would delete objects that never
    // came from new.
    std::list<ai::BAPCondition*> members{new Probe(true, &log, "a"), &second, &third};
    {
        ai::BAPConNot negation(members);
        EXPECT_EQ(negation.getConditions().size(), 1u);
        EXPECT_EQ(second.getOwner(), nullptr);
        EXPECT_EQ(third.getOwner(), nullptr);
        EXPECT_FALSE(negation.evaluate(nullptr));
        // A full Not takes nothing more: the offered condition stays the caller's.
        negation.addCondition(&second);
        EXPECT_EQ(second.getOwner(), nullptr);
        EXPECT_EQ(negation.getConditions().size(), 1u);
        EXPECT_EQ(joined(log), "a ");
        log.clear();
    }
    EXPECT_EQ(joined(log), "~a ") << "only the held member is destroyed";
    log.clear();

    // An empty Not can be filled later, with one condition; its answer is then the reverse of that
    // condition's false.
    ai::BAPConNot empty;
    EXPECT_FALSE(empty.evaluate(nullptr)) << "an empty Not does not hold";
    auto* offered = new Probe(false, &log, "d");
    empty.addCondition(offered);
    EXPECT_EQ(offered->getOwner(), &empty);
    EXPECT_TRUE(empty.evaluate(nullptr));
}

TEST(LogicCondition, AnOwnedMemberIsReportedAndTakenAnyway) {
    korrin_test::AssertCapture capture;
    std::vector<std::string> log;
    auto* member = new Probe(true, &log, "a");
    // Any address that is not null will do as the earlier owner.
    int elsewhere = 0;
    member->setOwner(&elsewhere);
    ai::BAPConAnd conjunction;
    // The report does not stop the transfer: the member's owner becomes the And, which then
    // destroys it.
    conjunction.addCondition(member);
    ASSERT_EQ(capture.get().size(), 1u);
    EXPECT_EQ(capture.get()[0].expression, "__null == mpOwner");
    EXPECT_EQ(capture.get()[0].message, "Old owner not NULL: 40");
    EXPECT_EQ(member->getOwner(), &conjunction);
}

TEST(LogicCondition, CopiesAnswerWhatTheHolderFoundLast) {
    korrin_test::AssertCapture capture;
    std::vector<std::string> log;
    auto* wrapped = new Probe(true, &log, "a");
    auto* holder = new ai::BAPConSharedCondition(wrapped);
    EXPECT_EQ(wrapped->getOwner(), holder);
    EXPECT_EQ(holder->getConditionType(), 33);
    // A copy has neither an owner nor the wrapped condition; it reads the result the group shares,
    // so it can be given to another statement.
    ai::BAPConSharedCondition* first = holder->getNewSharedCondition();
    ai::BAPConSharedCondition* second = holder->getNewSharedCondition();
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_EQ(first->getOwner(), nullptr);
    EXPECT_EQ(first->getCondition(), nullptr);

    EXPECT_FALSE(first->evaluate(nullptr)) << "before the holder's first evaluation";
    EXPECT_TRUE(log.empty()) << "a copy evaluates nothing";
    EXPECT_TRUE(holder->evaluate(nullptr));
    EXPECT_TRUE(first->evaluate(nullptr));
    // A changed answer does not reach the copies until the holder is evaluated again, so the
    // holder has to run before the statements that read the copies.
    wrapped->answer = false;
    EXPECT_TRUE(second->evaluate(nullptr)) << "still the holder's last result";
    EXPECT_FALSE(holder->evaluate(nullptr));
    EXPECT_FALSE(second->evaluate(nullptr));
    wrapped->answer = true;
    // The shared result is left at true, so that the answers after the holder's deletion differ
    // from the false of a group not yet evaluated.
    EXPECT_TRUE(holder->evaluate(nullptr));
    // Three entries for the holder's three evaluations; the four by copies added none.
    EXPECT_EQ(joined(log), "a a a ");

    // The holder goes first; the copies keep the last result, the last one frees the record.
    log.clear();
    delete holder;
    EXPECT_EQ(joined(log), "~a ");
    EXPECT_TRUE(first->evaluate(nullptr));
    delete first;
    EXPECT_TRUE(second->evaluate(nullptr));
    // A copy can make further copies after the holder is gone, and the new one outlives the copy
    // it came from.
    ai::BAPConSharedCondition* late = second->getNewSharedCondition();
    delete second;
    EXPECT_TRUE(late->evaluate(nullptr));
    delete late;

    // Around no condition: reported, and the group answers its record (false).
    ai::BAPConSharedCondition none(nullptr);
    EXPECT_EQ(capture.get().back().expression, "condition");
    // With no condition to ask, the record keeps its first value, false.
    EXPECT_FALSE(none.evaluate(nullptr));
}

}  // namespace
