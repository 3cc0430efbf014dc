/*
 * Asks the X server where a window's top-left corner lies on the root window, and gives nothing
 * when there is no X11 connection, no native window or no reply.
 */
#include "platform/ui/RealWindowOrigin.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace ui {

std::optional<gfx::Point> RealWindowOrigin(const QWidget& topLevel) {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // winId would create a native window for a widget that has none, so such a widget is turned
    // away first.
    if (!x11 || !topLevel.testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t window = static_cast<xcb_window_t>(topLevel.winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto cookie = xcb_translate_coordinates(connection, window, root, 0, 0);
    // The caller owns an xcb reply and must release it with free.
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
        xcb_translate_coordinates_reply(connection, cookie, nullptr), &std::free);
    if (!reply)
        return std::nullopt;
    return gfx::Point{reply->dst_x, reply->dst_y};
}

} // namespace ui
