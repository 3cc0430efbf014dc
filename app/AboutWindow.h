#pragma once

#include "platform/i18n/Tr.h"
#include "platform/ui/Window.h"

namespace quib {

// An empty window "О программе" of 310 x 245 that the program creates at start and never
// shows.
class AboutWindow : public ui::Window {
public:
    AboutWindow();

private:
    i18n::LanguageSubscription language_{[this] { SetCaption(i18n::Tr("О программе")); }};
};

} // namespace quib
