#pragma once
// The extra item offer a watched video gives the player in its turn: asked for with the HUD's
// reward button, or won on the title's reward prompt. Off the device, where no host plays the
// video and it counts as watched at once, a round gives at most one; on the device the host's
// answer stands. A reward that cannot be given at once (not the player's turn, or the round's
// one already given, or no match on) is kept, one at most, for the player's next turn.
namespace ExtraItemOffer {

// The reward button: asks the host for a video when an offer can be had now; its reward is
// Grant. False when nothing was asked for.
bool Request();
// A watched video's reward: the offer now, or kept for the player's next turn.
void Grant();
// At the start of the player's turn: a kept reward becomes the offer, when the round allows.
void GiveKept();
// A reward is waiting for the player's next turn.
bool Kept();

}  // namespace ExtraItemOffer
