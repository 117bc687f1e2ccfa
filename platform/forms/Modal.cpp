#include "platform/forms/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>

#include "platform/forms/Layouts.h"

#include <cstdio>
#include <cstdlib>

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
