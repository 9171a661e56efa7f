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

// On X11 Qt claims the clipboard with the time of the last event it has
// handled, the key press that started a command, say. A program that took the
// clipboard after that moment (while a long conversion kept events waiting, or
// the bridge of XWayland on a paste in a dialog) holds it from a later time,
// and the X server refuses the older claim without a word. The server's time
// now makes the claim the newest, as the last writer wins on any clipboard.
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
    const auto now = static_cast<xcb_timestamp_t>(
        reinterpret_cast<quintptr>(native->nativeResourceForScreen(QByteArrayLiteral("gettimestamp"), screen)));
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
