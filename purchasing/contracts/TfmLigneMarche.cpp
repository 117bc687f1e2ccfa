/*
 * Shows the planned purchases of one contract in a grid and starts the add, modify, delete and
 * view actions on them. reload reads the rows into lines_ and fills the grid in the same order, so
 * a grid row number is also an index into lines_; the actions rely on this through currentLine.
 * Adding, editing and viewing go through openLine and the line dialog, deletion through
 * runStockSave, and each path ends with a reload. expired_, set once in the constructor, decides
 * which actions are offered.
 */
#include "purchasing/contracts/TfmLigneMarche.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/core/DateFormat.h"
#include "platform/core/NumberFormat.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/ListCommands.h"
#include "platform/forms/Messages.h"
#include "purchasing/contracts/TfmModifierLigneMarche.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

TfmLigneMarche::TfmLigneMarche(
    WorkingState& state, TdmMain& dm, const ContractRow& contract, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , contract_(contract)
{
    setObjectName(QStringLiteral("fmLigneMarche"));
    setWindowTitle(QStringLiteral("Liste des prévisions d'achats pour le marché"));
    setCloseQuestion({});
    setHelpContext(54);
    // Must be set before FormCreate, which picks the visible buttons from it.
    expired_ = marcheEchu(contract.fin, state.dateTravail());
    auto* layout = new QVBoxLayout(this);
    lblMarche = namedLabel(this, "lblMarche",
        QStringLiteral("%1  %2  du %3 au %4  %5")
            .arg(contract.code, contract.libelle, core::formatDate(contract.debut),
                core::formatDate(contract.fin),
                contract.type == QLatin1String("AM") ? QStringLiteral("AUTRE MARCHE")
                                                     : QStringLiteral("GROUPEMENT DE COMMANDES")));
    lblMarche->setStyleSheet(QStringLiteral("color: blue"));
    lblEchu = namedLabel(this, "lblEchu", QStringLiteral("Marché échu"));
    lblEchu->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    layout->addWidget(lblMarche);
    layout->addWidget(lblEchu);
    auto* order = new QHBoxLayout;
    Rdbtnarticle = new QRadioButton(QStringLiteral("Par ARTICLE"), this);
    Rdbtnarticle->setObjectName(QStringLiteral("Rdbtnarticle"));
    Rdbtnfournisseur = new QRadioButton(QStringLiteral("Par FOURNISSEUR"), this);
    Rdbtnfournisseur->setObjectName(QStringLiteral("Rdbtnfournisseur"));
    cmbFournisseur = new QComboBox(this);
    cmbFournisseur->setObjectName(QStringLiteral("cmbFournisseur"));
    cmbFournisseur->setMinimumWidth(200);
    order->addWidget(Rdbtnarticle);
    order->addWidget(Rdbtnfournisseur);
    order->addWidget(cmbFournisseur);
    order->addStretch();
    layout->addLayout(order);
    auto* body = new QHBoxLayout;
    grdPaa = new QTableWidget(0, 5, this);
    grdPaa->setObjectName(QStringLiteral("grdPaa"));
    grdPaa->setHorizontalHeaderLabels(
        { QStringLiteral("ARTICLE"), QStringLiteral("FOURNISSEUR"), QStringLiteral("PAA"),
            QStringLiteral("FOURNISSEUR REMPLACEMENT"), QStringLiteral("DATE DE REMPLACEMENT") });
    grdPaa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPaa->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPaa->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPaa->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdPaa->setMinimumSize(720, 200);
    body->addWidget(grdPaa);
    // The lambda looks at lines_ when it is called, not now, which is why reload fills lines_
    // before it calls updateEnabled.
    const auto rows = [this] { return !lines_.empty(); };
    // Each entry gives the button and menu action pointers to fill in, the handler and, where
    // needed, the condition. FormCreate uses these pointers, so it has to run after this call.
    // Close and help have no pop-up item.
    auto* right = commands_.build(this, { { &mnuPaa, "mnuPaa", grdPaa } },
        {
            { { &btnAjouter, "btnAjouter", QStringLiteral("Ajou&ter") },
                { &Ajouter1, "Ajouter1", QStringLiteral("&Ajouter") },
                &TfmLigneMarche::btnAjouterClick },
            { { &btnModifier, "btnModifier", QStringLiteral("&Modifier") },
                { &Modifier1, "Modifier1", QStringLiteral("&Modifier") },
                &TfmLigneMarche::btnModifierClick, rows },
            { { &btnSupprimer, "btnSupprimer", QStringLiteral("&Supprimer") },
                { &Supprimer1, "Supprimer1", QStringLiteral("&Supprimer") },
                &TfmLigneMarche::btnSupprimerClick, rows },
            { { &btnVisualiser, "btnVisualiser", QStringLiteral("&Visualiser") },
                { &Visualiser1, "Visualiser1", QStringLiteral("&Visualiser") },
                &TfmLigneMarche::btnVisualiserClick, rows },
            { { &btnFermer, "btnFermer", QStringLiteral("&Fermer") }, {},
                &TfmLigneMarche::btnFermerClick },
            { { &btnAide, "btnAide", QStringLiteral("Aide") }, {}, &TfmLigneMarche::btnAideClick },
        });
    body->addLayout(right);
    layout->addLayout(body);

    on(Rdbtnarticle, &QRadioButton::clicked, [this](bool) { RdbtnarticleClick(); });
    on(Rdbtnfournisseur, &QRadioButton::clicked, [this](bool) { RdbtnfournisseurClick(); });
    // activated comes only from a choice by the user, so filling the box by code leaves
    // FFournisseurChoisi alone. The choice does not filter the grid.
    on(cmbFournisseur, &QComboBox::activated, [this](int i) {
        FFournisseurChoisi = i < 0 ? QString() : cmbFournisseur->itemData(i).toString();
    });
    setCancelButton(btnFermer);

    FormCreate();
}

TfmLigneMarche::~TfmLigneMarche() = default;

// An expired contract keeps only the view, close and help buttons, and its list stays in article
// order because both radio buttons are hidden. Setting a radio button by code sends no clicked
// signal, so the first reload is called explicitly.
void TfmLigneMarche::FormCreate()
{
    setModalResult(forms::mrOk);
    lblEchu->setVisible(expired_);
    for (QWidget* w : std::initializer_list<QWidget*> {
             btnAjouter, btnModifier, btnSupprimer, Rdbtnarticle, Rdbtnfournisseur })
        w->setVisible(!expired_);
    btnVisualiser->setVisible(expired_);
    Ajouter1->setVisible(!expired_);
    Modifier1->setVisible(!expired_);
    Supprimer1->setVisible(!expired_);
    Visualiser1->setVisible(expired_);
    Rdbtnarticle->setChecked(true);
    cmbFournisseur->hide();
    reload();
}

void TfmLigneMarche::reload(qint64 currentArtId)
{
    lines_ = db::inShortRead(dm_.STOCKDatabase, [&](db::Transaction& read) {
        return readPlannedPurchases(
            read, dm_.STOCKDatabase, contract_.id, Rdbtnfournisseur->isChecked());
    });
    grdPaa->setRowCount(int(lines_.size()));
    // The row to select is found again by article, since an edit or a new order can move it. With
    // articles 4, 9 and 7 in rows 0 to 2, currentArtId 9 selects row 1; 0 or an article no longer
    // listed leaves row 0, and an empty list selects nothing.
    int current = lines_.empty() ? -1 : 0;
    for (int r = 0; r < int(lines_.size()); ++r) {
        const PlannedPurchase& p = lines_[size_t(r)];
        const QStringList cells { p.artLibelle, p.fouLibelle,
            core::formatFloat(state_.FFormatQuantite, p.prevu), p.fou2Libelle,
            core::formatDate(p.dateFou2) };
        for (int c = 0; c < cells.size(); ++c)
            grdPaa->setItem(r, c, new QTableWidgetItem(cells[c]));
        if (p.artId == currentArtId)
            current = r;
    }
    if (current >= 0)
        grdPaa->selectRow(current);
    commands_.updateEnabled();
}

int TfmLigneMarche::currentLine() const
{
    // currentRow is -1 without a current row; the upper bound keeps the result usable as an index
    // into lines_.
    const int r = grdPaa->currentRow();
    return r >= 0 && r < int(lines_.size()) ? r : -1;
}

void TfmLigneMarche::RdbtnarticleClick()
{
    // Forgets the chosen supplier, so a line added from the article order is offered none.
    cmbFournisseur->clear();
    cmbFournisseur->hide();
    FFournisseurChoisi.clear();
    reload();
}

void TfmLigneMarche::RdbtnfournisseurClick()
{
    // Names and ids come from two queries and are paired by position, so both order by clauses
    // must stay alike. If either read fails or there is no supplier, the window goes back to
    // article order.
    const std::optional<QStringList> names = readTextsShown(dm_.STOCKDatabase,
        QStringLiteral("select fou_libelle from fournisseur order by fou_libelle"),
        QStringLiteral("ibdsfou"));
    const std::optional<QStringList> ids = readTextsShown(dm_.STOCKDatabase,
        QStringLiteral("select fou_id from fournisseur order by fou_libelle"),
        QStringLiteral("ibdsfou"));
    cmbFournisseur->clear();
    if (!names || !ids || names->isEmpty()) {
        Rdbtnarticle->setChecked(true);
        RdbtnarticleClick();
        return;
    }
    for (int i = 0; i < names->size(); ++i)
        cmbFournisseur->addItem(names->at(i).trimmed(), ids->at(i));
    // Adding to an empty box selects its first entry; -1 undoes that, so no supplier looks chosen
    // before the user picks one.
    cmbFournisseur->setCurrentIndex(-1);
    cmbFournisseur->show();
    reload();
}

void TfmLigneMarche::openLine(int index, bool view)
{
    using Mode = TfmModifierLigneMarche::Mode;
    const Mode mode = index < 0 ? Mode::Creation : view ? Mode::View : Mode::Modification;
    FModeLigne = index < 0 ? QStringLiteral("A") : QStringLiteral("M");
    // A copy and not a reference into lines_, since the dialog still exists while reload replaces
    // lines_.
    const PlannedPurchase line = index < 0 ? PlannedPurchase() : lines_[size_t(index)];
    TfmModifierLigneMarche dialog(
        state_, dm_, contract_, mode, line, index < 0 ? FFournisseurChoisi.toLongLong() : 0, this);
    forms::showIfReady(dialog);
    // After a save the saved article is selected, even when the line moved to another one. After a
    // cancelled edit it is the old line, and after a cancelled new line, whose artId is 0, the
    // first row.
    reload(dialog.savedArticle() != 0 ? dialog.savedArticle() : line.artId);
}

void TfmLigneMarche::btnAjouterClick()
{
    if (!expired_)
        openLine(-1, false);
}

void TfmLigneMarche::btnModifierClick()
{
    if (const int r = currentLine(); r >= 0 && !expired_)
        openLine(r, false);
}

void TfmLigneMarche::btnVisualiserClick()
{
    if (const int r = currentLine(); r >= 0)
        openLine(r, true);
}

void TfmLigneMarche::btnSupprimerClick()
{
    const int r = currentLine();
    if (r < 0 || expired_)
        return;
    const PlannedPurchase& line = lines_[size_t(r)];
    // An early answer from the values last read; deletePlannedPurchase repeats the test on the
    // locked row, which another workstation may have changed since.
    if (line.used()) {
        forms::showMessage(TexteMessage(QStringLiteral("MAR_011")));
        return;
    }
    if (!forms::confirm(
            QStringLiteral("Voulez-vous vraiment supprimer cette prévision d'achat ?\n")))
        return;
    const qint64 artId = line.artId;
    runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
        deletePlannedPurchase(save, dm_.STOCKDatabase, contract_.id, artId);
    });
    // The outcome of the save is not looked at: the list is read again either way, so it shows
    // what the database holds after a refusal too.
    reload();
}

void TfmLigneMarche::btnFermerClick()
{
    closeCompleted(forms::mrOk, btnFermer);
}

void TfmLigneMarche::btnAideClick()
{
    showHelp();
}

} // namespace stock
