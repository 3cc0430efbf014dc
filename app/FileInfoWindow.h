#pragma once

#include "app/TextWindow.h"
#include "playlist/FileDetails.h"

namespace ui {
class TextField;
}

namespace quib {

// "Инфо о файле": the details of one file as rows, and its path in a field below them where
// it can be selected and copied.
class FileInfoWindow : public TextWindow {
public:
    FileInfoWindow();

    void ShowDetails(FileDetails details);
    const FileDetails& Details() const { return details_; }
    ui::TextField& PathField() { return *path_; }

private:
    std::vector<TextRow> DetailRows() const;
    void PlacePathField();

    FileDetails details_;
    ui::TextField* path_;
    i18n::LanguageSubscription placeAgain_{[this] { PlacePathField(); }};
};

} // namespace quib
