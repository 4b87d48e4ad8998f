/*
 * Keeps tasks in a tree linked by mFirstChild and mNextSibling, with a chain of waiting tasks
 * behind a child through mSuccessor, and steps the leaves one after another. run() asks
 * peekFirstTask() for a leaf and step() executes it; what the leaf schedules meanwhile hangs below
 * it, so a task with children waits until they are gone. mCurrentParent and mLastScheduled carry
 * that context from step() to scheduleTask() and are reset after the execution. removeTask()
 * unlinks a task and lets its successor move up. Tasks are held by plain pointers and are not
 * deleted here.
 */
#include "AIPathFinding/Main/Scheduler.h"

#include <cinttypes>
#include <cstdio>
#include <ostream>
#include <string>

#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/System.h"

namespace vosk::qv::ai {

namespace {

double schedulerNow() { return zarn::io::System::getExactTime(); }

// A line on standard output, formatted as printf does.
template <class... Args>
std::string schedulerLine(const char* format, Args... args) {
    // Text beyond 511 characters is cut off, since snprintf keeps the last byte for the
    // terminating zero.
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

}  // namespace

// ---- Task ------------------------------------------------------------------------------------

Task::~Task() {
    // Unlinks the task before its memory goes, because the tree holds plain pointers to it.
    if (mScheduler != nullptr) mScheduler->removeTask(this);
}

void Task::abort() {
    if (mScheduler != nullptr) mScheduler->removeTask(this);
}

bool Task::scheduleTask(Task* task, double interval, bool asChild) {
    return mScheduler != nullptr && mScheduler->scheduleTask(task, interval, asChild);
}

void Task::takeInterval(double interval) {
    // An interval of -1 gives a sleeping task with interval 0, which peek() passes over until a
    // first peek wakes it; 0.25 gives mInterval 0.25 and no sleep.
    mSleeping = interval == -1.0;
    mInterval = mSleeping ? 0.0 : interval;
}

void Task::rescheduleThisTask(double interval) {
    takeInterval(interval);
    // With the flag cleared, step() keeps the task in the tree and executes it again, due
    // mInterval after the start of the current slice.
    mExecuted = false;
}

double Task::getTimeLeft() const { return mScheduler != nullptr ? mScheduler->getFrameTimeLeft() : 0.0; }

// ---- Scheduler -------------------------------------------------------------------------------

Scheduler::Scheduler() : mRoot(&mRootTask) { mRoot->mScheduler = this; }

Scheduler::~Scheduler() {
    detach(mRoot);
    // The root's own destructor runs after this body; with no scheduler set it does not call back
    // into this one.
    mRoot->mScheduler = nullptr;
}

bool Scheduler::scheduleTask(Task* task, double interval, bool asChild) {
    if (task == nullptr) return false;
    if (mCurrentParent == nullptr) mCurrentParent = mRoot;
    if (task == mRoot || task == mCurrentParent) {
        reportAIAssertion("AIPathFinding/Scheduler", __LINE__, "task != mCurrentParent",
                          "A task cannot be scheduled below itself");
        return false;
    }
    // A task in a tree (this one or another scheduler's) leaves it first, so it hangs in one place.
    if (task->mScheduler != nullptr) task->mScheduler->removeTask(task);
    // mTime is left alone here; step() and removeTask() work it out from mInterval.
    task->takeInterval(interval);
    task->mScheduler = this;
    task->mExecuted = false;
    // A step that schedules A, B and C with asChild false gets A as its child, B behind A and C
    // behind B, so they run in turn. With asChild true they become siblings, in the order they
    // were scheduled.
    if (asChild || mLastScheduled == nullptr) {
        Task** link = &mCurrentParent->mFirstChild;
        while (*link != nullptr) link = &(*link)->mNextSibling;
        *link = task;
    } else {
        Task* last = mLastScheduled;
        while (last->mSuccessor != nullptr) last = last->mSuccessor;
        last->mSuccessor = task;
    }
    mLastScheduled = task;
    return true;
}

void Scheduler::scheduleRootTask(Task* task, double interval) {
    mCurrentParent = mRoot;
    mLastScheduled = nullptr;
    scheduleTask(task, interval, true);
}

// Negative once the slice has overrun.
double Scheduler::getFrameTimeLeft() const { return mFrameStart + mFrameLength - schedulerNow(); }

bool Scheduler::run() {
    mFrameStart = schedulerNow();
    const double end = mFrameStart + mFrameLength;
    zarn::channelStream() << schedulerLine("Scheduler RUN START at %f\n", mFrameStart);
    bool firstPeek = true;
    // The level only rises: after a step the same level is searched again, and a priority 0 task
    // that turns up during level 1 waits for the next run().
    for (int level = 0; level <= 2;) {
        Task* task = peekFirstTask(firstPeek, level);
        // The due time is compared with the slice's end, not with the present. In a slice of 0.01
        // a task due at start + 0.004 is stepped at once, while one due at start + 0.01 waits.
        // Level 0 goes on after an overrun, the other levels stop.
        if (task == nullptr || !(task->mTime < end) || (level != 0 && schedulerNow() > end)) {
            ++level;
            continue;
        }
        firstPeek = false;
        if (!step(task, level)) return false;
    }
    const double now = schedulerNow();
    zarn::channelStream() << schedulerLine("Scheduler RUN END at %f, total executed time %f\n", now, now - mFrameStart);
    return true;
}

bool Scheduler::step(Task* task, int level) {
    // The flag is still set when a task comes up again only because its children are gone;
    // execute() is then skipped and the task is finished below.
    if (!task->mExecuted) {
        mCurrentParent = task;
        mLastScheduled = nullptr;
        // Set before execute(), so that rescheduleThisTask() inside it can clear the flag again.
        task->mExecuted = true;
        const std::string line = schedulerLine("Scheduler EXECUTE Task[%" PRIxPTR "] %s at %f, priority %d",
                                               reinterpret_cast<uintptr_t>(task), task->mName, schedulerNow(), level);
        zarn::formatDebug("%s", line.c_str());
        zarn::channelStream() << line << '\n';
        task->execute();
        mCurrentParent = mRoot;
        mLastScheduled = nullptr;
        // A task that left the tree in its own step is done with here.
        if (task->mScheduler != this) return true;
    }
    if (task->mSleeping) task->mExecuted = false;
    if (task->mFirstChild != nullptr || !task->mExecuted) {
        task->mTime = mFrameStart + task->mInterval;
        return true;
    }
    if (task == mRoot) return false;
    // Removed first, so done() runs on an idle task whose successor has already taken its place.
    removeTask(task);
    task->done();
    return true;
}

Task* Scheduler::peek(Task* task, bool firstPeek, int priority, double& best) const {
    // Only leaves are candidates, which is what makes a parent wait for its children. Waiting
    // successors are not visited.
    if (task->mFirstChild == nullptr) {
        if (firstPeek) task->mSleeping = false;
        // The whole walk shares `best`, and the strict comparison keeps the first of equals: with
        // leaves due at 3.0, 2.5 and 2.5 the second one is returned.
        if (task->mTime < best && !task->mSleeping && task->mPriority == priority) {
            best = task->mTime;
            return task;
        }
        return nullptr;
    }
    Task* found = nullptr;
    for (Task* child = task->mFirstChild; child != nullptr; child = child->mNextSibling)
        if (Task* candidate = peek(child, firstPeek, priority, best); candidate != nullptr) found = candidate;
    return found;
}

Task* Scheduler::peekFirstTask(bool firstPeek, int priority) {
    double best = 1e100;
    return peek(mRoot, firstPeek, priority, best);
}

// Sets either parent and previous, or predecessor alone. The caller passes all three as null and
// tells the cases apart by predecessor.
bool Scheduler::locate(Task* under, Task* task, Task*& parent, Task*& previous, Task*& predecessor) const {
    Task* before = nullptr;
    for (Task* child = under->mFirstChild; child != nullptr; before = child, child = child->mNextSibling) {
        if (child == task) {
            parent = under;
            previous = before;
            return true;
        }
        for (Task* waiting = child; waiting->mSuccessor != nullptr; waiting = waiting->mSuccessor)
            if (waiting->mSuccessor == task) {
                predecessor = waiting;
                return true;
            }
        if (locate(child, task, parent, previous, predecessor)) return true;
    }
    return false;
}

// The task and everything below it and after it in its chain become idle.
void Scheduler::detach(Task* task) {
    for (Task* child = task->mFirstChild; child != nullptr;) {
        // Both links are read before the inner loop clears them.
        Task* next = child->mNextSibling;
        for (Task* waiting = child; waiting != nullptr;) {
            Task* after = waiting->mSuccessor;
            detach(waiting);
            waiting->mScheduler = nullptr;
            waiting->mNextSibling = nullptr;
            waiting->mSuccessor = nullptr;
            waiting = after;
        }
        child = next;
    }
    task->mFirstChild = nullptr;
}

void Scheduler::removeTask(Task* task) {
    if (task == nullptr || task == mRoot) return;
    Task *parent = nullptr, *previous = nullptr, *predecessor = nullptr;
    if (!locate(mRoot, task, parent, previous, predecessor)) {
        if (task->mScheduler == this) task->mScheduler = nullptr;
        return;
    }
    if (predecessor != nullptr) {
        // A successor still waiting leaves the chain; the rest of the chain closes up.
        predecessor->mSuccessor = task->mSuccessor;
    } else {
        Task** link = previous != nullptr ? &previous->mNextSibling : &parent->mFirstChild;
        if (Task* successor = task->mSuccessor; successor != nullptr) {
            successor->mNextSibling = task->mNextSibling;
            // The successor's interval counts from the due time of the task it replaces: 5.0 and
            // an interval of 0.25 make it due at 5.25.
            successor->mTime = task->mTime + successor->mInterval;
            *link = successor;
        } else {
            *link = task->mNextSibling;
            (previous != nullptr ? previous : parent)->mTime = task->mTime;
        }
    }
    detach(task);
    task->mScheduler = nullptr;
    task->mNextSibling = nullptr;
    task->mSuccessor = nullptr;
    // A task may remove itself in its own step; what it schedules after that goes below the root.
    if (mCurrentParent == task) mCurrentParent = mRoot;
    if (mLastScheduled == task) mLastScheduled = nullptr;
}

void Scheduler::printChildren(const Task* task, int depth) const {
    // The root's children are printed at depth 2, so 4 spaces in, and their children at depth 4, 8
    // spaces in.
    const std::string indent(size_t(2 * depth), ' ');
    std::ostream& out = zarn::channelStream();
    for (const Task* child = task->mFirstChild; child != nullptr; child = child->mNextSibling) {
        out << indent << schedulerLine("Task %s time %f\n", child->mName, child->mTime);
        printChildren(child, depth + 2);
        // Waiting successors are listed without a time, as theirs is set when they move up.
        for (const Task* waiting = child->mSuccessor; waiting != nullptr; waiting = waiting->mSuccessor) {
            out << indent << schedulerLine("Task %s\n", waiting->mName);
            printChildren(waiting, depth + 2);
        }
        out << '\n';
    }
}

void Scheduler::printTaskTree() const {
    zarn::channelStream() << schedulerLine("Task %s time %f\n", mRoot->mName, mRoot->mTime);
    printChildren(mRoot, 2);
}

}  // namespace vosk::qv::ai
