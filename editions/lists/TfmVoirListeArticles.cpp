/*
 * Two dialogs print the article lists through one report holder, TrbListeArticles, whose Kind
 * selects the list. Each runEdition builds a new holder from the state of its controls and passes
 * it to printArticles, which prints it when it is ready and then ends its reading.
 */
#include "editions/lists/TfmVoirListeArticles.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editions/lists/TrbListeArticles.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/ui/ReportItem.h"

namespace stock
{

namespace
{

// One request of an article list: the list printed, its reading ended, and after a preview
// every reading of the main data module.
void printArticles(TrbListeArticles& holder, report::Device device, WorkingState& state,
    TdmMain& dm, QWidget* parent)
{
    // A holder with another result than mrOk is not printed, but it still goes through annule.
    if (holder.modalResult() == forms::mrOk)
        printEdition(holder.report(), device, state, parent);
    holder.annule();
    if (device == report::Device::Screen)
        AnnuleTransactions(dm);
}

} // namespace

TfmVoirListeArticles::TfmVoirListeArticles(WorkingState& state, TdmMain& dm, QWidget* parent)
    : EditionViewer(state, dm, QStringLiteral("fmVoirListeArticles"),
        QStringLiteral("Liste des articles"), parent)
{
    setHelpContext(76);
    addSortGroup(
        QStringLiteral("Code article"), QStringLiteral("Libellé article"), rdbTri1, rdbTri2);
    // The order counts: runEdition takes index 1 for the yearly edition.
    setEditions({ QStringLiteral("Liste de tous les articles"),
        QStringLiteral("Edition globale annuelle pour les articles") });
    setModalResult(forms::mrOk);
}

void TfmVoirListeArticles::runEdition(report::Device device)
{
    // Any index other than 1 gives the list of all articles.
    TrbListeArticles holder(state_, dm_,
        edition() == 1 ? TrbListeArticles::Kind::Yearly : TrbListeArticles::Kind::All,
        rdbTri1->isChecked());
    printArticles(holder, device, state_, dm_, this);
}

TfmVoirListeArticlesMini::TfmVoirListeArticlesMini(
    WorkingState& state, TdmMain& dm, QWidget* parent)
    : EditionViewer(state, dm, QStringLiteral("fmVoirListeArticlesMini"),
        QStringLiteral("Liste des articles atteignant le stock minimum"), parent)
{
    setHelpContext(77);
    // This dialog has a single list, so runEdition does not consult edition().
    hideEditionList();
    chkStocknul = new QCheckBox(
        QStringLiteral("Prise en compte des articles ayant un stock minimum nul"), this);
    chkStocknul->setObjectName(QStringLiteral("chkStocknul"));
    options()->addWidget(chkStocknul);
    setModalResult(forms::mrOk);
}

void TfmVoirListeArticlesMini::runEdition(report::Device device)
{
    // The fixed true stands where the other dialog passes rdbTri1, its sort by article code, as
    // there is no sort group here. The last argument carries the tick for articles with a zero
    // minimum.
    TrbListeArticles holder(
        state_, dm_, TrbListeArticles::Kind::Minimum, true, chkStocknul->isChecked());
    printArticles(holder, device, state_, dm_, this);
}

} // namespace stock
