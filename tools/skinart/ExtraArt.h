#pragma once

#include "tools/skinart/SkinArt.h"

namespace quib::skinart {

// menu.bmp, the credits header about.bmp, the level meter's face "VUMM", Analog.bmp and the
// splash picture.
void AddMenuPicture(std::vector<Picture>& out);
void AddCreditsPicture(std::vector<Picture>& out);
void AddMeterPictures(std::vector<Picture>& out);
void AddSplashPicture(std::vector<Picture>& out);

} // namespace quib::skinart
