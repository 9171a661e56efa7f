#include "app/FailurePath.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <algorithm>

#include "app/DialogFrame.h"
#include "model/FailureText.h"

namespace vintrel {

namespace {

// The room a box's text has on the box's screen: as wide as a box lets its
// text grow before it wraps it (half the screen, at most 500 pixels, as Qt's
// boxes have it), and half the screen high.
QSize TextRoom(const QWidget& box)
{
    const QScreen* screen = box.screen() != nullptr ? box.screen() : QGuiApplication::primaryScreen();
    const QSize area = screen != nullptr ? screen->availableGeometry().size() : QSize(1000, 700);
    return {std::clamp(area.width() / 2, 100, 500), area.height() / 2};
}

// How many characters of word from at fit width, at least one (a surrogate
// pair counted whole); after the last "/" among them where that comes in the
// latter half, so that a path breaks between its parts.
qsizetype FittingHead(const QString& word, qsizetype at, const QFontMetrics& metrics, int width)
{
    qsizetype end = at;
    while (end < word.size()) {
        const qsizetype next = end + (word[end].isHighSurrogate() && end + 1 < word.size() ? 2 : 1);
        if (end > at && metrics.horizontalAdvance(word.mid(at, next - at)) > width)
            break;
        end = next;
    }
    if (end == word.size())
        return end - at;
    for (qsizetype k = end; k > at + (end - at) / 2; --k) {
        if (word[k - 1] == u'/')
            return k - at;
    }
    return end - at;
}

}  // namespace

QString BreakLongLines(const QString& text, const QFontMetrics& metrics, QSize room)
{
    // The box wraps at blanks itself; only a word wider than it is broken.
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        QStringList words = line.split(u' ');
        for (QString& word : words) {
            if (metrics.horizontalAdvance(word) <= room.width())
                continue;
            QStringList pieces;
            for (qsizetype at = 0; at < word.size();) {
                const qsizetype length = FittingHead(word, at, metrics, room.width());
                pieces.push_back(word.mid(at, length));
                at += length;
            }
            word = pieces.join(u'\n');
        }
        line = words.join(u' ');
    }
    lines = lines.join(u'\n').split(u'\n');
    // More lines than the room holds lose their middle, where a path's least
    // telling part stands; its start and its end, with the file's name, stay.
    const qsizetype most = std::max(3, room.height() / std::max(1, metrics.lineSpacing()));
    if (lines.size() > most) {
        const qsizetype head = most / 2;
        const qsizetype tail = most - head - 1;
        lines = lines.mid(0, head) + QStringList{QStringLiteral("…")} + lines.mid(lines.size() - tail);
    }
    return lines.join(u'\n');
}

namespace {

// Sees every box as it is shown, before it lays out its text. A box wraps its
// text only where a line may break, and a long path offers none: the box
// would grow past the screen and cut it off. Such a line is broken here.
class TPlainMessageText : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                KeepDialogState(*box, *event);
        }
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                box->setTextFormat(Qt::PlainText);
                const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                const QFontMetrics metrics = label != nullptr ? label->fontMetrics() : box->fontMetrics();
                const QString broken = BreakLongLines(box->text(), metrics, TextRoom(*box));
                if (broken != box->text())
                    box->setText(broken);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void ShowMessageBoxTextsPlain(QApplication& app)
{
    app.installEventFilter(new TPlainMessageText(&app));
}

namespace {

// The active window, or else the main window: a box with an owner opens
// centred on it, one without where the window manager puts new windows (the
// screen's corner on some). On Wayland no window of the program is active
// while another program has the keyboard, as after a drop.
QWidget* OwnerOfBox()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(window) != nullptr && window->isVisible())
            return window;
    }
    return nullptr;
}

}  // namespace

QString FailureText(const QString& message)
{
    return QString::fromStdString(FailureText(message.toStdString()));
}

void ShowFailure(const QString& message)
{
    // Never throws out of here: it is the last stop before the event loop.
    try {
        QMessageBox box(QMessageBox::Critical, QString::fromUtf8(FailureCaption()), FailureText(message),
                        QMessageBox::Ok, OwnerOfBox());
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::ApplicationModal);
        // After the modality, which sets the box's flags anew.
        box.setWindowFlags(kDialogFrame);
        box.exec();
    } catch (...) {
    }
}

void ShowFailure(const std::exception& error)
{
    ShowFailure(QString::fromStdString(FailureMessage(error)));
}

}  // namespace vintrel
