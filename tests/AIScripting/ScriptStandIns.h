#pragma once
// Stand-ins for bot-script statements, updaters and variables whose answers a test gives, and the
// AI clock the executer reads. Each records its runs and its destruction in a shared log.
#include <functional>
#include <string>
#include <vector>

#include "AI/IAITimer.h"
#include "AIScripting/IAIScriptFlow.h"
#include "AIScripting/IAIScriptVariable.h"
#include "AIScripting/IAIScriptVariableUpdater.h"

namespace korrin_test {

// The AI clock: `now` for every read, moving on by `stepPerRead` after each.
struct ScriptClock final : vosk::qv::ai::IAITimer {
    float getGameTime() const override {
        const float t = now;
        now += stepPerRead;
        return t;
    }
    float getTimeIncrease() const override { return 0.1f; }
    double getUpdateTime() const override { return 0; }
    mutable float now = 10;
    float stepPerRead = 0;
};

// What one execution reports.
struct Answer {
    bool finished = false;
    bool stop = false;
    bool ok = true;
    int child = -1;
    const char* text = nullptr;  // replaces the message when given
};
inline Answer completes(const char* text = nullptr, bool ok = true) { return {true, true, ok, -1, text}; }
inline Answer waits(const char* text = nullptr) { return {false, true, true, -1, text}; }
inline Answer starts(int child) { return {false, false, true, child, nullptr}; }

struct ScriptLog {
    std::string runs;       // "name@time " per execution
    std::string destroyed;  // "name " per destruction
};

// A statement of a tree: owns the children it is given; each execution asks `answer`.
class StandInStatement final : public vosk::qv::ai::IAIScriptFlow {
public:
    using Rule = std::function<Answer(StandInStatement& self, float time)>;
    StandInStatement(ScriptLog& log, std::string name, Rule answer, std::vector<IAIScriptStatement*> children = {})
        : m_log(log), m_name(std::move(name)), m_answer(std::move(answer)), m_children(std::move(children)) {}
    ~StandInStatement() override {
        m_log.destroyed += m_name + " ";
        for (IAIScriptStatement* child : m_children) delete child;
    }
    void execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) override {
        m_log.runs += m_name + "@" + std::to_string(int(time * 100)) + " ";
        const Answer a = m_answer(*this, time);
        finished = a.finished;
        stop = a.stop;
        ok = a.ok;
        childIndex = a.child;
        if (a.text != nullptr) message = a.text;
    }
    IAIScriptStatement* getChild(int index) override {
        return index >= 0 && index < int(m_children.size()) ? m_children[size_t(index)] : nullptr;
    }
    vosk::qv::ai::ScriptFlowType getType() const override { return vosk::qv::ai::SFTSerial; }
    bool isCloseable() const override { return true; }
    bool isClosed() const override { return false; }
    bool canAddStatement() const override { return false; }
    bool addStatement(IAIScriptStatement*) override { return false; }
    int getFirstChildIndex() const override { return m_children.empty() ? -1 : 0; }
    IAIScriptStatement* getFirstChildAndIndex(int& index) override {
        index = 0;
        return getNextChildAndIndex(index);
    }
    IAIScriptStatement* getNextChildAndIndex(int& index) override {
        IAIScriptStatement* child = getChild(index);
        index = child != nullptr ? index + 1 : -1;
        return child;
    }
    float& lastExecutionTime() { return m_lastExecutionTime; }

private:
    ScriptLog& m_log;
    std::string m_name;
    Rule m_answer;
    std::vector<IAIScriptStatement*> m_children;
};

// The same answer on every execution.
inline StandInStatement::Rule always(Answer a) {
    return [a](StandInStatement&, float) { return a; };
}
// A flow that starts child 0 once per AI game time and completes when executed again at that time:
// the way the flows tell that their child has just completed.
inline StandInStatement::Rule oncePerTime() {
    return [](StandInStatement& self, float time) {
        if (time > self.lastExecutionTime()) {
            self.lastExecutionTime() = time;
            return starts(0);
        }
        return completes();
    };
}

class StandInUpdater final : public vosk::qv::ai::IAIScriptVariableUpdater {
public:
    StandInUpdater(ScriptLog& log, std::string name)
        : IAIScriptVariableUpdater(vosk::qv::ai::SVUTTime), m_log(log), m_name(std::move(name)) {}
    ~StandInUpdater() override { m_log.destroyed += m_name + " "; }
    void execute(bool& finished, bool& stop, bool& ok, float time, int&, std::string& message) override {
        m_log.runs += m_name + "@" + std::to_string(int(time * 100)) + " ";
        message = m_name;
        finished = stop = ok = true;
    }

private:
    ScriptLog& m_log;
    std::string m_name;
};

class StandInVariable final : public vosk::qv::ai::IAIScriptVariable {
public:
    StandInVariable(ScriptLog& log, const std::string& name, std::string tag)
        : IAIScriptVariable(vosk::qv::ai::VTFloat, name), m_log(log), m_tag(std::move(tag)) {}
    ~StandInVariable() override { m_log.destroyed += m_tag + " "; }
    const std::string& tag() const { return m_tag; }

private:
    ScriptLog& m_log;
    std::string m_tag;
};

}  // namespace korrin_test
