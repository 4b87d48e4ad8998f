#pragma once
// A step of work that a scheduler runs and may run again. Scheduled tasks form a tree: a task
// with children waits for them, and a completed task hands its place to its successor. Until a
// scheduler takes a task it is idle: not due, named "Task", priority 0.
namespace vosk::qv::ai {

class Scheduler;

class Task {
public:
    Task() = default;
    // No task of this base is deleted through a base pointer: the owners hold them by value.
    ~Task() { abort(); }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    virtual void execute() {}
    virtual void done() {}
    // Leaves the scheduler; an idle task has none to leave.
    virtual void abort() { mScheduler = nullptr; }

    const char* getName() const { return mName; }
    void setPriority(int priority) { mPriority = priority > 1 ? 2 : priority; }
    int getPriority() const { return mPriority; }
    bool taskIsDone() const { return mExecuted && mFirstChild == nullptr; }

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
};

}  // namespace vosk::qv::ai
