#pragma once
// A step of work that a scheduler runs and may run again. Scheduled tasks form a tree: a task
// with children waits for them, and a completed task hands its place to its successor. Until a
// scheduler takes a task it is idle: not due, named "Task", priority 0.
namespace vosk::qv::ai {

class Scheduler;

class Task {
public:
    Task() = default;
    // No task is deleted through a base pointer: the owners hold them by value. A task still in a
    // scheduler's tree leaves it, with its subtree.
    ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // One step of work.
    virtual void execute() {}
    // Called once when the task completes.
    virtual void done() {}
    // Leaves the scheduler's tree with the whole subtree; an idle task has none to leave.
    virtual void abort();

    // Schedules `task` with this task's scheduler (false without one), as Scheduler::scheduleTask.
    bool scheduleTask(Task* task, double interval, bool asChild);
    // Runs this task again `interval` seconds after the start of the slice: with -1 it sleeps until
    // the next slice.
    void rescheduleThisTask(double interval);
    // Executed, and no child left to wait for.
    bool taskIsDone() const { return mExecuted && mFirstChild == nullptr; }
    const char* getName() const { return mName; }
    // 0 runs in every slice, 1 and 2 only while the slice has time left; above 1 is 2.
    void setPriority(int priority) { mPriority = priority > 1 ? 2 : priority; }
    int getPriority() const { return mPriority; }
    // The scheduler's time left in the current slice (0 without a scheduler).
    double getTimeLeft() const;

    // The task's place in its scheduler, as the tree holds it.
    Scheduler* getScheduler() const { return mScheduler; }
    double getTime() const { return mTime; }
    double getInterval() const { return mInterval; }
    bool isSleeping() const { return mSleeping; }
    Task* getFirstChild() const { return mFirstChild; }
    Task* getNextSibling() const { return mNextSibling; }
    Task* getSuccessor() const { return mSuccessor; }

protected:
    double mTime = 0.0;
    const char* mName = "Task";
    Scheduler* mScheduler = nullptr;
    Task* mSuccessor = nullptr;
    Task* mNextSibling = nullptr;
    Task* mFirstChild = nullptr;
    double mInterval = 0.0;
    bool mSleeping = false;
    bool mExecuted = false;
    int mPriority = 0;

private:
    friend class Scheduler;
    // Interval -1 is 0 and sleeping.
    void takeInterval(double interval);
};

}  // namespace vosk::qv::ai
