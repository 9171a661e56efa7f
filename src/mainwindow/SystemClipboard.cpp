#include "mainwindow/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScopeGuard>
#include <QScreen>

#include <cstdlib>
#include <string>

#ifdef VINTREL_HAVE_XCB
#include <qpa/qplatformnativeinterface.h>
#include <xcb/xcb.h>
#endif

#include "shared/Errors.h"
#include "shared/Messages.h"

namespace vintrel {
namespace {

#ifdef VINTREL_HAVE_XCB
// The X server's time now, told by a property change on a window of a
// connection of the program's own. Qt's own way (its "gettimestamp") takes the
// first such notice among the events the window has not handled yet, and a
// read of the clipboard in pieces leaves one there from before: a program
// that copied after that read would keep the clipboard.
xcb_timestamp_t ServerTimeNow()
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    const auto disconnect = qScopeGuard([connection] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection) != 0)
        return XCB_CURRENT_TIME;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int k = 0; k < screenNumber && screens.rem > 0; ++k)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return XCB_CURRENT_TIME;
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t events[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(connection, 0, window, screens.data->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, events);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(connection);
    // The connection is the program's alone, so the first notice is this one.
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const bool notice = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
        const xcb_timestamp_t time = notice ? reinterpret_cast<xcb_property_notify_event_t*>(event)->time : 0;
        std::free(event);
        if (notice)
            return time;
    }
    return XCB_CURRENT_TIME;
}
#endif

// On X11 Qt claims the clipboard with the time of the last event it has
// handled, the key press that started a command, say. A program that took the
// clipboard after that moment (while a long conversion kept events waiting, or
// the bridge of XWayland on a paste in a dialog) holds it from a later time,
// and the X server refuses the older claim without a word. The server's time
// now makes the claim the newest, as the last writer wins on any clipboard:
// a copy made by another program during a command gives way to its result,
// which the area shows as well.
void CatchUpWithServerTime()
{
#ifdef VINTREL_HAVE_XCB
    if (QGuiApplication::platformName() != u"xcb")
        return;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (native == nullptr || screen == nullptr)
        return;
    // Handed out under a general type; void (*)() carries it over unchanged.
    const auto setTime = reinterpret_cast<void (*)(QScreen*, xcb_timestamp_t)>(
        reinterpret_cast<void (*)()>(native->nativeResourceFunctionForScreen(QByteArrayLiteral("setapptime"))));
    const xcb_timestamp_t now = ServerTimeNow();
    if (setTime != nullptr && now != XCB_CURRENT_TIME)
        setTime(screen, now);
#endif
}

int refusals = 0;

}  // namespace

TClipboardRefusal::TClipboardRefusal()
{
    ++refusals;
}

TClipboardRefusal::~TClipboardRefusal()
{
    --refusals;
}

void PutOnClipboard(QMimeData* data)
{
    if (refusals > 0) {
        delete data;
        throw EClipboardException(std::string(msg::kCannotOpenClipboard));
    }
    CatchUpWithServerTime();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(data);
    // Qt keeps the data whether or not the system took it; only a clipboard
    // that hands the same data back holds it.
    if (clipboard->mimeData() != data)
        throw EClipboardException(std::string(msg::kCannotOpenClipboard));
}

std::uint32_t X11ClipboardOwner()
{
#ifdef VINTREL_HAVE_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || QGuiApplication::platformName() != u"xcb")
        return XCB_NONE;
    xcb_connection_t* connection = x11->connection();
    static constexpr char kName[] = "CLIPBOARD";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
    if (atom == nullptr)
        return XCB_NONE;
    const auto freeAtom = qScopeGuard([atom] { std::free(atom); });
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    if (owner == nullptr)
        return XCB_NONE;
    const xcb_window_t window = owner->owner;
    std::free(owner);
    return window;
#else
    return 0;
#endif
}

}  // namespace vintrel
