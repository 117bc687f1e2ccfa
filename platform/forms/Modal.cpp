#include "platform/forms/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/db/Save.h"
#include "platform/forms/Layouts.h"

namespace forms
{
namespace
{

ModalHandler* gHandler = nullptr;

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

int execModal(QDialog& dialog)
{
    refuseWhileSaving(QStringLiteral("dialogue « %1 »").arg(dialog.objectName()));
    fitInsideScreen(&dialog);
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
    if (gHandler)
        return gHandler->messageBox(request);
    if (nobodyCanAnswer())
        unanswerable(QStringLiteral("message « %1 » : %2").arg(request.caption, request.text));

    QString shown = request.text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QMessageBox box(request.icon, request.caption, shown, request.buttons, boxParent());
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace forms
