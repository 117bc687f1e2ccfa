// rightsupgrade: stamps a new version on the installations of the profiles database (see
// TfmRightsupgrade). Exit code 0 when the stamping was committed.
#include <QApplication>

#include "platform/core/NumberFormat.h"
#include "platform/db/Termination.h"
#include "platform/forms/Translation.h"
#include "rights/maintenance/TfmRightsupgrade.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    core::keepCNumbers();
    QApplication::setApplicationDisplayName(QStringLiteral("rightsupgrade"));
    forms::installFrenchTranslation();
    db::installTerminationHandling();
    rights::TfmRightsupgrade form(QApplication::arguments().mid(1));
    return form.succeeded() ? 0 : 1;
}
