/*
 * Gives the window its name, translated caption and client size on construction.
 */
#include "app/AboutWindow.h"

namespace quib {

AboutWindow::AboutWindow()
    : ui::Window(ui::WindowStyle::Tool) {
    SetName("AboutForm");
    SetCaption(i18n::Tr("О программе"));
    SetClientSize(310, 245);
}

} // namespace quib
