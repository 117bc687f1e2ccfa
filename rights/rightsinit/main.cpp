// rightsinit: registers an establishment, an application and the profiles administration
// in the profiles database (see TfmRightsinit). Exit code 0 when the run went to its end.
#include <QApplication>

#include "platform/core/NumberFormat.h"
#include "platform/db/Termination.h"
#include "platform/forms/Translation.h"
#include "rights/maintenance/TfmRightsinit.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    core::keepCNumbers();
    QApplication::setApplicationDisplayName(QStringLiteral("rightsinit"));
    forms::installFrenchTranslation();
    db::installTerminationHandling();
    rights::TfmRightsinit form(QApplication::arguments().mid(1));
    return form.succeeded() ? 0 : 1;
}
