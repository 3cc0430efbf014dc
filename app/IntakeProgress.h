#pragma once

#include "platform/i18n/Tr.h"
#include "platform/ui/Window.h"
#include "skin/files/SkinPalette.h"

namespace ui {
class PaintBox;
}

namespace quib {

// The small window that shows how far a long intake of files has come: "k из n" and a bar.
class IntakeProgress : public ui::Window {
public:
    IntakeProgress();

    void Start(int total);
    void Step(int done);
    void Finish();
    int Done() const { return done_; }
    int Total() const { return total_; }

    // The skin's colours for the face, the text and the bar or button.
    void SetPalette(const SkinPalette& palette);

private:
    void Draw();

    SkinPalette palette_;
    ui::PaintBox* page_;
    int done_ = 0;
    int total_ = 0;
    i18n::LanguageSubscription language_{[this] {
        SetCaption(i18n::Tr("Добавление файлов"));
        Draw();
    }};
};

} // namespace quib
