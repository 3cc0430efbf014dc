/*
 * Colours a window and the widgets in it from a skin's palette. ApplySkinStyle converts four skin
 * colours, sets them as the Qt palette, then builds a style sheet from the same four, so widgets
 * drawn from either source match.
 */
#include "app/SkinStyle.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>

namespace quib {

namespace {

// The three-argument QColor is fully opaque.
QColor ToQColor(gfx::Color c) {
    return QColor(gfx::RedOf(c), gfx::GreenOf(c), gfx::BlueOf(c));
}

} // namespace

void ApplySkinStyle(QWidget& window, const SkinPalette& p) {
    const QColor windowColour = ToQColor(p.window), field = ToQColor(p.field);
    const QColor text = ToQColor(p.text), accent = ToQColor(p.accent);
    QPalette palette;
    palette.setColor(QPalette::Window, windowColour);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, field);
    palette.setColor(QPalette::AlternateBase, windowColour);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, field);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, text);
    window.setPalette(palette);
    // Makes Qt fill the window with the palette's Window colour before painting.
    window.setAutoFillBackground(true);
    // The places are %1 window, %2 text, %3 field and %4 accent, so the order of the arguments
    // matters; name() writes each as #rrggbb. The slider handle's margin of -4px lets it stand out
    // on both sides of the groove: 4 + 4 + 4 gives its 12px.
    const QString sheet =
        QString("QWidget { background: %1; color: %2; }"
                "QLineEdit, QComboBox, QSpinBox, QDoubleSpinBox, QListWidget, QTableWidget {"
                " background: %3; border: 1px solid %4; }"
                "QPushButton { background: %3; border: 1px solid %4; padding: 3px 10px; }"
                "QPushButton:hover { border-color: %2; }"
                "QCheckBox::indicator { width: 11px; height: 11px; border: 1px solid %4;"
                " background: %3; }"
                "QCheckBox::indicator:checked { background: %4; }"
                "QComboBox { min-width: 9em; }"
                "QSlider::groove:vertical { background: %3; width: 4px; }"
                "QSlider::groove:horizontal { background: %3; height: 4px; }"
                "QSlider::handle { background: %4; width: 12px; height: 12px; margin: -4px; }"
                "QComboBox QAbstractItemView, QListWidget::item:selected,"
                " QTableWidget::item:selected { selection-background-color: %4; }")
            .arg(windowColour.name(), text.name(), field.name(), accent.name());
    // Replaces the window's earlier sheet, so applying another skin does not pile up rules.
    window.setStyleSheet(sheet);
}

} // namespace quib
