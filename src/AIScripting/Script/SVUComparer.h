#pragma once
// The comparer updaters: each run compares the current values of two script variables of one type
// and writes the truth into a Bool variable, which may be one of the two (both are read before the
// write). Bots compare by identity, and for the ordering kinds by address with no bot first; floats
// exactly, a NaN making every kind false but NotEqual; handles unsigned, ints signed. A compare
// type outside the table is kept and reported at each run, the result left as it was.
#include "AIScripting/IAIScriptVariableUpdater.h"
#include "AIScripting/Script/AIScriptVariable.h"

namespace vosk::qv::ai {

class Bot;

template <class T>
class SVUComparer final : public IAIScriptVariableUpdater {
public:
    SVUComparer(SVUCompareType type, AIScriptVariable<T>* first, AIScriptVariable<T>* second,
                AIScriptVariable<bool>* result)
        : IAIScriptVariableUpdater(SVUTComparer), m_compareType(type), m_firstVariable(first), m_secondVariable(second),
          m_resultVariable(result) {}
    void execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) override;
    SVUCompareType getCompareType() const { return m_compareType; }

private:
    SVUCompareType m_compareType;
    AIScriptVariable<T>* m_firstVariable;
    AIScriptVariable<T>* m_secondVariable;
    AIScriptVariable<bool>* m_resultVariable;
};

extern template class SVUComparer<bool>;
extern template class SVUComparer<Bot*>;
extern template class SVUComparer<float>;
extern template class SVUComparer<unsigned int>;
extern template class SVUComparer<int>;

}  // namespace vosk::qv::ai
