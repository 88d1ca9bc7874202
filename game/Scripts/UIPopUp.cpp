/*
 * Stores both pop-up texts and the owning unit in one call, replacing the previous ones, and logs
 * the two texts joined.
 */
#include "game/Scripts/UIPopUp.h"

#include "game/Scripts/Unit.h"

void UIPopUp::AssignStrings(const std::string& primary, const std::string& secondaryString,
                            const engine::Ref<Unit>& assignedUnit) {
    engine::Log::Info(primary + secondaryString);
    _primaryString = primary;
    _secondaryString = secondaryString;
    _assignedUnit = assignedUnit;
}
