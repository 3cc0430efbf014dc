/*
 * Shows one file's details as translated caption and value rows, with the path in a text field
 * under them. The constructor hands the base a callback that runs DetailRows, which reads
 * details_. ShowDetails therefore stores the new details first, then refreshes the rows, and
 * places the field last, because its top comes from RowsBottom.
 */
#include "app/FileInfoWindow.h"

#include "platform/ui/TextField.h"
#include "playlist/TrackText.h"

namespace quib {

namespace {

using i18n::Tr;
using i18n::TrNoop;

constexpr int kFieldHeight = 22;
constexpr int kMargin = 10;

std::string OrUnknown(const std::string& text) {
    return text.empty() ? std::string(Tr("нет данных")) : text;
}

std::string Number(int value, const char* unit) {
    // Zero and negative values mean that the figure is not known. The unit arrives untranslated,
    // marked by TrNoop at the caller, and is translated here: 320 gives "320 кбит/с".
    if (value <= 0)
        return Tr("нет данных");
    return std::to_string(value) + " " + Tr(unit);
}

std::string ChannelsText(int channels) {
    if (channels == 1)
        return Tr("моно");
    if (channels == 2)
        return Tr("стерео");
    return Number(channels, TrNoop("каналов"));
}

} // namespace

FileInfoWindow::FileInfoWindow()
    : TextWindow(
          "FileInfoForm", [] { return std::string(Tr("Инфо о файле")); },
          [this] { return DetailRows(); })
    , path_(new ui::TextField(this)) {
    path_->SetName("PathField");
    SetExtraHeight(kFieldHeight + kMargin);
    // The row callback reads details_, which is constructed after the base class, so the first
    // Refresh waits for the constructor body.
    Refresh();
    PlacePathField();
}

std::vector<TextRow> FileInfoWindow::DetailRows() const {
    const FileDetails& d = details_;
    std::vector<TextRow> rows;
    rows.push_back({Tr("Название композиции"), OrUnknown(d.title)});
    rows.push_back({Tr("Исполнитель"), OrUnknown(d.artist)});
    rows.push_back({Tr("Альбом"), OrUnknown(d.album)});
    rows.push_back({Tr("Год"), OrUnknown(d.year)});
    rows.push_back({Tr("Жанр"), OrUnknown(d.genre)});
    rows.push_back({Tr("Номер трека"), OrUnknown(d.trackNumber)});
    rows.push_back({Tr("Формат"), OrUnknown(d.format)});
    rows.push_back({Tr("Кодек"), OrUnknown(d.codec)});
    // The decodable flag decides here, not the length, so a decodable file of zero seconds still
    // shows a time.
    rows.push_back(
        {Tr("Длительность"), d.decodable ? FormatTime(d.seconds) : std::string(Tr("нет данных"))});
    rows.push_back({Tr("Битрейт"), Number(d.bitRate, TrNoop("кбит/с"))});
    rows.push_back({Tr("Частота"), Number(d.sampleRate, TrNoop("Гц"))});
    rows.push_back(
        {Tr("Каналы"), d.channels > 0 ? ChannelsText(d.channels) : std::string(Tr("нет данных"))});
    rows.push_back({Tr("Размер"), d.exists ? std::to_string(d.bytes) + " " + Tr("байт")
                                           : std::string(Tr("файл не найден"))});
    rows.push_back({Tr("Изменён"), OrUnknown(d.modified)});
    // The value stays empty because path_ shows the path below this row.
    rows.push_back({Tr("Путь"), ""});
    return rows;
}

void FileInfoWindow::ShowDetails(FileDetails details) {
    details_ = std::move(details);
    path_->SetText(details_.path);
    Refresh();
    PlacePathField();
}

void FileInfoWindow::PlacePathField() {
    path_->SetBounds(
        gfx::Rect::FromSize(kMargin, RowsBottom(), Width() - 2 * kMargin, kFieldHeight));
}

} // namespace quib
