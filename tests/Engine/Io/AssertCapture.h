#pragma once
// Collects the assertion reports and channel output raised while it lives.
#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"

namespace korrin_test {

struct Report {
    std::string expression;
    std::string message;
    std::string path;
    int line = 0;
};

class AssertCapture {
public:
    AssertCapture() {
        vosk::zarn::Debug::flushPending();
        reports().clear();
        vosk::zarn::setDebugCallback(vosk::zarn::DTAssert, &AssertCapture::onReport);
        vosk::zarn::setChannelStream(&mOut);
    }
    ~AssertCapture() {
        vosk::zarn::Debug::flushPending();
        vosk::zarn::setDebugCallback(vosk::zarn::DTAssert, nullptr);
        vosk::zarn::setChannelStream(nullptr);
    }
    // The reports delivered so far (the last one is delivered by this call).
    const std::vector<Report>& get() {
        vosk::zarn::Debug::flushPending();
        return reports();
    }
    // Forgets the reports delivered so far (a fixture's own, made before the test looks).
    void clear() {
        vosk::zarn::Debug::flushPending();
        reports().clear();
    }
    std::string expressions() {
        std::string all;
        for (const Report& r : get()) all += r.expression + "|" + r.message + ";";
        return all;
    }
    // The same, leaving out the reports of the expressions given.
    std::string expressionsBut(std::initializer_list<const char*> left) {
        std::string all;
        for (const Report& r : get())
            if (std::find(left.begin(), left.end(), r.expression) == left.end())
                all += r.expression + "|" + r.message + ";";
        return all;
    }
    std::string output() const { return mOut.str(); }

private:
    static std::vector<Report>& reports() {
        static std::vector<Report> r;
        return r;
    }
    static void onReport(vosk::zarn::DebugType, const std::string&, const std::string&, int line,
                         const std::string& expression, const std::string& message, const std::string& sourcePath) {
        reports().push_back({expression, message, sourcePath, line});
    }
    std::ostringstream mOut;
};

// The reports but those the AI makes of a stand-in object for lacking the geometry and the physics
// node a real body has, and the player-control part of a real unit.
inline std::string reportsButOfStandInBodies(AssertCapture& capture) {
    return capture.expressionsBut(
        {"pGeometry", "pGeometry != __null", "IAIEnvironment::getInstance()->getFirstGeometry(mpObject->getObject())",
         "physicsNode", "getPlayerControlObject(mpObject->getObject()) != __null", "polygon"});
}

}  // namespace korrin_test
