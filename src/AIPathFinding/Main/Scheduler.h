#pragma once
// Runs a tree of tasks within a slice of wall-clock time per call (io::System::getExactTime). The
// root is a plain task the scheduler owns; tasks scheduled while a task's step runs become its
// children (the first) and that child's successors (the later ones). A slice steps the due tasks
// of priority 0, then 1, then 2, earliest due time first; levels 1 and 2 only while the slice has
// time left. Each slice and each step is written to standard output.
#include "AIPathFinding/Main/Task.h"

namespace vosk::qv::ai {

class Scheduler {
public:
    static constexpr double kFrameLength = 0.01;

    Scheduler();
    // Every task still in the tree becomes idle; the root is destroyed.
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Interval -1 schedules the task sleeping (interval 0) until the next slice. The task becomes a
    // child of the current parent when asChild is set or it is the first scheduled in the step,
    // else the successor of the one scheduled last. A task that is already in a tree leaves it
    // first; the current parent itself cannot be scheduled below itself (reported, false).
    bool scheduleTask(Task* task, double interval, bool asChild);
    // The task becomes a child of the root.
    void scheduleRootTask(Task* task, double interval);
    // One slice; false when the root itself completed.
    bool run();
    // The task leaves the tree with its whole subtree: its successor, if any, takes its place.
    void removeTask(Task* task);
    // The due childless task of that priority with the earliest due time; firstPeek wakes the
    // sleeping ones.
    Task* peekFirstTask(bool firstPeek, int priority);
    double getFrameTimeLeft() const;
    void printTaskTree() const;

    Task* getRoot() const { return mRoot; }
    double getFrameStart() const { return mFrameStart; }

private:
    Task* peek(Task* task, bool firstPeek, int priority, double& best) const;
    // Where `task` hangs: its parent and previous sibling, or the task it succeeds. False when it
    // is nowhere in the tree.
    bool locate(Task* under, Task* task, Task*& parent, Task*& previous, Task*& predecessor) const;
    static void detach(Task* task);
    void printChildren(const Task* task, int depth) const;
    // Steps one task; false when it was the root and it completed.
    bool step(Task* task, int level);

    // The root is a plain task held here (no task is deleted through a base pointer).
    Task mRootTask;
    Task* mRoot;
    double mFrameStart = 0.0;
    double mFrameLength = kFrameLength;
    Task* mCurrentParent = nullptr;
    Task* mLastScheduled = nullptr;
};

}  // namespace vosk::qv::ai
