/*
 * Gives access to the button icons as shared, read-only sprites. Callers may keep a pointer to
 * one, as KeyContent does, without owning or freeing it, and pick its colour when they pass it to
 * Stamp.
 */
#pragma once

#include "tools/skinart/Art.h"

// The button icons, drawn pixel by pixel for their small sizes.
namespace quib::skinart::icons {

const Sprite& Play();
const Sprite& Pause();
const Sprite& Stop();
const Sprite& Previous();
const Sprite& Next();
const Sprite& Eject();
const Sprite& Menu();
const Sprite& Minimise();
const Sprite& Close();
const Sprite& Pin();
const Sprite& PinDown();
const Sprite& Speaker();
const Sprite& SpeakerMuted();
const Sprite& Repeat();
const Sprite& Shuffle();
const Sprite& Moon();
const Sprite& Plus();
const Sprite& Minus();
const Sprite& Gear();
const Sprite& Sort();
const Sprite& Search();
const Sprite& Lists();
const Sprite& Dots();
const Sprite& SmallLeft();
const Sprite& SmallRight();
const Sprite& Note();

} // namespace quib::skinart::icons
