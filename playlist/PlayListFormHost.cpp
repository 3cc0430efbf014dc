/*
 * Connects the playlist window to the main window by forwarding its calls to the form and the
 * form's engine.
 */
#include "app/MainWindow.h"
#include "playlist/PlayListWindow.h"

namespace quib {

namespace {

// The playlist window's view of the program's main window.
class FormPlayListHost : public PlayListHost {
public:
    explicit FormPlayListHost(TQuibForm& form)
        : form_(form) {}

    gfx::Rect MainWindowBounds() const override { return form_.Bounds(); }
    void SetInfoBar(int position, const std::string& text, int position2) override {
        form_.SetInfoBar(position, text, position2);
    }
    bool PlayFile(const std::string& fileName) override {
        return form_.Engine().PlayFile(fileName);
    }

private:
    // Not owned: the form has to outlive this object.
    TQuibForm& form_;
};

} // namespace

// Delegates to the constructor that takes a host, handing over ownership of the adapter.
TQuibPlayList::TQuibPlayList(SharedState& state, TQuibForm& mainWindow)
    : TQuibPlayList(state, std::make_unique<FormPlayListHost>(mainWindow)) {}

} // namespace quib
