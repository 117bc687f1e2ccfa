/*
 * Lists the validated orders above the open lines of the current one, and records deliveries,
 * settlements and postponed dates on them. Moving to another order makes follower_ call
 * loadLines(); the commands write through runStockSave() or the entry window, then read the lists
 * again, since the changes are not made in the datasets themselves. listOrders() must come before
 * loadLines(), which takes its order from the current row. btnLivraisonClick() chains entries down
 * the lines, using two flags of the shared state to say whether a series is running and goes on.
 */
#include "purchasing/orders/TfmLivraisons.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Save.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/ListCommands.h"
#include "platform/forms/Messages.h"
#include "purchasing/movements/TfmEntrees.h"
#include "purchasing/orders/DeliveryWrites.h"
#include "purchasing/orders/OrderGrid.h"
#include "purchasing/orders/TfmLivraisonDifferee.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// Has no order by: listOrders() appends the one for the remembered column.
const QString kOrders = QStringLiteral("select c.*, f.fou_libelle from commande c, fournisseur f "
                                       "where c.fou_id = f.fou_id and c.cde_etat='V'");
// The outer joins keep a line whose article or unit is not found. A line no longer in state V
// drops out at the next read, which the delivery series relies on to find its next row.
const QString kLines = QStringLiteral(
    "select l.*, a.art_libelle, a.art_code, u.uni_libelle from lignecde l "
    "left outer join article a on (l.art_id=a.art_id) "
    "left outer join unite u on (a.uni_id=u.uni_id) "
    "where l.cde_id=:cde and l.lig_etat='V' order by l.cde_id, lig_date, a.art_libelle");
const QString kToDeliver = QStringLiteral("QuanteALivrer");

} // namespace

TfmLivraisons::TfmLivraisons(WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , ibtCde_(dm.STOCKDatabase, db::TransactionOptions::freshRead(), QStringLiteral("ibtCde"))
    , ibtLCde_(dm.STOCKDatabase, db::TransactionOptions::freshRead(), QStringLiteral("ibtLCde"))
    , ibdsCde_(ibtCde_, QStringLiteral("ibdsCde"))
    , ibdsLCde_(ibtLCde_, QStringLiteral("ibdsLCde"))
    , dsCde_(ibdsCde_, QStringLiteral("dsCde"))
    , dsLCde_(ibdsLCde_, QStringLiteral("dsLCde"))
{
    setObjectName(QStringLiteral("fmLivraisons"));
    setWindowTitle(QStringLiteral("Gestion des livraisons"));
    setCloseQuestion({});
    setHelpContext(47);
    ibdsCde_.setKeyFields({ QStringLiteral("CDE_ID") });
    // The date is part of the key, so one order may hold the same article on several lines;
    // rowOf() compares both for that reason.
    ibdsLCde_.setKeyFields(
        { QStringLiteral("CDE_ID"), QStringLiteral("ART_ID"), QStringLiteral("LIG_DATE") });
    ibdsLCde_.addCalculatedField(kToDeliver);
    // What is still due on the line: 10 ordered and 4 delivered give 6. It is computed in the
    // dataset and is also the quantity proposed to the entry window.
    ibdsLCde_.onCalcFields = [](db::DataSet& d) {
        d.setValue(kToDeliver,
            db::Value(d.value(QStringLiteral("LIG_QTECDE")).toDouble()
                - d.value(QStringLiteral("LIG_QTELIVREE")).toDouble()));
    };

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Liste des commandes"), this));
    tsDBgrdCdes = new forms::DBGrid(this);
    tsDBgrdCdes->setObjectName(QStringLiteral("tsDBgrdCdes"));
    tsDBgrdCdes->setDataSource(&dsCde_);
    tsDBgrdCdes->setColumns(orderGridColumns());
    forms::showAllColumns(tsDBgrdCdes);
    left->addWidget(tsDBgrdCdes, 1);
    left->addWidget(new QLabel(QStringLiteral("Lignes de commande"), this));
    tsDBgrdLignesCde = new forms::DBGrid(this);
    tsDBgrdLignesCde->setObjectName(QStringLiteral("tsDBgrdLignesCde"));
    tsDBgrdLignesCde->setDataSource(&dsLCde_);
    tsDBgrdLignesCde->setColumns({
        forms::GridColumn(QStringLiteral("LIG_ETAT"), QStringLiteral("ETAT"), 50),
        forms::GridColumn(QStringLiteral("ART_LIBELLE"), QStringLiteral("LIBELLE ARTICLE"), 220),
        forms::GridColumn(kToDeliver, QStringLiteral("QUANTITE A LIVRER"), 140),
        forms::GridColumn(QStringLiteral("LIG_PU"), QStringLiteral("P.U."), 80),
        forms::GridColumn(QStringLiteral("LIG_DATE2"), QStringLiteral("DATE LIVRAISON"), 120),
        forms::GridColumn(QStringLiteral("LIG_OBSERVATION"), QStringLiteral("OBSERVATION"), 220),
    });
    forms::showAllColumns(tsDBgrdLignesCde);
    left->addWidget(tsDBgrdLignesCde, 1);
    layout->addLayout(left);

    // Conditions that enable the commands: those on a line need an order and a line, those on a
    // whole order need only the order. updateEnabled() is called after each read to apply them
    // again.
    const auto anyOrder = [this] { return ibdsCde_.active() && !ibdsCde_.isEmpty(); };
    const auto line = [this, anyOrder] { return anyOrder() && hasLine(); };
    // One table ties each command to its button, its menu entry, its handler and its condition.
    // The settling and postponing commands have an empty button part and exist only in the menus.
    auto* right = commands_.build(this,
        { { &mnuCdes, "mnuCdes", tsDBgrdCdes },
            { &mnuLignesCde, "mnuLignesCde", tsDBgrdLignesCde } },
        {
            { { &btnLivraison, "btnLivraison", QStringLiteral("&Livraison") },
                { &Livraison, "Livraison", QStringLiteral("Livraison"), 1 },
                &TfmLivraisons::btnLivraisonClick, line },
            { {}, { &SolderLCde, "SolderLCde", QStringLiteral("&Solder la ligne de commande"), 1 },
                &TfmLivraisons::SolderLCdeClick, line },
            { {}, { &SolderCde, "SolderCde", QStringLiteral("&Solder la commande") },
                &TfmLivraisons::SolderCdeClick, anyOrder },
            { {}, { &Livraisondiff, "Livraisondiff", QStringLiteral("&Livraison différée") },
                &TfmLivraisons::LivraisondiffClick, anyOrder },
            { { &btnFermer, "btnFermer", QStringLiteral("&Fermer") }, {},
                &TfmLivraisons::btnFermerClick },
            { { &btnAide, "btnAide", QStringLiteral("Aide") }, {}, &TfmLivraisons::btnAideClick },
        });
    layout->addLayout(right);

    on(tsDBgrdCdes, &forms::DBGrid::titleClicked, &TfmLivraisons::tsDBgrdCdesHeadingClick);
    // Loads the lines of the order the cursor reaches. listing_ silences it while listOrders()
    // reopens the orders, when the row moves without the user choosing one.
    follower_ = std::make_unique<forms::RowFollower>(dsCde_, [this] {
        if (!listing_)
            loadLines();
    });
    setDefaultButton(btnLivraison);
    setCancelButton(btnFermer);

    FormCreate();
}

TfmLivraisons::~TfmLivraisons()
{
    // The follower's callback uses the datasets, so it is removed before anything else is torn
    // down.
    follower_.reset();
}

void TfmLivraisons::FormCreate()
{
    // Set before the reads, because loadLines() replaces it with mrAbort when the lines cannot be
    // read and the window is not yet visible.
    setModalResult(forms::mrOk);
    if (listOrders())
        loadLines();
}

void TfmLivraisons::FormShow()
{
    tsDBgrdCdes->setFocus();
}

void TfmLivraisons::FormClose()
{
    // Goes first, so that closing the orders cannot start a new read of the lines.
    follower_.reset();
    ibdsLCde_.close();
    ibdsCde_.close();
    // These transactions only serve the two lists; the commands save elsewhere, so rolling back
    // loses no work.
    for (db::Transaction* t : { &ibtLCde_, &ibtCde_ })
        if (t->active())
            t->rollback();
    AnnuleTransactions(dm_);
}

// Reads the orders again and puts the cursor on cdeId; 0 leaves it where the reopening placed it.
// Callers follow a success with loadLines(), as the follower is silent during the reopening.
bool TfmLivraisons::listOrders(qint64 cdeId)
{
    listing_ = true;
    ibdsCde_.close();
    ibdsCde_.setSelectSql(kOrders + orderGridSort(sortColumn_));
    const bool opened = reopenShown(ibdsCde_);
    listing_ = false;
    if (!opened) {
        AnnuleTransactions(dm_);
        if (isVisible())
            closeCancelled(forms::mrAbort);
        commands_.updateEnabled();
        return false;
    }
    if (cdeId != 0)
        ibdsCde_.locate(QStringLiteral("CDE_ID"), db::Value(cdeId));
    commands_.updateEnabled();
    return true;
}

bool TfmLivraisons::loadLines()
{
    ibdsLCde_.close();
    ibdsLCde_.setSelectSql(kLines);
    // With no current order the parameter is 0, the value this class uses for "no order".
    ibdsLCde_.setParam(QStringLiteral("cde"), db::Value(currentOrder()));
    if (!reopenShown(ibdsLCde_)) {
        // A visible window is closed; one still being built can only record the failure in its
        // modal result, for whoever opens it to test.
        if (isVisible())
            closeCancelled(forms::mrAbort);
        else
            setModalResult(forms::mrAbort);
        return false;
    }
    ibdsLCde_.fieldInfo(kToDeliver).displayFormat = state_.FFormatQuantite;
    ibdsLCde_.fieldInfo(QStringLiteral("LIG_PU")).displayFormat = state_.FFormatPU;
    showAgain(dsLCde_);
    commands_.updateEnabled();
    return true;
}

qint64 TfmLivraisons::currentOrder() const
{
    if (!ibdsCde_.active() || ibdsCde_.isEmpty())
        return 0;
    return ibdsCde_.value(QStringLiteral("CDE_ID")).toInt64();
}

bool TfmLivraisons::hasLine() const
{
    return ibdsLCde_.active() && !ibdsLCde_.isEmpty();
}

// Reads the current row, so callers check hasLine() first. The key is a copy and stays usable
// after the lines are read again.
purchasing::OrderLineKey TfmLivraisons::currentLine() const
{
    return { ibdsLCde_.value(QStringLiteral("CDE_ID")).toInt64(),
        ibdsLCde_.value(QStringLiteral("ART_ID")).toInt64(),
        ibdsLCde_.value(QStringLiteral("LIG_DATE")).toDateTime() };
}

// The order number is not compared, as the lines loaded belong to a single order. Gives -1 when
// the line has left the list.
int TfmLivraisons::rowOf(const purchasing::OrderLineKey& key) const
{
    for (int r = 0; r < ibdsLCde_.recordCount(); ++r)
        if (ibdsLCde_.valueAt(r, QStringLiteral("ART_ID")).toInt64() == key.articleId
            && ibdsLCde_.valueAt(r, QStringLiteral("LIG_DATE")).toDateTime() == key.date)
            return r;
    return -1;
}

void TfmLivraisons::tsDBgrdCdesHeadingClick(int column)
{
    if (column >= 0 && column < 4)
        sortColumn_ = column;
    // currentOrder() is evaluated before listOrders() closes the dataset, so the cursor returns to
    // the same order under the new sort. A column outside 0 to 3 keeps the former sort but still
    // reads again.
    if (listOrders(currentOrder()))
        loadLines();
}

void TfmLivraisons::btnLivraisonClick()
{
    if (!hasLine())
        return;
    state_.FLivraisonSuite = true;
    state_.FLivraisonEnCours = true;
    while (state_.FLivraisonSuite && hasLine()) {
        // Cleared at each pass: the series continues only if the flag is true again once the entry
        // window has returned.
        state_.FLivraisonSuite = false;
        // Row and key are taken before the entry, because loadLines() later moves the cursor and
        // may drop the line.
        const int row = ibdsLCde_.recNo();
        const purchasing::OrderLineKey key = currentLine();
        DeliveredLine line;
        line.orderId = key.orderId;
        line.articleId = key.articleId;
        line.supplierId = ibdsCde_.value(QStringLiteral("FOU_ID")).toInt64();
        line.quantity = ibdsLCde_.value(kToDeliver).toDouble();
        line.unitPrice = ibdsLCde_.value(QStringLiteral("LIG_PU")).toDouble();
        line.supplierReference = ibdsLCde_.value(QStringLiteral("LIG_REFFOU")).toString();
        line.nextDelivery = ibdsLCde_.value(QStringLiteral("LIG_DATE2")).toDate();
        // The series goes down the list and never comes back to the first line's article.
        const bool backToStart
            = key.articleId == ibdsLCde_.valueAt(0, QStringLiteral("ART_ID")).toInt64();
        const bool offerNext = row + 1 < ibdsLCde_.recordCount() && !backToStart;
        // Declared outside the block, as both results are needed after the entry window is
        // destroyed.
        DeliveryEffect effect;
        TfmEntrees::DeliveryOutcome outcome;
        {
            TfmEntrees entries(state_, dm_, this);
            if (entries.modalResult() != forms::mrOk)
                break;
            entries.hide();
            // The callback receives the entry's own save, so the order line is updated in the same
            // save as the delivery. It also fills effect, which decides where the series goes
            // next.
            outcome = entries.ajouterLivraison(
                line, offerNext, [&](db::Save& save, const DeliveryRecorded& recorded) {
                    effect = recordDelivery(save, key, recorded.quantity, recorded.nextDelivery);
                });
        }
        if (!outcome.saved) {
            // The line keeps the next delivery date typed in the entry given up.
            if (outcome.nextDelivery && *outcome.nextDelivery != line.nextDelivery) {
                // The entry saved nothing, so the date needs a save of its own; it is written only
                // when it differs from the one the line had.
                runStockSave({ &dm_.STOCKDatabase },
                    [&](db::Save& save) { writeNextDelivery(save, key, *outcome.nextDelivery); });
                // The row is looked up after the new read, since its position from before may no
                // longer hold.
                if (loadLines() && rowOf(key) >= 0)
                    ibdsLCde_.moveTo(rowOf(key));
            }
            state_.FLivraisonSuite = false;
            break;
        }
        if (effect.orderSettled) {
            // The order leaves the list; the series ends with it.
            state_.FLivraisonSuite = false;
            listOrders();
            loadLines();
            break;
        }
        if (!loadLines())
            break;
        // A line delivered in part stays in the list, where the selection stays when the
        // series ends; a settled line left it, and the next one took its row.
        const int delivered = effect.lineSettled ? -1 : rowOf(key);
        // From row 2, a settled line gives 2, because the following line moved up into its place;
        // a line delivered in part and found again at row 2 gives 3. If it is not found, the old
        // row plus one is used.
        const int next = effect.lineSettled ? row : (delivered >= 0 ? delivered : row) + 1;
        if (!state_.FLivraisonSuite) {
            // A settled line leaves the cursor on the row it occupied. If it was the last, say row
            // 2 of 3, only rows 0 and 1 remain: the test below fails and the cursor stays where
            // the read put it.
            const int stay = delivered >= 0 ? delivered : row;
            if (stay < ibdsLCde_.recordCount())
                ibdsLCde_.moveTo(stay);
        } else if (next < ibdsLCde_.recordCount()) {
            ibdsLCde_.moveTo(next);
        } else {
            // No line is left below, so the loop ends here even if another entry was asked for.
            state_.FLivraisonSuite = false;
        }
    }
    // Every break out of the loop lands here, so both flags are down again whichever way the
    // series ended.
    state_.FLivraisonSuite = false;
    state_.FLivraisonEnCours = false;
}

void TfmLivraisons::SolderLCdeClick()
{
    if (!hasLine()
        || !forms::confirm(
            QStringLiteral("Voulez-vous vraiment solder cette ligne de commande ?\n")))
        return;
    const purchasing::OrderLineKey key = currentLine();
    DeliveryEffect effect;
    // effect counts only after a successful save, since the callback may have filled it before a
    // failure. If the order was settled there is no row to return to; otherwise the cursor goes
    // back to the same order.
    if (runStockSave(
            { &dm_.STOCKDatabase }, [&](db::Save& save) { effect = settleOrderLine(save, key); })
            == forms::SaveOutcome::Saved
        && effect.orderSettled)
        listOrders();
    else
        listOrders(key.orderId);
    loadLines();
}

void TfmLivraisons::SolderCdeClick()
{
    const qint64 cdeId = currentOrder();
    if (cdeId == 0
        || !forms::confirm(QStringLiteral(
            "ATTENTION\nVoulez-vous vraiment solder la totalité de cette commande ?\n")))
        return;
    // The outcome is not tested: both lists are read again either way and show what the database
    // holds, on the same order if it is still listed.
    runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) { settleOrder(save, cdeId); });
    listOrders(cdeId);
    loadLines();
}

void TfmLivraisons::LivraisondiffClick()
{
    const qint64 cdeId = currentOrder();
    if (cdeId == 0)
        return;
    // Empty when the date dialog was not confirmed; the question that follows is then skipped and
    // nothing is written.
    const std::optional<QDate> day = TfmLivraisonDifferee::ask(state_, this);
    if (!day
        || !forms::confirm(QStringLiteral(
            "Pour la commande en cours, voulez-vous valider la date de prochaine livraison pour "
            "l'ensemble des lignes de commande ? \n")))
        return;
    // One save covers the whole order, and the lines are then read again to show the new date.
    runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) { deferDelivery(save, cdeId, *day); });
    listOrders(cdeId);
    loadLines();
}

void TfmLivraisons::btnFermerClick()
{
    closeCompleted(forms::mrOk, btnFermer);
}

void TfmLivraisons::btnAideClick()
{
    showHelp();
}

} // namespace stock
