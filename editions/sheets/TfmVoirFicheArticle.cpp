/*
 * Runs the article card dialog: it loads the articles and the last purge date, checks the request,
 * prints the cards and marks their movements once confirmed. The edition row drives most choices:
 * row 2 stands for one article and adds that article to the queries, while rows 0 and 1 cover them
 * all. The two combos show the same article, and picking in either proposes a new start date.
 * printed_ carries the movement ids from runEdition to writeMarks.
 */
#include "editions/sheets/TfmVoirFicheArticle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "editions/sheets/SheetWrites.h"
#include "editions/sheets/TrbFicheArticle.h"
#include "platform/db/Query.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/EditionDates.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"
#include "stockcore/ui/ReportItem.h"

namespace stock
{

TfmVoirFicheArticle::TfmVoirFicheArticle(WorkingState& state, TdmMain& dm, QWidget* parent)
    : SheetViewer(state, dm, QStringLiteral("fmVoirFicheArticle"), QStringLiteral("Fiche Article"),
        QStringLiteral("Saut de page à chaque rupture"), parent)
{
    setHelpContext(72);
    grpArticle = new QGroupBox(QStringLiteral("Article"), this);
    grpArticle->setObjectName(QStringLiteral("grpArticle"));
    auto* row = new QHBoxLayout(grpArticle);
    RxDBCmbCodeArt = new QComboBox(grpArticle);
    RxDBCmbCodeArt->setObjectName(QStringLiteral("RxDBCmbCodeArt"));
    RxDBCmbLibelleArt = new QComboBox(grpArticle);
    RxDBCmbLibelleArt->setObjectName(QStringLiteral("RxDBCmbLibelleArt"));
    row->addWidget(RxDBCmbCodeArt);
    row->addWidget(RxDBCmbLibelleArt, 1);
    options()->addWidget(grpArticle);
    grpArticle->hide();
    on(lstListeeditions, &QListWidget::currentRowChanged,
        &TfmVoirFicheArticle::lstListeeditionsClick);
    // activated is emitted for a choice made by the user and not for an index set in code, so
    // moving the other combo in followPick does not call back here.
    on(RxDBCmbCodeArt, &QComboBox::activated, &TfmVoirFicheArticle::RxDBCmbCodeArtChange);
    on(RxDBCmbLibelleArt, &QComboBox::activated, &TfmVoirFicheArticle::RxDBCmbLibelleArtChange);
    // Called last, when the widgets it fills exist. Inside this constructor, virtual calls already
    // reach this class's affichagedate.
    FormCreate();
}

void TfmVoirFicheArticle::FormCreate()
{
    setModalResult(forms::mrOk);
    resetEditionImprimee(state_);
    setEditions({ QStringLiteral("Toutes les fiches triées sur le libellé article"),
        QStringLiteral("Toutes les fiches triées sur le code article"),
        QStringLiteral("1 seule fiche article") });
    // The current activity's last purge, and the articles in both orders.
    try {
        // Stays a null date if no row is found, and checkRequest then skips the purge test.
        purge_ = QDate();
        db::readFirstRow(dm_.STOCKDatabase,
            QStringLiteral("select a.act_datepurge from activite a, etablissement e "
                           "where a.act_id = e.act_id"),
            {}, [&](const db::Query& purge) { purge_ = setDate(purge.field(0).toDate()); });
        // One pass per combo, each sorted on the column it shows. The same article can therefore
        // sit on row 0 in one and row 12 in the other, so the art_id stored with each item
        // identifies it, not the row.
        for (auto [combo, order] : { std::pair { RxDBCmbCodeArt, "art_code" },
                 std::pair { RxDBCmbLibelleArt, "art_libelle" } }) {
            db::readEachRow(dm_.STOCKDatabase,
                QStringLiteral("select art_id, art_code, art_libelle from article order by %1 "
                               "collate PXW_INTL")
                    .arg(QLatin1String(order)),
                {}, [combo = combo, byCode = combo == RxDBCmbCodeArt](const db::Query& q) {
                    combo->addItem(q.field(byCode ? 1 : 2).toString(), q.field(0).toInt());
                });
        }
    } catch (const db::Error&) {
        forms::information(QStringLiteral("Problème lors de l'ouverture de la table ibdsArticles"));
        // The abort result records the failed loading, and the return skips the steps that need a
        // filled combo.
        setModalResult(forms::mrAbort);
        return;
    }
    // The first article in label order, and a start date proposed in every domain.
    RxDBCmbLibelleArt->setCurrentIndex(0);
    followPick(RxDBCmbLibelleArt, RxDBCmbCodeArt);
    // Outside the food domain prepareOptions already proposes the start; the test that follows
    // covers the other case, so the query runs once in either domain.
    prepareOptions();
    if (globale::domaineAlimentaire())
        affichagedate();
}

int TfmVoirFicheArticle::articleId() const
{
    // An empty combo has no current data and gives 0.
    return RxDBCmbLibelleArt->currentData().toInt();
}

void TfmVoirFicheArticle::lstListeeditionsClick()
{
    const bool one = edition() == 2;
    grpArticle->setVisible(one);
    // A page break between cards has no use when a single card is printed.
    chkSaut->setVisible(!one);
}

void TfmVoirFicheArticle::RxDBCmbCodeArtChange()
{
    followPick(RxDBCmbCodeArt, RxDBCmbLibelleArt);
    affichagedate();
}

void TfmVoirFicheArticle::RxDBCmbLibelleArtChange()
{
    followPick(RxDBCmbLibelleArt, RxDBCmbCodeArt);
    affichagedate();
}

void TfmVoirFicheArticle::affichagedate()
{
    // In a re-edition the start typed by the user is left alone.
    if (!newSheet())
        return;
    // The first movement not yet on a card (of the article, for one card).
    const bool one = edition() == 2;
    db::Query::Params params;
    if (one)
        params.emplace_back(QStringLiteral("art"), articleId());
    // min over no rows gives null, which is how the code learns that no movement is waiting for a
    // card.
    const db::Value first = db::firstValue(dm_.STOCKDatabase,
        QStringLiteral("select min(mvt_date) from mouvement where mvt_edfart = 'N'")
            + (one ? QStringLiteral(" and art_id = :art") : QString()),
        params);
    if (!first.isNull())
        mskDateDebut->setDate(first.toDate());
    else if (!start())
        // Nothing left to print: the start the dated lists propose.
        mskDateDebut->setDate(
            defaultStartDate(QDate(), purge_, state_.dateTravail(), state_.FAnneeExercice.toInt()));
}

bool TfmVoirFicheArticle::checkRequest()
{
    // periodAccepted must pass first: it guarantees that both dates exist, and the lines below
    // dereference them.
    if (!fieldsValid() || !periodAccepted())
        return false;
    // The purge day itself is allowed. With a purge on 31 December 2023, a start on that day
    // passes and one on 30 December is refused.
    if (purge_.isValid() && *start() < purge_) {
        forms::showMessage(TexteMessage(QStringLiteral("ART_012")));
        return false;
    }
    // An end equal to the working date is accepted.
    if (*end() > state_.dateTravail()) {
        forms::showMessage(TexteMessage(QStringLiteral("ART_013")));
        return false;
    }
    const bool one = edition() == 2;
    // Both ends of the period are included. The :art condition and its parameter are added under
    // the same test and must stay in step.
    QString sql = QStringLiteral("select mvt_id from mouvement where mvt_edfart = 'N' "
                                 "and mvt_date >= :debut and mvt_date <= :fin");
    if (one)
        sql += QStringLiteral(" and art_id = :art");
    db::Query::Params params { { QStringLiteral("debut"), *start() },
        { QStringLiteral("fin"), *end() } };
    if (one)
        params.emplace_back(QStringLiteral("art"), articleId());
    // Computed for a new card too, but reeditionGoesOn then ignores it and goes on without a
    // question.
    const bool unprinted
        = db::readFirstRow(dm_.STOCKDatabase, sql, params, [](const db::Query&) {});
    return reeditionGoesOn(unprinted, QStringLiteral("FICHE ARTICLE"));
}

void TfmVoirFicheArticle::runEdition(report::Device device)
{
    // Cleared before anything can fail, so writeMarks cannot receive the ids of an earlier
    // edition.
    printed_.clear();
    ArticleCardChoice c;
    c.edition = edition();
    // The dates are dereferenced without a test, so this method relies on checkRequest having
    // accepted the request.
    c.start = *start();
    c.end = *end();
    c.newCard = newSheet();
    c.pageBreak = chkSaut->isChecked();
    c.articleCode = RxDBCmbCodeArt->currentText();
    TrbFicheArticle holder(state_, dm_, c);
    if (holder.modalResult() == forms::mrOk) {
        printEdition(holder.report(), device, state_, this);
        // Copied while the holder still exists; writeMarks uses the list after this method has
        // returned.
        printed_ = holder.movements();
    }
    holder.annule();
}

QString TfmVoirFicheArticle::confirmCaption() const
{
    return QStringLiteral("EDITION DE LA FICHE ARTICLE");
}

QString TfmVoirFicheArticle::confirmQuestion() const
{
    return QStringLiteral("L'EDITION DE LA FICHE ARTICLE EST-ELLE CORRECTE ?");
}

void TfmVoirFicheArticle::writeMarks(db::Save& save)
{
    // Writes exactly the ids collected by the last edition, inside the save opened by MAJDATE.
    markMovements(save, SheetMark::Article, printed_);
}

void TfmVoirFicheArticle::FormClose()
{
    AnnuleTransactions(dm_);
}

} // namespace stock
