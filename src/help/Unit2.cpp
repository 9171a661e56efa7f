#include "help/Unit2.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextOption>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <chrono>

#ifdef VINTREL_HAVE_XCB
#include <cstdlib>
#include <xcb/xcb.h>
#endif

#include "app/DesignedFonts.h"
#include "app/DialogFrame.h"
#include "app/Keys.h"
#include "app/WaylandDesktop.h"
#include "shared/Language.h"

namespace vintrel {

TfdlgHelp* fdlgHelp = nullptr;

namespace {

constexpr int kClientWidth = 452;
constexpr int kClientHeight = 333;
constexpr int kPanelHeight = 32;
constexpr QRect kOKButton{185, 3, 80, 25};

constexpr Qt::WindowFlags kFrame = kDialogFrame | Qt::WindowStaysOnTopHint;

// The resource is a text file whose last line ends in a line break; the area
// holds the lines themselves, so that break would show as an empty last line.
QString LoadHelpText()
{
    QFile file(ProgramLanguage() == TLanguage::English ? QStringLiteral(":/vintrel/help/HelpText_en.txt")
                                                       : QStringLiteral(":/vintrel/help/HelpText.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

bool IsEnterOrEsc(const QKeyEvent* key)
{
    return IsEnter(key) || key->key() == Qt::Key_Escape;
}

}  // namespace

QPoint CentredFramePosition(const QRect& area, QSize inside, const QMargins& frame, QSize guess)
{
    const bool told = !frame.isNull() && !FrameIsBeingBuilt(frame);
    const QSize outer = inside +
                        (told ? QSize(frame.left() + frame.right(), frame.top() + frame.bottom()) : guess);
    return {area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2};
}

TfdlgHelp::TfdlgHelp(QWidget* owner)
    : QDialog(owner, kFrame), recheck_(*this, [this] {
          if (!centreOn_.isNull() && isVisible())
              Centre();
      })
{
    setObjectName(QStringLiteral("fdlgHelp"));
    setWindowTitle(QStringLiteral("HELP"));
    setWindowModality(Qt::ApplicationModal);
    setFont(DesignedWindowFont());
    setFixedSize(kClientWidth, kClientHeight);

    mmoHelpContent = new QPlainTextEdit(this);
    mmoHelpContent->setObjectName(QStringLiteral("mmoHelpContent"));
    mmoHelpContent->setGeometry(0, 0, kClientWidth, kClientHeight - kPanelHeight);
    mmoHelpContent->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    QPalette palette = mmoHelpContent->palette();
    palette.setColor(QPalette::All, QPalette::Base, Qt::white);
    mmoHelpContent->setPalette(palette);
    mmoHelpContent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoHelpContent->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmoHelpContent->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Japanese prose has no blanks to break at.
    mmoHelpContent->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mmoHelpContent->setTabChangesFocus(true);
    mmoHelpContent->setReadOnly(true);
    // Read-only still lets the caret move and select, so the text can be copied
    // from the keyboard as well.
    mmoHelpContent->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    mmoHelpContent->setPlainText(LoadHelpText());
    mmoHelpContent->installEventFilter(this);

    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("Panel1"));
    strip->setFrameStyle(QFrame::NoFrame);
    strip->setFocusPolicy(Qt::NoFocus);
    strip->setGeometry(0, kClientHeight - kPanelHeight, kClientWidth, kPanelHeight);
    Panel1 = strip;

    cmdOK = new QPushButton(QStringLiteral("OK"), Panel1);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(kOKButton);
    cmdOK->setDefault(true);
    cmdOK->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(cmdOK); });

    setTabOrder(mmoHelpContent, cmdOK);
    mmoHelpContent->setFocus(Qt::OtherFocusReason);

    // Clicked while the help window is open, the owner is raised over it by a
    // compositor that keeps no dialog above its owner (sway); the help window
    // is then hidden behind a window that takes no input. Once the owner keeps
    // the focus, the help window comes back up, as a system brings forward the
    // modal window of a clicked owner. The wait lets a focus that only passes
    // the owner on its way go by.
    constexpr std::chrono::milliseconds kOwnerKeepsFocus{150};
    ownerFocused_.setSingleShot(true);
    ownerFocused_.setInterval(kOwnerKeepsFocus);
    connect(&ownerFocused_, &QTimer::timeout, this, [this] {
        if (isVisible() && OwnerHasFocus())
            KeepAboveOwner();
    });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] {
        if (isVisible() && OwnerHasFocus())
            ownerFocused_.start();
    });
    // On X11 Qt hands the owner's focus on to the modal window at once, by a
    // request the window manager may ignore; only the X server's own event
    // tells that the owner got it.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TfdlgHelp::~TfdlgHelp()
{
    // Hiding as it goes moves the focus, which must not reach the members
    // already gone.
    disconnect(qGuiApp, nullptr, this, nullptr);
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TfdlgHelp::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
#ifdef VINTREL_HAVE_XCB
    if (eventType != "xcb_generic_event_t" || !isVisible() || parentWidget() == nullptr)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) == XCB_FOCUS_IN &&
        reinterpret_cast<const xcb_focus_in_event_t*>(event)->event == parentWidget()->window()->winId())
        ownerFocused_.start();
#else
    Q_UNUSED(eventType)
    Q_UNUSED(message)
#endif
    return false;
}

bool TfdlgHelp::OwnerHasFocus() const
{
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (owner == nullptr)
        return false;
    const QWindow* focused = QGuiApplication::focusWindow();
    if (focused != nullptr && focused == owner->windowHandle())
        return true;
#ifdef VINTREL_HAVE_XCB
    // Qt's focus window stays the modal one on X11; the server knows better.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 != nullptr && QGuiApplication::platformName() == u"xcb") {
        xcb_connection_t* connection = x11->connection();
        xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection),
                                                                       nullptr);
        if (reply == nullptr)
            return false;
        const bool onOwner = reply->focus == owner->winId();
        std::free(reply);
        return onOwner;
    }
#endif
    return false;
}

void TfdlgHelp::KeepAboveOwner()
{
    raise();
    activateWindow();
    // A Wayland compositor that does not keep the dialog up may turn both
    // requests down too (sway marks the window urgent); a window mapped anew
    // always comes up on top with the focus, but where that compositor puts
    // new windows, so only there is it done. Qt's window stays shown
    // meanwhile, so the modal showing goes on.
    QPlatformWindow* native = windowHandle() != nullptr ? windowHandle()->handle() : nullptr;
    if (OnNativeWayland() && !NativeWaylandHabits().keepsDialogAboveOwner && native != nullptr) {
        native->setVisible(false);
        native->setVisible(true);
    }
}

void TfdlgHelp::cmdOKClick(QObject*)
{
    close();
}

void TfdlgHelp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred at every show request, on the screen of the window active at that
    // moment; a spontaneous show (restored by the window system) keeps its place.
    if (event->spontaneous())
        return;
    const QWidget* active = QApplication::activeWindow();
    if (active == this)
        active = nullptr;
    QScreen* screen = active != nullptr ? active->screen() : nullptr;
    if (screen == nullptr && parentWidget() != nullptr)
        screen = parentWidget()->screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    centreOn_ = screen->geometry();
    recheck_.Restart();
    // Before its first mapping the window system has not told the frame yet; the
    // active window's frame is the best guess for it.
    frameGuess_ = active != nullptr ? active->frameGeometry().size() - active->geometry().size() : QSize();
    Centre();
}

bool TfdlgHelp::event(QEvent* event)
{
    // The release posted by the help command deletes the window inside the
    // base class's handler: nothing of it may be touched afterwards.
    if (event->type() == QEvent::DeferredDelete)
        return QDialog::event(event);
    const bool handled = QDialog::event(event);
    if (KeepDialogState(*this, *event))
        return handled;
    if (event->type() == QEvent::Hide) {
        centreOn_ = QRect();
    } else if (!centreOn_.isNull() && isVisible()) {
        Centre();
        // The frame arrives before the activation; from then on the place is
        // the user's, also where no frame ever comes. A frame still being
        // built is on its way: its real size decides the place.
        const QWindow* handle = windowHandle();
        if (event->type() == QEvent::WindowActivate && !centreOn_.isNull() && handle != nullptr &&
            !FrameIsBeingBuilt(handle->frameMargins()))
            centreOn_ = QRect();
    }
    return handled;
}

void TfdlgHelp::Centre()
{
    // The window's own view of its frame: the widget's may lag behind the
    // window manager's, which comes without a move or resize of its own.
    QWindow* const handle = windowHandle();
    if (handle == nullptr)
        return;
    const QMargins margins = handle->frameMargins();
    const QPoint target = CentredFramePosition(centreOn_, size(), margins, frameGuess_);
    if (FrameIsBeingBuilt(margins)) {
        // The window is told of the finished frame without an event of its own.
        handle->setFramePosition(target);
        CentreAgainSoon();
    } else if (handle->framePosition() != target) {
        handle->setFramePosition(target);
    } else if (!margins.isNull()) {
        centreOn_ = QRect();
    }
}

void TfdlgHelp::CentreAgainSoon()
{
    // A frame that never gets finished leaves the window where the guess put it.
    if (!recheck_.Soon())
        centreOn_ = QRect();
}

bool TfdlgHelp::eventFilter(QObject* watched, QEvent* event)
{
    // Read-only as it is, the text area would still insert composed text that an
    // input method hands it.
    if (watched == mmoHelpContent && event->type() == QEvent::InputMethod)
        return true;
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!IsEnterOrEsc(key))
        return QDialog::eventFilter(watched, event);

    // The text area keeps Enter and Esc and, being read-only, does nothing with
    // them; left alone they would reach the dialog and close it.
    if (watched == mmoHelpContent)
        return true;
    // On the button both keys press it, but only without Shift, Ctrl or Alt.
    if (watched == cmdOK) {
        if (!HasShiftCtrlOrAlt(key))
            cmdOK->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace vintrel
