#pragma once
// The AI's behaviour vocabulary: the names of the behaviour ids, the named urgency curves the
// settings scripts define, and the 20 behaviour types it builds behaviours of, each with its plan
// generator. There is one while the AI module lives. Names are exact and case-sensitive.
#include <list>
#include <map>
#include <string>
#include <vector>

#include "AI/IBotBehaviourNames.h"

namespace vosk::qv::ai {

class BotBehaviour;
class UrgeCurve;

// Builds one behaviour of one type: (id, plan-generator name, priority, bit list, curve, inhibitors).
class BBCreateFunction {
public:
    virtual ~BBCreateFunction() = default;
    virtual BotBehaviour* operator()(int id, const std::string& generatorName, int priority,
                                     std::list<unsigned char> bits, UrgeCurve* curve, float* inhibitors) = 0;
};

class BotBehaviourManager : public IBotBehaviourNames {
public:
    // Registers the 20 types; the newest manager is the instance (a second one is reported).
    BotBehaviourManager();
    ~BotBehaviourManager() override;
    BotBehaviourManager(const BotBehaviourManager&) = delete;
    BotBehaviourManager& operator=(const BotBehaviourManager&) = delete;

    static BotBehaviourManager* getInstance() { return m_instance; }

    // Legal ids are 0 to the settings' number of behaviours less one; others are warned about.
    void setBehaviourName(int id, std::string name);
    // -1 for a name no id bears.
    int getBehaviourId(const std::string& name) const override;
    // "" (warned) for an id outside the table of names.
    std::string getBehaviourName(int id) const;
    // One behaviour of the type, or null with the reason in `error`. An unknown curve is warned
    // about and the behaviour made without one; the mask's set bits make the bit list.
    BotBehaviour* create(const std::string& behaviourName, const std::string& typeName,
                         const std::string& generatorName, int priority, int mask, const std::string& curveName,
                         float* inhibitors, std::string& error);
    std::string createUCConstant(const std::string& name, float value);
    std::string createUCLinear(const std::string& name, float a, float b);
    std::string createUCXInverse(const std::string& name, float a, float b, float c, float d);
    // The curve of a name, or null.
    UrgeCurve* getUrgeCurve(const std::string& name) const;
    // The factory registered under a kind name, or null.
    BBCreateFunction* getCreateFunction(const std::string& typeName) const;
    // The registered type names, in byte order.
    std::vector<std::string> getTypeNames() const;
    // Forgets names and curves; the types stay. True.
    virtual bool reset();

    inline static BotBehaviourManager* m_instance = nullptr;

private:
    void addCurve(const std::string& name, UrgeCurve* curve);

    std::map<std::string, BBCreateFunction*> m_types;
    std::map<std::string, int> m_namesToIds;
    std::vector<std::string> m_idsToNames;
    std::map<std::string, UrgeCurve*> m_curves;
    // Curves whose name was defined again: behaviours built before may still use them, so they
    // live until the reset.
    std::vector<UrgeCurve*> m_replacedCurves;
};

}  // namespace vosk::qv::ai
