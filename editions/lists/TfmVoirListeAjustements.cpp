/*
 * Describes the adjustments dialog to DatedViewer through a DatedFamily and names the report to
 * print, TrbListeAjustements. The dialog's conduct is otherwise that of the base class.
 */
#include "editions/lists/TfmVoirListeAjustements.h"

#include "editions/lists/TrbListeAjustements.h"

namespace stock
{

namespace
{

// The period condition takes movements of type 'C' with MVT_TYPECORR 'M' or 'P'. The entries list
// also counts 'P' and the exits lists 'M', so one such movement can bound the period of two lists.
DatedFamily adjustmentsFamily()
{
    DatedFamily f;
    f.objectName = QStringLiteral("fmVoirListeAjustements");
    f.caption = QStringLiteral("Liste des Ajustements");
    f.helpContext = 83;
    f.editions = TrbListeAjustements::editions();
    f.currentActivity = true;
    // The adjustments of every activity bound the period.
    f.latestCondition = QStringLiteral(
        "where ((mvt_type = 'C') and ((mvt_typecorr = 'M') or (mvt_typecorr = 'P')))");
    f.lastEditionColumn = QStringLiteral("ACT_DATEEDAJUSTEMENT");
    f.confirmCaption = QStringLiteral("Edition de la liste des ajustements");
    f.confirmQuestion = QStringLiteral("L'édition de la liste des ajustements est-elle correcte ?");
    return f;
}

} // namespace

TfmVoirListeAjustements::TfmVoirListeAjustements(WorkingState& state, TdmMain& dm, QWidget* parent)
    : DatedViewer(state, dm, adjustmentsFamily(), parent)
{
    keepEscape();
    FormCreate();
}

void TfmVoirListeAjustements::runEdition(report::Device device)
{
    printWith<TrbListeAjustements>(device);
}

} // namespace stock
