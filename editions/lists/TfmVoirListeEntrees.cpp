/*
 * Describes the entries dialog to DatedViewer through a DatedFamily and prints TrbListeEntrees on
 * request.
 */
#include "editions/lists/TfmVoirListeEntrees.h"

#include "editions/lists/TrbListeEntrees.h"

namespace stock
{

namespace
{

DatedFamily entriesFamily()
{
    DatedFamily f;
    f.objectName = QStringLiteral("fmVoirListeEntrees");
    f.caption = QStringLiteral("Liste des Entrées");
    f.helpContext = 70;
    f.editions = TrbListeEntrees::editions();
    f.currentActivity = false;
    // Takes movements of type 'E' and those of type 'C' with MVT_TYPECORR 'E' or 'P'. No activity
    // is tested, so the movements of every activity count.
    f.latestCondition
        = QStringLiteral("where (mvt_type = 'E') or ((mvt_type = 'C') and (mvt_typecorr = 'E')) or "
                         "((mvt_type = 'C') and (mvt_typecorr = 'P'))");
    f.lastEditionColumn = QStringLiteral("ACT_DATEEDENTREE");
    // The confirmation keeps its own texts.
    return f;
}

} // namespace

TfmVoirListeEntrees::TfmVoirListeEntrees(WorkingState& state, TdmMain& dm, QWidget* parent)
    : DatedViewer(state, dm, entriesFamily(), parent)
{
    FormCreate();
}

void TfmVoirListeEntrees::runEdition(report::Device device)
{
    printWith<TrbListeEntrees>(device);
}

} // namespace stock
