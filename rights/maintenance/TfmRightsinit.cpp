/*
 * Registers an establishment as soon as the form is built: the argument count is checked, the
 * database attached and registerEstablishment run inside one save, with succeeded_ set once that
 * save has returned.
 */
#include "rights/maintenance/TfmRightsinit.h"

#include <QLabel>
#include <QVBoxLayout>

#include <exception>

#include "platform/core/Failure.h"
#include "platform/db/Save.h"
#include "platform/forms/Messages.h"
#include "rights/maintenance/MaintenanceWrites.h"
#include "rights/maintenance/TdmMain.h"
#include "rights/toolbox/UBOTorvel.h"

namespace rights
{
namespace
{

const QString kAnomalie
    = QStringLiteral("Anomalie détectée - Initialisation de l'établissement interrompue");

} // namespace

TfmRightsinit::TfmRightsinit(const QStringList& arguments, QWidget* parent)
    : QWidget(parent)
    , arguments_(arguments)
{
    setObjectName(QStringLiteral("fmRightsinit"));
    setWindowTitle(QStringLiteral("fmRightsinit"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Initialisation de l'établissement"), this));
    FormCreate();
}

TfmRightsinit::~TfmRightsinit() = default;

void TfmRightsinit::FormCreate()
{
    // The exact count makes the at() indexes 0 to 9 valid, both here and in registerEstablishment.
    if (arguments_.size() != 10) {
        forms::showMessage(kNombreParametresIncorrect);
        return;
    }
    TdmMain dm(false);
    // Counted from 0, argument 7 is the database of the profiles administration. When connect
    // returns false it has already shown the error.
    if (!dm.connect(arguments_.at(7)))
        return;
    // One save: a failed step leaves nothing of the steps before it, and its message is shown
    // once the save has been rolled back.
    try {
        db::runRecovering(
            { &dm.ProfilsDatabase },
            [&](db::Save& save) { registerEstablishment(save.transaction(), arguments_); },
            QStringLiteral("ibtEtab"));
        succeeded_ = true;
    } catch (const core::Failure& refused) {
        // A refused check carries its own wording for the user; other exceptions get the general
        // message.
        forms::showMessage(refused.text());
    } catch (const std::exception&) {
        forms::showMessage(kAnomalie);
    }
    dm.Annule();
}

} // namespace rights
