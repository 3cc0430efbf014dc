#pragma once

#include "platform/i18n/Tr.h"
#include "skin/files/SkinPalette.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace quib {

class VisHost;

// "Плагины": the loaded visualisation plug-ins with name, file, version and description
// (from each file's ".quib_version" section) and which one is active. Choosing one (a
// double-click on its row or "Включить") activates it as the visualisation menu does.
// The table is "Plugins", the button "Activate". UI thread only.
class PluginsWindow : public QWidget {
public:
    explicit PluginsWindow(VisHost& vis);

    // Fills the table from the host: the list and the active mark as they are now.
    void Refresh();
    void Activate(int row);
    void SetSkinPalette(const SkinPalette& palette);

private:
    void Retranslate();

    VisHost& vis_;
    QTableWidget* table_ = nullptr;
    QPushButton* activate_ = nullptr;
    QLabel* empty_ = nullptr;
    i18n::LanguageSubscription language_;
};

} // namespace quib
