#pragma once
// A test that a query of the information grids puts to each record it finds.
namespace vosk::qv::ai {

class Information;

class IAIInformationGridPredicate {
public:
    virtual ~IAIInformationGridPredicate() = default;
    virtual bool includeInformation(Information* information) const = 0;
};

}  // namespace vosk::qv::ai
