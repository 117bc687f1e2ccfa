// One start of the stock program for the start-up benchmark: the program's own run on the
// launch line given, the welcome dialog answered OK through the modal seam, "ready" written
// on standard output once the main window is shown, then the run ends.
//   startup_stock_worker <the stock program's six launch arguments>
#include <QApplication>
#include <QDialog>
#include <QPushButton>

#include <cstdio>

#include "platform/core/NumberFormat.h"
#include "platform/forms/Modal.h"
#include "stock/StockProgram.h"
#include "stock/TfmAccueil.h"

namespace
{

// Answers the welcome dialog; anything else shown during the start-up is a failure of the
// benchmark's installation, written to standard error.
class WelcomeAnswer : public forms::ModalHandler
{
public:
    QMessageBox::StandardButton messageBox(const forms::MessageBoxRequest& box) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
        return QMessageBox::Ok;
    }
    int dialog(QDialog& dialog) override
    {
        if (auto* welcome = dynamic_cast<stock::TfmAccueil*>(&dialog)) {
            welcome->btnOK->click();
            return dialog.result();
        }
        std::fprintf(stderr, "dialog: %s\n", qPrintable(dialog.objectName()));
        dialog.reject();
        return QDialog::Rejected;
    }
    void beep() override { }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    core::keepCNumbers();
    WelcomeAnswer answer;
    forms::setModalHandler(&answer);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return stock::runStock(arguments, [] {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        QApplication::quit();
    });
}
