/*
 * Runs the dialog that previews and prints the daily consumption sheet. FormCreate() picks one of
 * two layouts from the current activity: activity 1 gets the headcount and dish tabs, the others a
 * period and an account. For activity 1 the radio buttons choose between a new sheet of the
 * working date, which can be edited, and a reprint, which is shown read-only once a date is
 * entered. showDate() fills the tabs for both modes, and typedDishes() reads the dish grids back.
 * Preview and print share edition_fcj() and differ only in the device, and closing compares the
 * typed dishes with the stored ones.
 */
#include "budget/dailysheet/TfmVoirFCJ.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "budget/dailysheet/HeadcountPanel.h"
#include "platform/db/ShortRead.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/EditGrid.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace budget
{

namespace
{

struct MealPage {
    const char* page;
    // Captions hold accented letters and are decoded as UTF-8, while the object names are plain
    // ASCII and go through fromLatin1.
    const char* caption;
    const char* grid;
};
// In the order of the meal types, so one index serves this table, kDishLines, dishGrids and
// Dishes. Index 1, for example, is Déjeuner with its 20 lines.
const MealPage kMealPages[kMealTypes] = {
    { "tshtPetitDejeuner", "Petit-déjeuner", "tsgrdpd" },
    { "tshtDejeuner", "Déjeuner", "tsgrdDej" },
    { "tshtGouter", "Goûter", "tsgrdGou" },
    { "tshtDiner", "Dîner", "tsgrdDin" },
    { "tshtAutres", "Autres", "tsgrdAu" },
};

} // namespace

TfmVoirFCJ::TfmVoirFCJ(stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
{
    setObjectName(QStringLiteral("fmVoirFCJ"));
    setWindowTitle(QStringLiteral("Feuille de Consommation Journalière"));
    setHelpContext(74);
    // Closing asks only about dishes not yet stored (FormCloseQuery).
    setCloseQuestion(QString());

    auto* layout = new QVBoxLayout(this);
    grpFCJ = new QGroupBox(QStringLiteral("Feuilles à éditer"), this);
    grpFCJ->setObjectName(QStringLiteral("grpFCJ"));
    auto* header = new QHBoxLayout(grpFCJ);
    // Qt makes radio buttons exclusive among those with the same parent, so this pair and the one
    // in grpFCJ2 do not affect each other.
    rdbNouvelleFiche = new QRadioButton(QStringLiteral("Edition Nouvelle Fiche"), grpFCJ);
    rdbNouvelleFiche->setObjectName(QStringLiteral("rdbNouvelleFiche"));
    rdbReedition = new QRadioButton(QStringLiteral("Réédition Fiche"), grpFCJ);
    rdbReedition->setObjectName(QStringLiteral("rdbReedition"));
    auto* lblDate = new QLabel(QStringLiteral("Date de la FCJ : "), grpFCJ);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    lblDate2 = new QLabel(grpFCJ);
    lblDate2->setObjectName(QStringLiteral("lblDate2"));
    QPalette blue = lblDate2->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    lblDate2->setPalette(blue);
    mskDate = new forms::DateEdit(grpFCJ);
    mskDate->setObjectName(QStringLiteral("mskDate"));
    spdDate = new QToolButton(grpFCJ);
    spdDate->setObjectName(QStringLiteral("spdDate"));
    spdDate->setText(QStringLiteral("..."));
    spdDate->setToolTip(QStringLiteral("Affichage du calendrier"));
    spdDate->setFocusPolicy(Qt::NoFocus);
    // The fixed date lblDate2 and the field mskDate sit side by side, and the click handlers of
    // the radio buttons show one and hide the other.
    for (QWidget* w : std::initializer_list<QWidget*> {
             rdbNouvelleFiche, rdbReedition, lblDate, lblDate2, mskDate, spdDate })
        header->addWidget(w);
    header->addStretch();
    layout->addWidget(grpFCJ);

    grpFCJ2 = new QGroupBox(QStringLiteral("Feuilles à éditer"), this);
    grpFCJ2->setObjectName(QStringLiteral("grpFCJ2"));
    auto* header2 = new QHBoxLayout(grpFCJ2);
    rdbNouvelleFiche2 = new QRadioButton(QStringLiteral("Edition Nouvelle Fiche"), grpFCJ2);
    rdbNouvelleFiche2->setObjectName(QStringLiteral("rdbNouvelleFiche2"));
    rdbreedition2 = new QRadioButton(QStringLiteral("Réédition Mouvements déjà édités"), grpFCJ2);
    rdbreedition2->setObjectName(QStringLiteral("rdbreedition2"));
    lblDu = new QLabel(QStringLiteral("Période du "), grpFCJ2);
    lblDu->setObjectName(QStringLiteral("lblDu"));
    lblAu = new QLabel(QStringLiteral("au"), grpFCJ2);
    lblAu->setObjectName(QStringLiteral("lblAu"));
    // Builds a date field with its calendar button. The last two parameters are references to the
    // pointers, so the members themselves are set.
    const auto dateField = [this](QWidget* parent, const char* field, const char* button,
                               forms::DateEdit*& edit, QToolButton*& picker) {
        edit = new forms::DateEdit(parent);
        edit->setObjectName(QString::fromLatin1(field));
        picker = new QToolButton(parent);
        picker->setObjectName(QString::fromLatin1(button));
        picker->setText(QStringLiteral("..."));
        picker->setToolTip(QStringLiteral("Affichage du calendrier"));
        picker->setFocusPolicy(Qt::NoFocus);
        // edit is captured by value, so each button keeps the pointer to its own field after this
        // call has returned.
        on(picker, &QToolButton::clicked, [this, edit] {
            if (const auto picked = stock::pickDate(
                    state_, edit, std::make_pair(state_.periode1Debut(), workingDate())))
                edit->setDate(*picked);
        });
    };
    dateField(grpFCJ2, "mskDateDebut", "spdDateDebut", mskDateDebut, spdDateDebut);
    dateField(grpFCJ2, "mskDateFin", "spdDateFin", mskDateFin, spdDateFin);
    for (QWidget* w : std::initializer_list<QWidget*> { rdbNouvelleFiche2, rdbreedition2, lblDu,
             mskDateDebut, spdDateDebut, lblAu, mskDateFin, spdDateFin })
        header2->addWidget(w);
    header2->addStretch();
    layout->addWidget(grpFCJ2);
    pnlcompte = new QWidget(this);
    pnlcompte->setObjectName(QStringLiteral("pnlcompte"));
    auto* account = new QHBoxLayout(pnlcompte);
    auto* lblCompte = new QLabel(QStringLiteral("Compte d'imputation de la recette"), pnlcompte);
    lblCompte->setObjectName(QStringLiteral("lblCompte"));
    edtCpteimputation = new QLineEdit(pnlcompte);
    edtCpteimputation->setObjectName(QStringLiteral("edtCpteimputation"));
    edtCpteimputation->setMaxLength(10);
    account->addWidget(lblCompte);
    account->addWidget(edtCpteimputation);
    account->addStretch();
    layout->addWidget(pnlcompte);

    pcFCJ = new QTabWidget(this);
    pcFCJ->setObjectName(QStringLiteral("pcFCJ"));
    // Must stay the first tab: it takes index 0, which puts meal t at index t + 1, and setPage()
    // counts on breakfast being at index 1.
    effectifs = new HeadcountPanel(pcFCJ);
    effectifs->setObjectName(QStringLiteral("tshtEffectifs"));
    pcFCJ->addTab(effectifs, QStringLiteral("Effectifs"));
    for (int t = 0; t < kMealTypes; ++t) {
        auto* page = new QWidget(pcFCJ);
        page->setObjectName(QString::fromLatin1(kMealPages[t].page));
        auto* pageLayout = new QVBoxLayout(page);
        auto* grid = new forms::EditGrid(page);
        grid->setObjectName(QString::fromLatin1(kMealPages[t].grid));
        forms::GridColumn dish(QString(), QString(), 420);
        dish.maxLength = 40;
        grid->setColumns({ dish });
        grid->setHeadings({ QString() });
        // The number of rows is fixed for each meal, and showDishes() and typedDishes() go through
        // exactly these lines.
        grid->setRowCount(kDishLines[size_t(t)]);
        pageLayout->addWidget(grid);
        dishGrids[size_t(t)] = grid;
        pcFCJ->addTab(page, QString::fromUtf8(kMealPages[t].caption));
    }
    layout->addWidget(pcFCJ);

    const forms::NamedButtons buttons = forms::buttonRow(this,
        { { "btnPetitDej", QStringLiteral("&Petit-Dej. type") },
            { "btnApercu", QStringLiteral("&Aperçu") },
            { "btnImprimer", QStringLiteral("&Imprimer") },
            { "btnFermer", QStringLiteral("&Fermer") }, { "btnAide", QStringLiteral("Aide") } });
    // The buttons are fetched by their position in the list above, so a button added or moved
    // there changes these indexes.
    btnPetitDej = buttons.buttons[0];
    btnPetitDej->setToolTip(QStringLiteral("Récupération du petit-déjeuner type"));
    btnApercu = buttons.buttons[1];
    btnImprimer = buttons.buttons[2];
    btnFermer = buttons.buttons[3];
    btnAide = buttons.buttons[4];
    layout->addLayout(buttons.layout);
    // Fermer is both the default and the cancel button, so neither role starts a preview or a
    // print.
    setDefaultButton(btnFermer);
    setCancelButton(btnFermer);

    // clicked is not emitted by setChecked(), which is why FormCreate() calls the handlers itself
    // after checking a button.
    on(rdbNouvelleFiche, &QRadioButton::clicked, &TfmVoirFCJ::rdbNouvelleFicheClick);
    on(rdbReedition, &QRadioButton::clicked, &TfmVoirFCJ::rdbReeditionClick);
    on(rdbNouvelleFiche2, &QRadioButton::clicked, &TfmVoirFCJ::rdbNouvelleFiche2Click);
    on(rdbreedition2, &QRadioButton::clicked, &TfmVoirFCJ::rdbreedition2Click);
    // textEdited reports only what the user types, so the setText() below does not call this
    // handler again. The comparison avoids a needless rewrite, which would move the cursor to the
    // end. Typing "ab1" gives "AB1".
    on(edtCpteimputation, &QLineEdit::textEdited, [this](const QString& text) {
        if (text != text.toUpper())
            edtCpteimputation->setText(text.toUpper());
    });
    on(mskDate, &QLineEdit::textChanged, &TfmVoirFCJ::mskDateChange);
    on(spdDate, &QToolButton::clicked, &TfmVoirFCJ::spdDateClick);
    on(pcFCJ, &QTabWidget::currentChanged, &TfmVoirFCJ::setPage);
    on(btnPetitDej, &QPushButton::clicked, &TfmVoirFCJ::btnPetitDejClick);
    on(btnApercu, &QPushButton::clicked, &TfmVoirFCJ::btnApercuClick);
    on(btnImprimer, &QPushButton::clicked, &TfmVoirFCJ::btnImprimerClick);
    on(btnFermer, &QPushButton::clicked, &TfmVoirFCJ::btnFermerClick);
    on(btnAide, &QPushButton::clicked, [this] { showHelp(); });

    // Comes last because it shows, hides and fills the widgets created above.
    FormCreate();
}

TfmVoirFCJ::~TfmVoirFCJ() = default;

QDate TfmVoirFCJ::workingDate() const
{
    return state_.dateTravail();
}

// Reads the food header only. With another activity FormCreate() checks rdbNouvelleFiche2 instead,
// so callers that may run then must test foodActivity() first.
bool TfmVoirFCJ::newSheetMode() const
{
    return rdbNouvelleFiche->isChecked();
}

bool TfmVoirFCJ::foodActivity() const
{
    return state_.FActivite == 1;
}

void TfmVoirFCJ::FormCreate()
{
    setModalResult(forms::mrOk);
    state_.FEditionImprimee = false;
    grpFCJ->setVisible(foodActivity());
    pcFCJ->setVisible(foodActivity());
    grpFCJ2->setVisible(!foodActivity());
    pnlcompte->setVisible(!foodActivity());
    // Returns before any sheet is read, since the tabs are hidden for these activities.
    if (!foodActivity()) {
        btnPetitDej->setVisible(false);
        rdbNouvelleFiche2->setChecked(true);
        rdbNouvelleFiche2Click();
        return;
    }
    lblDate2->setText(state_.FDateTravail);
    if (db::inShortRead(dm_.STOCKDatabase, [&](db::Transaction& read) {
            return laterSheetExists(read, dm_.STOCKDatabase, workingDate());
        })) {
        // The working date lies before the last sheet: only a reprint is possible.
        rdbNouvelleFiche->setVisible(false);
        rdbReedition->setChecked(true);
        // Loaded for the number of rows: rdbReeditionClick() then blanks the cells but keeps the
        // rows, so the grid shows one empty line per category until a date is chosen.
        effectifs->load(db::inShortRead(dm_.STOCKDatabase, [&](db::Transaction& read) {
            return readHeadcounts(read, dm_.STOCKDatabase, state_.FActivite, workingDate());
        }));
        rdbReeditionClick();
        return;
    }
    rdbNouvelleFiche->setChecked(true);
    rdbNouvelleFicheClick();
}

void TfmVoirFCJ::FormShow()
{
    // In reprint mode the grid is disabled and cannot take the focus.
    if (effectifs->tsGrdeffectifs->isEnabled())
        effectifs->tsGrdeffectifs->setFocus();
}

// Headcounts and dishes are read in the same short read and replace whatever the tabs held. Only
// the new sheet of the working date is shown with editable true.
void TfmVoirFCJ::showDate(const QDate& day, bool editable)
{
    db::inShortRead(dm_.STOCKDatabase, [&](db::Transaction& read) {
        effectifs->load(readHeadcounts(read, dm_.STOCKDatabase, state_.FActivite, day));
        showDishes(readDishes(read, dm_.STOCKDatabase, day));
    });
    effectifs->setEditable(editable);
    for (auto* grid : dishGrids)
        grid->setEnabled(editable);
}

void TfmVoirFCJ::showDishes(const Dishes& dishes)
{
    for (int t = 0; t < kMealTypes; ++t)
        for (int n = 1; n <= kDishLines[size_t(t)]; ++n)
            dishGrids[size_t(t)]->setCell(
                1, n, n <= dishes[size_t(t)].size() ? dishes[size_t(t)][n - 1] : QString());
}

// Writes by index into the lists of emptyDishes(), which must therefore already hold one entry per
// line, 20 for Déjeuner. Texts are trimmed, so a line of spaces counts as empty.
Dishes TfmVoirFCJ::typedDishes() const
{
    Dishes dishes = emptyDishes();
    for (int t = 0; t < kMealTypes; ++t)
        for (int n = 1; n <= kDishLines[size_t(t)]; ++n)
            dishes[size_t(t)][n - 1] = dishGrids[size_t(t)]->cell(1, n).trimmed();
    return dishes;
}

// The standard breakfast can be fetched only on the breakfast tab, index 1, and only for a new
// sheet.
void TfmVoirFCJ::setPage(int index)
{
    btnPetitDej->setVisible(index == 1 && newSheetMode());
}

void TfmVoirFCJ::rdbNouvelleFicheClick()
{
    showDate(workingDate(), true);
    mskDate->setVisible(false);
    spdDate->setVisible(false);
    lblDate2->setVisible(true);
    // Brings the breakfast button back if its tab is the current one, since rdbReeditionClick()
    // hides it whatever the tab.
    setPage(pcFCJ->currentIndex());
}

// Starts with empty, locked tabs and waits for a date. Clearing mskDate leaves no whole date, so
// mskDateChange() loads nothing at that point.
void TfmVoirFCJ::rdbReeditionClick()
{
    mskDate->clear();
    effectifs->clear();
    showDishes(emptyDishes());
    effectifs->setEditable(false);
    for (auto* grid : dishGrids)
        grid->setEnabled(false);
    mskDate->setVisible(true);
    spdDate->setVisible(true);
    lblDate2->setVisible(false);
    btnPetitDej->setVisible(false);
}

// A new edition takes no period, so the two dates with their labels and buttons are hidden;
// rdbreedition2Click() shows the same six widgets again.
void TfmVoirFCJ::rdbNouvelleFiche2Click()
{
    for (QWidget* w : std::initializer_list<QWidget*> {
             lblDu, mskDateDebut, spdDateDebut, lblAu, mskDateFin, spdDateFin })
        w->setVisible(false);
}

void TfmVoirFCJ::rdbreedition2Click()
{
    for (QWidget* w : std::initializer_list<QWidget*> {
             lblDu, mskDateDebut, spdDateDebut, lblAu, mskDateFin, spdDateFin })
        w->setVisible(true);
}

// Does nothing in new sheet mode, where the tabs hold the user's input for the working date and
// must not be overwritten by another day.
void TfmVoirFCJ::mskDateChange()
{
    // The sheet of a date is shown once the date is whole.
    if (const auto day = mskDate->date(core::TwoDigitYear::Year2000); day && !newSheetMode())
        showDate(*day, false);
}

void TfmVoirFCJ::spdDateClick()
{
    if (const auto picked
        = stock::pickDate(state_, mskDate, std::make_pair(state_.periode1Debut(), workingDate())))
        mskDate->setDate(*picked);
}

void TfmVoirFCJ::btnPetitDejClick()
{
    forms::EditGrid* grid = dishGrids[0];
    bool typed = false;
    // One line that is not blank is enough to ask before replacing; with six blank lines the
    // question is skipped.
    for (int n = 1; n <= kDishLines[0]; ++n)
        typed = typed || !grid->cell(1, n).trimmed().isEmpty();
    if (typed
        && !forms::confirm(stock::TexteMessage(QStringLiteral("FCJ_015")) + QLatin1Char('\n')))
        return;
    const QStringList lines = db::inShortRead(dm_.STOCKDatabase,
        [&](db::Transaction& read) { return standardBreakfast(read, dm_.STOCKDatabase); });
    // The joined text is empty only when all the lines are, and the grid is then left as it was.
    if (lines.join(QString()).isEmpty()) {
        forms::showMessage(stock::TexteMessage(QStringLiteral("FCJ_016")));
        return;
    }
    // All six lines are rewritten. QStringList::value() gives an empty text past the end, so a
    // shorter list also clears the remaining lines.
    for (int n = 1; n <= kDishLines[0]; ++n)
        grid->setCell(1, n, lines.value(n - 1));
}

void TfmVoirFCJ::btnApercuClick()
{
    edition_fcj(report::Device::Screen);
}

void TfmVoirFCJ::btnImprimerClick()
{
    edition_fcj(report::Device::Printer);
}

void TfmVoirFCJ::btnFermerClick()
{
    close();
}

bool TfmVoirFCJ::FormCloseQuery()
{
    // Dishes typed for the working date but not stored by a preview or print are lost on
    // closing: the user is asked first.
    if (foodActivity() && newSheetMode()) {
        // Read again at each closing, so dishes stored by an earlier preview or print no longer
        // count as unsaved.
        const Dishes stored = db::inShortRead(dm_.STOCKDatabase, [&](db::Transaction& read) {
            return readDishes(read, dm_.STOCKDatabase, workingDate());
        });
        // The comparison covers the length of each list as well as its texts, so readDishes() and
        // typedDishes() must build lists of the same shape. The question comes only when they
        // differ, and a no keeps the dialog open.
        if (typedDishes() != stored
            && !forms::confirm(stock::TexteMessage(QStringLiteral("FCJ_017")) + QLatin1Char('\n')))
            return false;
    }
    return true;
}

} // namespace budget
