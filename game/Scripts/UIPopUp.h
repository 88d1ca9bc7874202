#pragma once
// The texts a pointable object shows in the pop-up, and the unit that owns it.
#include <string>

#include "engine/Engine.h"

class Unit;

class UIPopUp : public engine::Component {
  public:
    void AssignStrings(const std::string& primary, const std::string& secondaryString,
                       const engine::Ref<Unit>& assignedUnit);

    const std::string& PrimaryString() const { return _primaryString; }
    const std::string& SecondaryString() const { return _secondaryString; }
    engine::Ref<Unit> AssignedUnit() const { return _assignedUnit; }

  private:
    std::string _primaryString;
    std::string _secondaryString;
    engine::Ref<Unit> _assignedUnit;
};
