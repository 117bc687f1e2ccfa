#include "platform/forms/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "platform/db/Save.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Layouts.h"

namespace forms
{
namespace
{

ModalHandler* gHandler = nullptr;

// The modal windows open, and the work that waits until none is.
int gOpen = 0;
struct Waiting {
    QPointer<QObject> context;
    std::function<void()> work;
};
std::vector<Waiting> gWaiting;
bool gRunPosted = false;

void runWaiting()
{
    gRunPosted = false;
    if (gOpen > 0)
        return; // another window opened meanwhile: its close posts the run again
    std::vector<Waiting> due;
    due.swap(gWaiting);
    // Each inside the handlers' boundary: a failure is shown and the next one still runs.
    for (Waiting& w : due)
        if (w.context)
            runHandler(w.work, w.context);
}

// From the event loop, once the handlers that opened the windows have returned.
void postWaiting()
{
    if (gWaiting.empty() || gRunPosted || !qApp)
        return;
    gRunPosted = true;
    QMetaObject::invokeMethod(qApp, &runWaiting, Qt::QueuedConnection);
}

void windowClosed()
{
    if (--gOpen == 0)
        postWaiting();
}

// One modal window open for the scope of its exec.
class OpenWindow
{
public:
    OpenWindow() { ++gOpen; }
    ~OpenWindow() { windowClosed(); }
    OpenWindow(const OpenWindow&) = delete;
    OpenWindow& operator=(const OpenWindow&) = delete;
};

// Offscreen nobody answers a modal window: stop with the reason rather than hang.
[[noreturn]] void unanswerable(const QString& what)
{
    std::fprintf(stderr, "Fenêtre modale sans script de test : %s\n", qUtf8Printable(what));
    std::fflush(stderr);
    std::abort();
}

bool nobodyCanAnswer()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

// A save of this thread holds its row locks until it ends: every other workstation's save
// that wants them would wait for the user. Questions are asked before the save, or between a
// save rolled back and the one that writes.
void refuseWhileSaving(const QString& what)
{
    if (db::Save::openOnThisThread() > 0)
        throw std::logic_error(
            QStringLiteral("fenêtre modale ouverte pendant un enregistrement : %1")
                .arg(what)
                .toStdString());
}

QWidget* boxParent()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

} // namespace

ModalHandler* setModalHandler(ModalHandler* handler)
{
    ModalHandler* previous = gHandler;
    gHandler = handler;
    return previous;
}

ModalHandler* modalHandler()
{
    return gHandler;
}

int openModalWindows()
{
    return gOpen;
}

void countAsModalWindow(QObject* window)
{
    ++gOpen;
    QObject::connect(window, &QObject::destroyed, [] { windowClosed(); });
}

void whenNoModalWindow(QObject* context, std::function<void()> work)
{
    if (gOpen == 0) {
        runHandler(work, context);
        return;
    }
    gWaiting.push_back({ context, std::move(work) });
}

QMessageBox::StandardButton escapeAnswer(QMessageBox::StandardButtons buttons)
{
    for (auto b : { QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort, QMessageBox::Ok })
        if (buttons & b)
            return b;
    return QMessageBox::NoButton;
}

int execModal(QDialog& dialog)
{
    refuseWhileSaving(QStringLiteral("dialogue « %1 »").arg(dialog.objectName()));
    fitInsideScreen(&dialog);
    const OpenWindow open;
    if (gHandler)
        return gHandler->dialog(dialog);
    if (nobodyCanAnswer())
        unanswerable(
            QStringLiteral("dialogue « %1 » (%2)").arg(dialog.windowTitle(), dialog.objectName()));
    return dialog.exec();
}

QMessageBox::StandardButton execMessageBox(const MessageBoxRequest& request)
{
    refuseWhileSaving(QStringLiteral("message « %1 »").arg(request.text));
    const OpenWindow open;
    if (gHandler)
        return gHandler->messageBox(request);
    if (nobodyCanAnswer())
        unanswerable(QStringLiteral("message « %1 » : %2").arg(request.caption, request.text));
    return showMessageBox(request);
}

QMessageBox::StandardButton showMessageBox(const MessageBoxRequest& request)
{
    QString shown = request.text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Owned by its parent as much as by this function: the parent may go while the box is up
    // (every window closed at once), and the box with it.
    QPointer<QMessageBox> box
        = new QMessageBox(request.icon, request.caption, shown, request.buttons, boxParent());
    if (request.defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(request.defaultButton);
    const auto answer = QMessageBox::StandardButton(box->exec());
    delete box.data();
    return request.buttons.testFlag(answer) ? answer : escapeAnswer(request.buttons);
}

} // namespace forms
