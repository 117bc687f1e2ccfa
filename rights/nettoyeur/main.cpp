// Nettoyeur: removes the retired domain's installations and the establishments left
// without installation from the profiles database (see TFmNettoyeur). Takes no argument.
#include <QApplication>

#include "platform/core/NumberFormat.h"
#include "platform/db/Termination.h"
#include "platform/forms/Translation.h"
#include "rights/maintenance/TFmNettoyeur.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    core::keepCNumbers();
    QApplication::setApplicationDisplayName(QStringLiteral("Nettoyeur"));
    forms::installFrenchTranslation();
    db::installTerminationHandling();
    rights::TFmNettoyeur form;
    if (!form.ready())
        return 1;
    form.show();
    form.FormShow();
    return form.succeeded() ? 0 : 1;
}
