#include "platform/i18n/Catalog.h"

#include <array>

namespace i18n {
namespace {

// One file per part of the program, each a list of {"русский", "English"},
// lines, so that parts add their texts without touching each other's.
constexpr Translation kEntries[] = {
#include "platform/i18n/catalog/Effects.inc"
#include "platform/i18n/catalog/MainCommands.inc"
#include "platform/i18n/catalog/MainWindow.inc"
#include "platform/i18n/catalog/Options.inc"
#include "platform/i18n/catalog/PlayListManagement.inc"
#include "platform/i18n/catalog/PlayListWindow.inc"
#include "platform/i18n/catalog/RadioAndDisc.inc"
#include "platform/i18n/catalog/UiPolish.inc"
#include "platform/i18n/catalog/WindowIdentity.inc"
};

} // namespace

std::span<const Translation> EnglishCatalog() {
    return kEntries;
}

} // namespace i18n
