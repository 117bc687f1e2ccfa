#include "stock/StockProgram.h"

#include <QApplication>
#include <QTimer>

#include <optional>

#include "platform/db/Termination.h"
#include "platform/forms/Translation.h"
#include "stock/Lancement.h"
#include "stock/MenuRegistration.h"
#include "stock/TfmMain.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmProfils.h"

namespace stock
{

int runStock(const QStringList& arguments, const std::function<void()>& whenReady)
{
    forms::installFrenchTranslation();
    db::installTerminationHandling();
    globale::gTitreApplication = QStringLiteral("TORVEL");
    QApplication::setApplicationDisplayName(globale::gTitreApplication);

    // The profiles database stays connected from the launch check to the end of the
    // start-up. The main window is built while a side thread checks the launch line on it;
    // a refused start frees the window unseen.
    std::unique_ptr<TdmProfils> profils;
    std::optional<TfmMain> fmMain;
    if (!VerifieParametresLancement(arguments, &profils, [&fmMain] {
            registerMenuHandlers();
            fmMain.emplace();
        }))
        return 0;
    if (!ActiveInstancePrecedente())
        return 0;

    fmMain->adopteProfils(std::move(profils));
    if (!fmMain->FormCreate())
        return 0;
    fmMain->show();
    if (whenReady)
        QTimer::singleShot(0, &*fmMain, whenReady);
    const int result = QApplication::exec();
    finInstance();
    return result;
}

} // namespace stock
