/*
 * Offers a choice of sort order for the list of Onilait entries and prints it for a period. The
 * constructor adds the radio buttons to the viewer's options; runPeriodEdition() reads them at
 * each run, so a new choice takes effect at the next preview or print.
 */
#include "stockcore/onilait/TfmVoirListeEntreesOnilait.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/onilait/TrbListeEntreesOnilaitD.h"
#include "stockcore/onilait/TrbListeEntreesOnilaitF.h"
#include "stockcore/onilait/TrbListeEntreesOnilaitO.h"
#include "stockcore/ui/ReportItem.h"

namespace stock
{

TfmVoirListeEntreesOnilait::TfmVoirListeEntreesOnilait(
    WorkingState& state, TdmMain& dm, QWidget* parent)
    : OnilaitViewer(state, dm, OnilaitList::Entries, QStringLiteral("fmVoirListeEntreesOnilait"),
        QStringLiteral("Liste des entrées Onilait"), parent)
{
    setHelpContext(110);
    grpTri = new QGroupBox(QStringLiteral("Tri par"), this);
    grpTri->setObjectName(QStringLiteral("grpTri"));
    auto* sorts = new QVBoxLayout(grpTri);
    auto radio = [this, sorts](const char* name, const QString& text) {
        auto* r = new QRadioButton(text, grpTri);
        r->setObjectName(QString::fromLatin1(name));
        sorts->addWidget(r);
        return r;
    };
    rdbTri1 = radio("rdbTri1", QStringLiteral("Fournisseur, Date, Article"));
    rdbTri2 = radio("rdbTri2", QStringLiteral("Date, Fournisseur, Article"));
    rdbTri3 = radio("rdbTri3", QStringLiteral("Code Onilait"));
    // Radio buttons with the same parent exclude each other, so one stays checked from here on.
    // That is why runPeriodEdition() can treat the supplier order as the remaining case.
    rdbTri1->setChecked(true);
    options()->addWidget(grpTri);
    FormCreate();
}

void TfmVoirListeEntreesOnilait::runPeriodEdition(
    const OnilaitPeriod& period, report::Device device)
{
    std::unique_ptr<TrbListeEntreesOnilait> holder;
    if (rdbTri3->isChecked())
        holder = std::make_unique<TrbListeEntreesOnilaitO>(state_, dm_, period);
    else if (rdbTri2->isChecked())
        holder = std::make_unique<TrbListeEntreesOnilaitD>(state_, dm_, period);
    else
        holder = std::make_unique<TrbListeEntreesOnilaitF>(state_, dm_, period);
    // A holder that did not open its data prints nothing, but the closing and the rollback below
    // still take place.
    if (holder->modalResult() == forms::mrOk)
        printEdition(holder->report(), device, state_, this);
    // The holder's reading ends with it.
    holder->dataSet().close();
    // Comes after the dataset is closed, since the holder reads in this transaction.
    db::rollbackQuietly(dm_.ibtArticles);
}

} // namespace stock
