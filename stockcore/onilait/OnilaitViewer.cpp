/*
 * Fills an edition viewer with the milk-subsidy periods of one year and hands the selected one to
 * the derived class for printing. The list lines and periods_ share the same order, so a row
 * number is also an index.
 */
#include "stockcore/onilait/OnilaitViewer.h"

#include <QListWidget>

#include "platform/db/Quiet.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"

namespace stock
{

OnilaitViewer::OnilaitViewer(WorkingState& state, TdmMain& dm, OnilaitList list,
    const QString& objectName, const QString& caption, QWidget* parent)
    : EditionViewer(state, dm, objectName, caption, parent)
    , list_(list)
{
}

const OnilaitPeriod& OnilaitViewer::selectedPeriod() const
{
    const int row = lstListeeditions->currentRow();
    // No selection falls back to the first period; at() throws on an empty list, which
    // checkRequest refuses.
    return periods_.at(size_t(row >= 0 && row < int(periods_.size()) ? row : 0));
}

void OnilaitViewer::FormCreate()
{
    setModalResult(forms::mrOk);
    // Without the parameters the year is unknown, so the window is marked as aborted and lists
    // nothing.
    if (!OuvreTable(dm_.ibdsparam)) {
        db::rollbackQuietly(dm_.ibtParam);
        setModalResult(forms::mrAbort);
        return;
    }
    const db::Value year = dm_.ibdsparam.value(QStringLiteral("PAR_ANNEE"));
    // A database not yet started has no year: the exercise year of the run stands for it.
    const int y = year.isNull() ? state_.FAnneeExercice.toInt() : year.toInt();
    periods_ = onilaitPeriods(y, globale::gAcaCode, list_);
    QStringList lines;
    for (const OnilaitPeriod& p : periods_)
        lines << p.text;
    setEditions(lines);
}

void OnilaitViewer::fermetrans()
{
    endFamilies({ &dm_.ibtParam });
    // Reopened so the parameters can be read for the next edition.
    OuvreTable(dm_.ibdsparam);
}

void OnilaitViewer::FormClose()
{
    endFamilies({ &dm_.ibtParam }, { &dm_.ibdsparam });
    AnnuleTransactions(dm_);
}

} // namespace stock
