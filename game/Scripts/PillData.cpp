/*
 * Fills one pill kind from its authored fields; PillManager reads the three counts when it checks
 * its rounds, PillContainer when a box opens.
 */
#include "game/Scripts/PillData.h"

#include "engine/Content.h"

void PillData::Read(engine::Fields& fields) {
    fields.Get("numberOfPills", numberOfPills);
    fields.Get("numberOfDeathPills", numberOfDeathPills);
    fields.Get("numberOfHealthPills", numberOfHealthPills);
    fields.Get("pillName", pillName);
    fields.Get("toleranceInfluence", toleranceInfluence);
    fields.Get("description", description);
    fields.Get("influenceVeins", influenceVeins);
    fields.Get("influenceBumps", influenceBumps);
}
