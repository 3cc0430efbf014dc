/*
 * Lists the host's visualisation plug-ins in a table and activates them through the host. A row's
 * number is its index in VisMenuEntries, which is how Activate gets from a row to a plug-in
 * number. Construction, a change of language and an activation all end in Refresh, which fills the
 * table anew. The window doesn't watch the host, so a change made elsewhere shows at the next
 * Refresh.
 */
#include "app/PluginsWindow.h"

#include "app/SkinStyle.h"
#include "vis/VersionSection.h"
#include "vis/VisHost.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace quib {

namespace {

// The order must match the header labels in Retranslate and the texts in Refresh; kColumns stays
// last because it serves as the count.
enum Column { kName, kFile, kVersion, kDescription, kActive, kColumns };

} // namespace

PluginsWindow::PluginsWindow(VisHost& vis)
    : QWidget(nullptr, Qt::Window)
    , vis_(vis)
    , language_([this] { Retranslate(); }) {
    setObjectName("PluginsWindow");
    auto* layout = new QVBoxLayout(this);
    table_ = new QTableWidget(0, kColumns, this);
    table_->setObjectName("Plugins");
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    empty_ = new QLabel(this);
    activate_ = new QPushButton(this);
    activate_->setObjectName("Activate");
    layout->addWidget(table_);
    layout->addWidget(empty_);
    layout->addWidget(activate_, 0, Qt::AlignRight);
    connect(table_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { Activate(row); });
    // currentRow() is -1 when no row is current; Activate ignores that.
    connect(activate_, &QPushButton::clicked, this, [this] { Activate(table_->currentRow()); });
    resize(640, 220);
    // Comes last because it uses the table, the label and the button; it also fills the table for
    // the first time.
    Retranslate();
}

void PluginsWindow::Retranslate() {
    setWindowTitle(i18n::Tr("Плагины"));
    table_->setHorizontalHeaderLabels({i18n::Tr("Название"), i18n::Tr("Файл"), i18n::Tr("Версия"),
                                       i18n::Tr("Описание"), i18n::Tr("Активен")});
    activate_->setText(i18n::Tr("Включить"));
    empty_->setText(i18n::Tr("В папке Vis нет плагинов визуализации."));
    // The cells hold translated text too, the active mark, so new headers alone wouldn't do.
    Refresh();
}

void PluginsWindow::Refresh() {
    const auto& entries = vis_.VisMenuEntries();
    table_->setRowCount(static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const VisMenuEntry& e = entries[i];
        // A file without a readable version section still gets its row, from a default
        // VersionSection.
        const VersionSection version = ReadVersionSection(e.Path).value_or(VersionSection{});
        const QString texts[kColumns] = {
            QString::fromStdString(e.Caption),
            QString::fromStdString(std::filesystem::path(e.Path).filename().string()),
            QString::fromStdString(version.fileVersion),
            QString::fromStdString(version.description),
            vis_.ActiveVis() == e.PluginNumber ? i18n::Tr("да") : QString()};
        for (int c = 0; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            // The file column shows just the name, so its tooltip gives the full path; the others
            // repeat their text, which a narrow column may cut off.
            item->setToolTip(c == kFile ? QString::fromStdString(e.Path) : texts[c]);
            // The table takes ownership and deletes the item it replaces, so repeated refreshes
            // don't pile up items.
            table_->setItem(static_cast<int>(i), c, item);
        }
    }
    table_->resizeColumnsToContents();
    empty_->setVisible(entries.empty());
    activate_->setEnabled(!entries.empty());
}

void PluginsWindow::Activate(int row) {
    const auto& entries = vis_.VisMenuEntries();
    if (row < 0 || row >= static_cast<int>(entries.size()))
        return;
    vis_.VisMenuClick(entries[static_cast<std::size_t>(row)].PluginNumber);
    Refresh();
    table_->selectRow(row);
}

void PluginsWindow::SetSkinPalette(const SkinPalette& palette) {
    ApplySkinStyle(*this, palette);
}

} // namespace quib
