/*
 * Drives the article list: a grid on the shared article dataset, two jump lists, a detail box and
 * the commands that add, modify and delete. The constructor builds the widgets and ends with
 * FormCreate, which opens the datasets and leaves the outcome in the modal result. The row
 * follower then calls followCurrentRow, which sets both jump lists and computes the quantity left
 * to deliver. Adding and modifying set the mode in the working state, run the article dialog on
 * the dataset's current row, then fill the lists and read the articles again. The created key
 * travels back through globale::gSignetArticle.
 */
#include "stockcore/articles/TfmArticles.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/NumberFormat.h"
#include "platform/db/Save.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DBText.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/Messages.h"
#include "stockcore/articles/ArticleWrites.h"
#include "stockcore/articles/TfmModifierArticle.h"
#include "stockcore/base/ArticleRecord.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// The two orders of the grid: labels when the list opens, then whichever column title was clicked
// last.
const QString kByLabel
    = QStringLiteral("select * from article order by art_libelle collate PXW_INTL");
const QString kByCode = QStringLiteral("select * from article order by art_code collate PXW_INTL");

} // namespace

TfmArticles::TfmArticles(WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , dsArticles_(dm.ibdsArticles, QStringLiteral("dsArticles"))
    , queries_(dm.STOCKDatabase, db::TransactionOptions::freshRead(), QStringLiteral("ibtRequetes"))
{
    setObjectName(QStringLiteral("fmArticles"));
    setWindowTitle(QStringLiteral("Gestion des articles"));
    setCloseQuestion({});
    setHelpContext(13);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    RxdbgrdArticles = new forms::DBGrid(this);
    RxdbgrdArticles->setObjectName(QStringLiteral("RxdbgrdArticles"));
    RxdbgrdArticles->setDataSource(&dsArticles_);
    RxdbgrdArticles->setColumns({ forms::GridColumn(QStringLiteral("ART_CODE"),
                                      QStringLiteral("CODE ARTICLE"), 100),
        forms::GridColumn(QStringLiteral("ART_LIBELLE"), QStringLiteral("LIBELLE ARTICLE"), 250) });
    forms::showAllColumns(RxdbgrdArticles);
    left->addWidget(RxdbgrdArticles);
    auto* jumps = new QHBoxLayout;
    cmbCodes = new QComboBox(this);
    cmbCodes->setObjectName(QStringLiteral("cmbCodes"));
    cmbLibelles = new QComboBox(this);
    cmbLibelles->setObjectName(QStringLiteral("cmbLibelles"));
    jumps->addWidget(cmbCodes);
    jumps->addWidget(cmbLibelles, 1);
    left->addLayout(jumps);

    grpDetail = new QGroupBox(QStringLiteral("Détail de l'article"), this);
    grpDetail->setObjectName(QStringLiteral("grpDetail"));
    auto* detail = new QFormLayout(grpDetail);
    auto text = [this](const char* name, const char* field) {
        return boundText(grpDetail, name, &dsArticles_, QString::fromLatin1(field));
    };
    dbtextUnite = text("dbtextUnite", "UNI_LIBELLE");
    detail->addRow(QStringLiteral("Unité de mesure : "), dbtextUnite);
    dbtextStockMini = text("dbtextStockMini", "ART_STOCKMINI");
    detail->addRow(QStringLiteral("Stock minimum : "), dbtextStockMini);
    dbtextPMP = text("dbtextPMP", "ART_PMP");
    dbtextDP = text("dbtextDP", "ART_DP");
    // Both prices sit in one row because FormCreate shows just one, depending on how the
    // establishment values its stock.
    auto* price = new QHBoxLayout;
    price->addWidget(dbtextPMP);
    price->addWidget(dbtextDP);
    detail->addRow(QStringLiteral("Prix unitaire : "), price);
    dbtextStock = text("dbtextStock", "ART_STOCKQTE");
    detail->addRow(QStringLiteral("Stock réel : "), dbtextStock);
    lblResteALivrer = new QLabel(grpDetail);
    lblResteALivrer->setObjectName(QStringLiteral("lblResteALivrer"));
    detail->addRow(QStringLiteral("Reste à livrer : "), lblResteALivrer);
    left->addWidget(grpDetail);
    layout->addLayout(left, 1);

    // Condition under which the modify and delete commands are offered; it is why updateEnabled()
    // is called after an add or a delete.
    const auto rows = [this] { return dm_.ibdsArticles.active() && !dm_.ibdsArticles.isEmpty(); };
    // build() is given the addresses of the button, action and menu members, so they must not be
    // used before this call.
    auto* right = commands_.build(this, { { &mnuArticles, "mnuArticles", RxdbgrdArticles } },
        {
            { { &btnAjouter, "btnAjouter", QStringLiteral("Ajou&ter") },
                { &Ajouter, "Ajouter", QStringLiteral("&Ajouter") },
                &TfmArticles::btnAjouterClick },
            { { &btnModifier, "btnModifier", QStringLiteral("&Modifier") },
                { &Modifier, "Modifier", QStringLiteral("&Modifier") },
                &TfmArticles::btnModifierClick, rows },
            { { &btnSupprimer, "btnSupprimer", QStringLiteral("&Supprimer") },
                { &Supprimer, "Supprimer", QStringLiteral("&Supprimer") },
                &TfmArticles::btnSupprimerClick, rows },
            { { &btnFermer, "btnFermer", QStringLiteral("&Fermer") }, {},
                &TfmArticles::btnFermerClick },
            { { &btnAide, "btnAide", QStringLiteral("Aide") }, {}, &TfmArticles::btnAideClick },
        });
    layout->addLayout(right);

    // activated is emitted for a choice by the user and not for setCurrentIndex, so
    // followCurrentRow can set both lists without starting a new search.
    on(cmbCodes, &QComboBox::activated, &TfmArticles::cmbCodesChange);
    on(cmbLibelles, &QComboBox::activated, &TfmArticles::cmbLibellesChange);
    on(RxdbgrdArticles, &forms::DBGrid::titleClicked, &TfmArticles::RxdbgrdArticlesTitleClick);
    setDefaultButton(btnModifier);
    setCancelButton(btnFermer);

    // The jump lists show the current article and its remaining quantity is computed.
    follower_ = std::make_unique<forms::RowFollower>(dsArticles_, [this] { followCurrentRow(); });
    // Last, since it uses the widgets, the commands and the data source made above.
    FormCreate();
}

TfmArticles::~TfmArticles() = default;

void TfmArticles::FormCreate()
{
    setModalResult(forms::mrOk);
    // These datasets belong to the shared data module, and another dialog may have left its own
    // select in them; closing and restoring gives the list a known start.
    for (db::DataSet* ds : { &dm_.ibdsLocalisation, &dm_.ibdstaxe, &dm_.ibdsTaxeM, &dm_.ibdsUnite,
             &dm_.ibdsArticles }) {
        ds->close();
        ds->restoreDesignSql();
    }
    dm_.ibdsArticles.setSelectSql(kByLabel);
    // The units first: the detail shows the article's unit.
    for (db::DataSet* ds :
        { &dm_.ibdsUnite, &dm_.ibdsArticles, &dm_.ibdsparam, &dm_.ibdsEtablissement })
        if (!reopenShown(*ds)) {
            // ajouterArticle reads this result from the constructed list and gives up when it is
            // not mrOk.
            setModalResult(forms::mrAbort);
            AnnuleTransactions(dm_);
            return;
        }

    db::DataSet& art = dm_.ibdsArticles;
    const int nb = dm_.ibdsparam.isEmpty()
        ? state_.FNbDecimales
        : dm_.ibdsparam.value(QStringLiteral("PAR_NBDEC")).toInt();
    // A setting of 0 gives whole prices, 3 gives four decimals, and other settings, such as 2,
    // give three.
    const QString priceFormat = nb == 0 ? QStringLiteral("#############0")
        : nb == 3                       ? QStringLiteral("#############0.0000")
                                        : QStringLiteral("#############0.000");
    art.fieldInfo(QStringLiteral("ART_STOCKMINI")).displayFormat
        = QStringLiteral("#############0.00");
    art.fieldInfo(QStringLiteral("ART_PMP")).displayFormat = priceFormat;
    art.fieldInfo(QStringLiteral("ART_DP")).displayFormat = priceFormat;
    art.fieldInfo(QStringLiteral("ART_STOCKQTE")).displayFormat
        = QStringLiteral("#############0.000");
    // With no establishment row the stock counts as not valued at last price, so the PMP is shown.
    const bool atLastPrice = !dm_.ibdsEtablissement.isEmpty()
        && valuedAtLastPrice(dm_.ibdsEtablissement.value(QStringLiteral("ETA_CVS")).toString());
    dbtextPMP->setVisible(!atLastPrice);
    dbtextDP->setVisible(atLastPrice);
    showAgain(dsArticles_);

    commands_.updateEnabled();
    RemplitListesArticles();
    CalculeResteALivrer();
}

void TfmArticles::FormClose()
{
    for (db::DataSet* ds : { &dm_.ibdsArticles, &dm_.ibdsparam, &dm_.ibdsEtablissement,
             &dm_.ibdstaxe, &dm_.ibdsTaxeM, &dm_.ibdsUnite }) {
        // The first transaction that cannot be ended stops the loop, and the remaining datasets
        // stay open; the article select and the list's own reads are still dealt with below.
        if (!endFamilies({ &ds->transaction() }))
            break;
        ds->close();
    }
    // A click on a title may have changed the order; the next user of the dataset gets the design
    // select back.
    dm_.ibdsArticles.restoreDesignSql();
    endFamilies({ &queries_ });
}

void TfmArticles::RemplitListesArticles()
{
    cmbCodes->clear();
    cmbLibelles->clear();
    const std::optional<QStringList> codes = readTextsShown(dm_.STOCKDatabase,
        QStringLiteral("SELECT ART_CODE FROM ARTICLE ORDER BY ART_CODE COLLATE PXW_INTL"),
        QStringLiteral("ibqryArticles"));
    const std::optional<QStringList> labels = codes
        ? readTextsShown(dm_.STOCKDatabase,
            QStringLiteral("SELECT ART_LIBELLE FROM ARTICLE ORDER BY ART_LIBELLE COLLATE PXW_INTL"),
            QStringLiteral("ibqryArticles"))
        : std::nullopt;
    if (!codes || !labels) {
        setModalResult(forms::mrAbort);
        return;
    }
    cmbCodes->addItems(*codes);
    cmbLibelles->addItems(*labels);
    // Filling the lists moves the dataset to its first row, so a caller that wants a given article
    // has to go to it afterwards, as the add and modify commands do.
    if (dm_.ibdsArticles.active())
        dm_.ibdsArticles.first();
    followCurrentRow();
}

void TfmArticles::followCurrentRow()
{
    db::DataSet& art = dm_.ibdsArticles;
    // recNo() below 0 means no current row; index -1 then leaves both lists showing nothing.
    const bool row = art.active() && art.recNo() >= 0;
    cmbCodes->setCurrentIndex(
        row ? cmbCodes->findText(art.value(QStringLiteral("ART_CODE")).toString()) : -1);
    cmbLibelles->setCurrentIndex(
        row ? cmbLibelles->findText(art.value(QStringLiteral("ART_LIBELLE")).toString()) : -1);
    CalculeResteALivrer();
}

void TfmArticles::CalculeResteALivrer()
{
    db::DataSet& art = dm_.ibdsArticles;
    // Reset first, so that a failed query shows 0 and not the quantity of the article before.
    reste_ = 0;
    // A row being inserted or edited is not queried and shows 0.
    if (art.active() && art.recNo() >= 0 && art.state() == db::DataSetState::Browse) {
        try {
            // btnModifierClick hands this figure to the dialog, which does not compute it again.
            reste_ = resteALivrer(queries_, art.value(QStringLiteral("ART_ID")));
        } catch (const std::exception&) {
            forms::information(
                QStringLiteral("Problème lors de l'ouverture de la query ibqryLigneCde"));
        }
    }
    lblResteALivrer->setText(core::formatFloat(QStringLiteral("0.000"), reste_));
}

void TfmArticles::cmbCodesChange()
{
    if (dm_.ibdsArticles.active())
        dm_.ibdsArticles.locate(QStringLiteral("ART_CODE"), cmbCodes->currentText());
    // Puts both lists on the row the dataset is really on, whether or not the search found the
    // text.
    followCurrentRow();
}

void TfmArticles::cmbLibellesChange()
{
    if (dm_.ibdsArticles.active())
        dm_.ibdsArticles.locate(QStringLiteral("ART_LIBELLE"), cmbLibelles->currentText());
    followCurrentRow();
}

void TfmArticles::RxdbgrdArticlesTitleClick(int column)
{
    dm_.ibdsArticles.setSelectSql(column == 0 ? kByCode : kByLabel);
    reopenShown(dm_.ibdsArticles);
}

void TfmArticles::rereadArticles(const db::Bookmark& at)
{
    // An empty bookmark asks for no particular article, and a failed reopening ends the sequence
    // there.
    if (reopenShown(dm_.ibdsUnite) && reopenShown(dm_.ibdsArticles) && !at.empty())
        dm_.ibdsArticles.gotoBookmark(at);
}

void TfmArticles::btnAjouterClick()
{
    // Set before the dialog is built, because its constructor already asks for the mode.
    state_.FModeArticle = u'C';
    added_.reset();
    globale::gSignetArticle.clear();
    if (!openIfClosed(dm_.ibdsArticles))
        return;
    // The dialog edits the dataset's current row, so the empty row has to exist before it opens.
    dm_.ibdsArticles.append();
    {
        TfmModifierArticle dialog(state_, dm_, ArticleOpening {}, this);
        forms::showIfReady(dialog);
    }
    // Still empty here if the dialog was cancelled, as it was cleared above and the dialog fills
    // it only after a successful save.
    const db::Bookmark created = globale::gSignetArticle;
    if (!created.empty())
        added_ = created.front().toInt64();
    RemplitListesArticles();
    rereadArticles(created);
    commands_.updateEnabled();
}

void TfmArticles::btnModifierClick()
{
    db::DataSet& art = dm_.ibdsArticles;
    if (!art.active() || art.recNo() < 0)
        return;
    state_.FModeArticle = u'M';
    ArticleOpening opening;
    // The rates as they stand before the dialog, which needs them as the starting point when a tax
    // is changed.
    opening.rates = readArticleWithRates(queries_, art.value(QStringLiteral("ART_ID")).toInt64())
                        .value_or(ArticleFacts {})
                        .rates;
    opening.resteALivrer = reste_;
    const db::Bookmark current = art.bookmark();
    globale::gSignetArticle = current;
    // The code may change only while no movement at all is recorded.
    opening.codeModifiable
        = readTexts(dm_.STOCKDatabase, QStringLiteral("SELECT FIRST 1 MVT_ID FROM MOUVEMENT"))
              .isEmpty();
    {
        TfmModifierArticle dialog(state_, dm_, opening, this);
        forms::showIfReady(dialog);
    }
    RemplitListesArticles();
    rereadArticles(current);
    globale::gSignetArticle.clear();
}

void TfmArticles::btnSupprimerClick()
{
    db::DataSet& art = dm_.ibdsArticles;
    if (!art.active() || art.recNo() < 0)
        return;
    if (!forms::confirm(QStringLiteral("Voulez-vous vraiment supprimer cet article ?")))
        return;
    const qint64 artId = art.value(QStringLiteral("ART_ID")).toInt64();
    QStringList refusals;
    // The checks and the delete of the article and of its planned purchases: one save.
    runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
        refusals = articleDeletionRefusals(save, artId);
        if (refusals.isEmpty())
            deleteArticle(save, artId);
    });
    // Shown after the save has returned, so that the article's lock is not held while the user
    // reads.
    for (const QString& code : refusals)
        forms::showMessage(TexteMessage(code));
    rereadArticles(refusals.isEmpty() ? db::Bookmark() : db::Bookmark { db::Value(artId) });
    commands_.updateEnabled();
    RemplitListesArticles();
}

void TfmArticles::btnFermerClick()
{
    closeCompleted(forms::mrOk, btnFermer);
}

void TfmArticles::btnAideClick()
{
    showHelp();
}

std::optional<qint64> TfmArticles::ajouterArticle(WorkingState& state, TdmMain& dm, QWidget* owner)
{
    // Cleared before the list is built, so that a list that fails to open also leaves it empty.
    globale::gSignetArticle.clear();
    TfmArticles list(state, dm, owner);
    if (list.modalResult() != forms::mrOk)
        return std::nullopt;
    // The list itself is not shown; its add action returns once the article dialog is finished, so
    // the key can be read at once.
    list.btnAjouterClick();
    return list.articleAjoute();
}

} // namespace stock
