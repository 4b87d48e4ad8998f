// The task scheduler: slices, priority levels, sleeping tasks, children and successors, removal
// from the tree and the printed tree, on a clock that moves a fixed step on every read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AIPathFinding/Main/Scheduler.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/System.h"
#include "SchedulerClock.h"

namespace {

using korrin_test::AssertCapture;
using korrin_test::SteppingClock;
using vosk::qv::ai::Scheduler;
using vosk::qv::ai::Task;

// A task whose step and completion are written into a shared log; its step runs `work`.
class LoggedTask final : public Task {
public:
    LoggedTask(const char* name, std::vector<std::string>& log) : mLog(log) { mName = name; }
    void execute() override {
        mLog.push_back(std::string(mName) + ".execute");
        if (work) work(*this);
    }
    void done() override { mLog.push_back(std::string(mName) + ".done"); }
    using Task::rescheduleThisTask;
    std::function<void(LoggedTask&)> work;

private:
    std::vector<std::string>& mLog;
};

std::string joined(const std::vector<std::string>& log) {
    std::string all;
    for (const std::string& entry : log) all += entry + " ";
    return all;
}

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(Scheduler, ARootWithoutChildrenIsSteppedAndCompletes) {
    SteppingClock clock(1e-4);
    AssertCapture capture;
    Scheduler scheduler;
    EXPECT_FALSE(scheduler.run());
    const std::string out = capture.output();
    EXPECT_EQ(out.find("Scheduler RUN START at "), 0u) << out;
    EXPECT_NE(out.find("\nFORMAT_DEBUG: Scheduler EXECUTE Task["), std::string::npos) << out;
    EXPECT_NE(out.find("] Task at "), std::string::npos);
    EXPECT_NE(out.find(", priority 0Scheduler EXECUTE Task["), std::string::npos) << out;
    EXPECT_NE(out.find(", priority 0\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("RUN END"), std::string::npos);
    // The address is written whole, every hexadecimal digit of the pointer.
    char address[32];
    std::snprintf(address, sizeof address, "Task[%lx]",
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(scheduler.getRoot())));
    EXPECT_EQ(count(out, address), 2u) << out;
}

TEST(Scheduler, SleepingTasksRunOncePerSliceAndChildrenRunBeforeTheirParent) {
    SteppingClock clock(1e-4);
    AssertCapture capture;
    std::vector<std::string> log;
    Scheduler scheduler;
    LoggedTask sleeper("sleeper", log);
    sleeper.work = [](LoggedTask& t) { t.rescheduleThisTask(-1.0); };
    scheduler.scheduleRootTask(&sleeper, -1.0);
    EXPECT_TRUE(sleeper.isSleeping());
    for (int slice = 0; slice < 3; ++slice) EXPECT_TRUE(scheduler.run());
    EXPECT_EQ(joined(log), "sleeper.execute sleeper.execute sleeper.execute ");
    EXPECT_EQ(count(capture.output(), "Scheduler RUN END at "), 3u);
    EXPECT_EQ(sleeper.getScheduler(), &scheduler);

    // A step that schedules two tasks: the first becomes its child, the second that child's
    // successor; both run in the child's place before the parent completes.
    log.clear();
    sleeper.abort();
    LoggedTask parent("parent", log), first("first", log), second("second", log);
    parent.work = [&](LoggedTask& t) {
        t.scheduleTask(&first, 0.0, false);
        t.scheduleTask(&second, 0.0, false);
        EXPECT_EQ(t.getFirstChild(), &first);
        EXPECT_EQ(first.getSuccessor(), &second);
        EXPECT_EQ(first.getNextSibling(), nullptr);
    };
    scheduler.scheduleRootTask(&parent, 0.0);
    // With its last child done the root is due itself: it completes and the slice answers false.
    EXPECT_FALSE(scheduler.run());
    EXPECT_EQ(joined(log), "parent.execute first.execute first.done second.execute second.done parent.done ");
    EXPECT_EQ(parent.getScheduler(), nullptr);
    EXPECT_EQ(second.getScheduler(), nullptr);
    EXPECT_EQ(scheduler.getRoot()->getFirstChild(), nullptr);
    EXPECT_FALSE(scheduler.run());  // the root alone again
}

// Priority 0 runs after the slice is used up, 1 and 2 wait for a slice with time left; a
// successor is due at its predecessor's time plus its own interval.
TEST(Scheduler, PriorityLevelsAndDueTimes) {
    SteppingClock clock(1e-4);
    AssertCapture capture;
    std::vector<std::string> log;
    Scheduler scheduler;
    LoggedTask hog("hog", log), one("one", log), two("two", log), zero("zero", log);
    hog.work = [&](LoggedTask&) { clock.pass(0.02); };  // uses the whole slice and more
    one.setPriority(1);
    two.setPriority(7);
    EXPECT_EQ(two.getPriority(), 2);
    scheduler.scheduleRootTask(&hog, 0.0);
    scheduler.scheduleRootTask(&one, 0.0);
    scheduler.scheduleRootTask(&two, 0.0);
    scheduler.scheduleRootTask(&zero, 0.0);
    EXPECT_TRUE(scheduler.run());
    EXPECT_EQ(joined(log), "hog.execute hog.done zero.execute zero.done ");
    EXPECT_TRUE(scheduler.run());
    EXPECT_EQ(joined(log), "hog.execute hog.done zero.execute zero.done one.execute one.done two.execute two.done ");

    // A successor waiting half a second after its predecessor: not in the predecessor's slice.
    log.clear();
    LoggedTask parent("parent", log), first("first", log), later("later", log);
    parent.work = [&](LoggedTask& t) {
        t.scheduleTask(&first, 0.0, true);
        t.scheduleTask(&later, 0.5, false);
    };
    scheduler.scheduleRootTask(&parent, 0.0);
    EXPECT_TRUE(scheduler.run());
    EXPECT_EQ(joined(log), "parent.execute first.execute first.done ");
    EXPECT_EQ(parent.getFirstChild(), &later);
    EXPECT_DOUBLE_EQ(later.getTime(), first.getTime() + 0.5);
    clock.pass(0.5);
    EXPECT_FALSE(scheduler.run());
    EXPECT_EQ(joined(log), "parent.execute first.execute first.done later.execute later.done parent.done ");
}

// Removing a task: its successor takes its place and sibling; without one, the previous sibling
// (or the parent) takes its due time; its subtree leaves with it. The printed tree.
TEST(Scheduler, RemovalAndThePrintedTree) {
    SteppingClock clock(1e-4);
    AssertCapture capture;
    std::vector<std::string> log;
    Scheduler scheduler;
    LoggedTask a("a", log), s("s", log), b("b", log), c("c", log), grandchild("g", log);
    scheduler.scheduleRootTask(&a, 0.0);
    scheduler.scheduleTask(&s, 0.0, false);  // a's successor
    scheduler.scheduleRootTask(&b, 0.0);
    scheduler.scheduleRootTask(&c, 0.0);
    {
        const size_t before = capture.output().size();
        scheduler.printTaskTree();
        EXPECT_EQ(capture.output().substr(before),
                  "Task Task time 0.000000\n"
                  "    Task a time 0.000000\n"
                  "    Task s\n"
                  "\n"
                  "    Task b time 0.000000\n"
                  "\n"
                  "    Task c time 0.000000\n"
                  "\n");
    }
    b.work = [&](LoggedTask& t) { t.scheduleTask(&grandchild, 0.0, true); };
    grandchild.work = [&](LoggedTask& t) { t.rescheduleThisTask(-1.0); };
    EXPECT_TRUE(scheduler.run());  // a, s and c complete; b waits for its sleeping child
    EXPECT_EQ(joined(log), "a.execute a.done s.execute s.done b.execute g.execute c.execute c.done ");
    EXPECT_EQ(b.getFirstChild(), &grandchild);
    {
        const size_t before = capture.output().size();
        scheduler.printTaskTree();
        const std::string out = capture.output().substr(before);
        EXPECT_NE(out.find("\n    Task b time "), std::string::npos) << out;
        EXPECT_NE(out.find("\n        Task g time "), std::string::npos) << out;
    }
    // b leaves with its child; the parent (the root) takes b's due time.
    b.abort();
    EXPECT_EQ(grandchild.getScheduler(), nullptr);
    EXPECT_EQ(scheduler.getRoot()->getFirstChild(), nullptr);
    EXPECT_DOUBLE_EQ(scheduler.getRoot()->getTime(), b.getTime());

    // Without a successor the previous sibling takes the due time; a destroyed task leaves too.
    LoggedTask x("x", log), y("y", log);
    scheduler.scheduleRootTask(&x, 0.0);
    scheduler.scheduleRootTask(&y, 0.0);
    {
        LoggedTask z("z", log);
        scheduler.scheduleRootTask(&z, 0.0);
        EXPECT_EQ(y.getNextSibling(), &z);
    }
    EXPECT_EQ(y.getNextSibling(), nullptr);
    scheduler.removeTask(&y);
    EXPECT_EQ(x.getNextSibling(), nullptr);
    EXPECT_DOUBLE_EQ(x.getTime(), y.getTime());

    // Scheduled twice, a task hangs in one place only; below itself it is refused.
    scheduler.scheduleRootTask(&x, 0.0);
    EXPECT_EQ(scheduler.getRoot()->getFirstChild(), &x);
    EXPECT_EQ(x.getNextSibling(), nullptr);
    x.work = [&](LoggedTask& t) { EXPECT_FALSE(t.scheduleTask(&t, 0.0, true)); };
    EXPECT_FALSE(scheduler.run());
    EXPECT_EQ(x.getScheduler(), nullptr);
    EXPECT_EQ(capture.expressions(), "task != mCurrentParent|A task cannot be scheduled below itself;");
}

}  // namespace
