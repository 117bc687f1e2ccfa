/*
 * Two exits dialogs, one for the food domain and one for the others, share ExitsViewer and differ
 * by the DatedFamily and the Domain they pass to it. ExitsViewer adds a sort group and an exit
 * nature to the dated dialog and shows them according to the selected edition, asking
 * TrbListeSorties what that edition needs. The request then goes through checkOwnFilters, and
 * runEdition builds the report holder from the choices and the domain.
 */
#include "editions/lists/TfmVoirListeSorties.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/db/Quiet.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

using Domain = TrbListeSorties::Domain;

namespace
{

// Both domains share the help topic, the date column and the confirmation texts. The food
// condition takes its activity from the parameter :act, the other one is fixed on activity 1 and
// leaves out movements of type 'C' with MVT_TYPECORR 'S'.
DatedFamily exitsFamily(Domain domain)
{
    DatedFamily f;
    f.editions = TrbListeSorties::editions(domain);
    f.helpContext = 71;
    f.lastEditionColumn = QStringLiteral("ACT_DATEEDSORTIE");
    f.confirmCaption = QStringLiteral("Edition de la liste des sorties");
    f.confirmQuestion = QStringLiteral("L'édition de la liste des sorties est-elle correcte ?");
    if (domain == Domain::Food) {
        f.objectName = QStringLiteral("fmVoirListeSorties");
        f.caption = QStringLiteral("Liste des Sorties");
        f.currentActivity = true;
        f.latestCondition = QStringLiteral(
            "where (act_id = :act) and ((mvt_type = 'S') or ((mvt_type = 'C') and "
            "(mvt_typecorr = 'S')) or ((mvt_type = 'C') and (mvt_typecorr = 'M')))");
    } else {
        f.objectName = QStringLiteral("FmVoirSortiesAutreStock");
        f.caption = QStringLiteral("Liste des sorties");
        f.currentActivity = false;
        f.latestCondition = QStringLiteral("where (act_id = 1) and ((mvt_type = 'S') or "
                                           "((mvt_type = 'C') and (mvt_typecorr = 'M')))");
        f.locationPreselected = true;
    }
    return f;
}

} // namespace

// FormCreate is not called here: each derived class calls it at the end of its own constructor,
// once the controls exist and the row handler is connected.
ExitsViewer::ExitsViewer(
    WorkingState& state, TdmMain& dm, DatedFamily family, Domain domain, QWidget* parent)
    : DatedViewer(state, dm, std::move(family), parent)
    , domain_(domain)
{
    grpTri = addSortGroup(
        QStringLiteral("Code article"), QStringLiteral("Libellé article"), rdbTri1, rdbTri2);
    auto* natureRow = new QHBoxLayout;
    lblCodesortieautre = namedLabel(this, "lblCodesortieautre", QStringLiteral("Nature de Sortie"));
    cmbNaturesortie = new QComboBox(this);
    cmbNaturesortie->setObjectName(QStringLiteral("cmbNaturesortie"));
    natureRow->addWidget(lblCodesortieautre);
    natureRow->addWidget(cmbNaturesortie);
    options()->addLayout(natureRow);
    // Hidden until lstListeeditionsClick meets an edition limited to one nature.
    lblCodesortieautre->hide();
    cmbNaturesortie->hide();
    on(lstListeeditions, &QListWidget::currentRowChanged, &ExitsViewer::lstListeeditionsClick);
}

void ExitsViewer::lstListeeditionsClick()
{
    const int e = edition();
    grpTri->setVisible(!TrbListeSorties::byNumber(e, domain_));
    const bool one = TrbListeSorties::oneNature(e, domain_);
    lblCodesortieautre->setVisible(one);
    cmbNaturesortie->setVisible(one);
    if (!one)
        return;
    // The natures are read again each time a one-nature edition is selected, which also puts the
    // choice back on the first of them.
    const auto natures = readTextsShown(dm_.STOCKDatabase,
        QStringLiteral(
            "select nat_libelle from naturesortie order by nat_libelle collate PXW_INTL"),
        QStringLiteral("ibdsNature"));
    if (!natures) {
        // The combo is left as it was; if it was never filled, nature() is empty and
        // checkOwnFilters refuses the request.
        forms::error(QStringLiteral("Impossible d'ouvrir la requête ibdsNature."));
        return;
    }
    cmbNaturesortie->clear();
    cmbNaturesortie->addItems(*natures);
    // Without any nature there is no selection, the current text is empty and the request is
    // refused in the same way.
    cmbNaturesortie->setCurrentIndex(natures->isEmpty() ? -1 : 0);
}

bool ExitsViewer::checkOwnFilters()
{
    if (TrbListeSorties::oneNature(edition(), domain_) && nature().isEmpty()) {
        forms::showMessage(TexteMessage(QStringLiteral("G_006")));
        return false;
    }
    return true;
}

bool ExitsViewer::sortByCode() const
{
    return rdbTri1->isChecked();
}

QString ExitsViewer::nature() const
{
    return cmbNaturesortie->currentText();
}

void ExitsViewer::runEdition(report::Device device)
{
    // The filters come from choice() of the base class; the domain is the one thing added here.
    TrbListeSorties holder(state_, dm_, choice(), domain_);
    if (holder.modalResult() == forms::mrOk)
        printEdition(holder.report(), device, state_, this);
    holder.annule();
}

// The domain is passed twice and both must agree: the first sets the texts and the period
// condition, the second the tests on the editions and the report.
TfmVoirListeSorties::TfmVoirListeSorties(WorkingState& state, TdmMain& dm, QWidget* parent)
    : ExitsViewer(state, dm, exitsFamily(Domain::Food), Domain::Food, parent)
{
    FormCreate();
}

TFmVoirSortiesAutreStock::TFmVoirSortiesAutreStock(
    WorkingState& state, TdmMain& dm, QWidget* parent)
    : ExitsViewer(state, dm, exitsFamily(Domain::Other), Domain::Other, parent)
{
    // Called from this constructor and not from a base one, so virtual calls made in it reach the
    // overrides of ExitsViewer.
    FormCreate();
}

} // namespace stock
