#pragma once

#include "skin/files/SkinPalette.h"

class QWidget;

namespace quib {

// Gives an ordinary widget window the skin's colours: a palette and a style sheet for its
// fields, buttons, sliders and lists.
void ApplySkinStyle(QWidget& window, const SkinPalette& palette);

} // namespace quib
