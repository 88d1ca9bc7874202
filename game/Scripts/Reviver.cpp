/*
 * Switches the animator bool "Activate" on and off; Start must have fetched the animator first.
 */
#include "game/Scripts/Reviver.h"

void Reviver::Start() {
    _reviverAnim = GetComponent<engine::Animator>();
}

void Reviver::Activate() {
    _reviverAnim->SetBool("Activate", true);
}

void Reviver::DeActivate() {
    _reviverAnim->SetBool("Activate", false);
}
