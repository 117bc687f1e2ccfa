#include "budget/dailysheet/TfmVoirFCJ.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "budget/dailysheet/HeadcountPanel.h"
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
    const char* caption;
    const char* grid;
};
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
    for (QWidget* w : std::initializer_list<QWidget*> {
             rdbNouvelleFiche, rdbReedition, lblDate, lblDate2, mskDate, spdDate })
        header->addWidget(w);
    header->addStretch();
    layout->addWidget(grpFCJ);

    pcFCJ = new QTabWidget(this);
    pcFCJ->setObjectName(QStringLiteral("pcFCJ"));
    effectifs = new HeadcountPanel(pcFCJ);
    effectifs->setObjectName(QStringLiteral("tshtEffectifs"));
    pcFCJ->addTab(effectifs, QStringLiteral("Effectifs"));
    for (int t = 0; t < kMealTypes; ++t) {
        auto* page = new QWidget(pcFCJ);
        page->setObjectName(QString::fromLatin1(kMealPages[t].page));
        auto* pageLayout = new QVBoxLayout(page);
        auto* grid = new forms::EditGrid(page);
        grid->setObjectName(QString::fromLatin1(kMealPages[t].grid));
        grid->setColumnCount(1);
        grid->setRowCount(kDishLines[size_t(t)]);
        forms::GridColumn dish(QString(), QString(), 420);
        dish.maxLength = 40;
        grid->setColumn(1, dish);
        grid->setHeadings({ QString() });
        pageLayout->addWidget(grid);
        dishGrids[size_t(t)] = grid;
        pcFCJ->addTab(page, QString::fromLatin1(kMealPages[t].caption));
    }
    layout->addWidget(pcFCJ);

    const forms::NamedButtons buttons = forms::buttonRow(this,
        { { "btnPetitDej", QStringLiteral("&Petit-Dej. type") },
            { "btnApercu", QStringLiteral("&Aperçu") },
            { "btnImprimer", QStringLiteral("&Imprimer") },
            { "btnFermer", QStringLiteral("&Fermer") }, { "btnAide", QStringLiteral("Aide") } });
    btnPetitDej = buttons.buttons[0];
    btnPetitDej->setToolTip(QStringLiteral("Récupération du petit-déjeuner type"));
    btnApercu = buttons.buttons[1];
    btnImprimer = buttons.buttons[2];
    btnFermer = buttons.buttons[3];
    btnAide = buttons.buttons[4];
    layout->addLayout(buttons.layout);
    setDefaultButton(btnFermer);
    setCancelButton(btnFermer);

    on(rdbNouvelleFiche, &QRadioButton::clicked, &TfmVoirFCJ::rdbNouvelleFicheClick);
    on(rdbReedition, &QRadioButton::clicked, &TfmVoirFCJ::rdbReeditionClick);
    on(mskDate, &QLineEdit::textChanged, &TfmVoirFCJ::mskDateChange);
    on(spdDate, &QToolButton::clicked, &TfmVoirFCJ::spdDateClick);
    on(pcFCJ, &QTabWidget::currentChanged, &TfmVoirFCJ::setPage);
    on(btnPetitDej, &QPushButton::clicked, &TfmVoirFCJ::btnPetitDejClick);
    on(btnApercu, &QPushButton::clicked, &TfmVoirFCJ::btnApercuClick);
    on(btnImprimer, &QPushButton::clicked, &TfmVoirFCJ::btnImprimerClick);
    on(btnFermer, &QPushButton::clicked, &TfmVoirFCJ::btnFermerClick);
    on(btnAide, &QPushButton::clicked, [this] { showHelp(); });

    FormCreate();
}

TfmVoirFCJ::~TfmVoirFCJ() = default;

QDate TfmVoirFCJ::workingDate() const
{
    return state_.dateTravail();
}

bool TfmVoirFCJ::newSheetMode() const
{
    return rdbNouvelleFiche->isChecked();
}

void TfmVoirFCJ::FormCreate()
{
    setModalResult(forms::mrOk);
    state_.FEditionImprimee = false;
    db::Transaction read(dm_.STOCKDatabase, stock::freshRead());
    lblDate2->setText(state_.FDateTravail);
    if (laterSheetExists(read, dm_.STOCKDatabase, workingDate())) {
        // The working date lies before the last sheet: only a reprint is possible.
        rdbNouvelleFiche->setVisible(false);
        rdbReedition->setChecked(true);
        effectifs->load(readHeadcounts(read, dm_.STOCKDatabase, state_.FActivite, workingDate()));
        rdbReeditionClick();
        return;
    }
    rdbNouvelleFiche->setChecked(true);
    rdbNouvelleFicheClick();
}

void TfmVoirFCJ::FormShow()
{
    if (effectifs->tsGrdeffectifs->isEnabled())
        effectifs->tsGrdeffectifs->setFocus();
}

void TfmVoirFCJ::showDate(const QDate& day, bool editable)
{
    db::Transaction read(dm_.STOCKDatabase, stock::freshRead());
    effectifs->load(readHeadcounts(read, dm_.STOCKDatabase, state_.FActivite, day));
    showDishes(readDishes(read, dm_.STOCKDatabase, day));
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

Dishes TfmVoirFCJ::typedDishes() const
{
    Dishes dishes = emptyDishes();
    for (int t = 0; t < kMealTypes; ++t)
        for (int n = 1; n <= kDishLines[size_t(t)]; ++n)
            dishes[size_t(t)][n - 1] = dishGrids[size_t(t)]->cell(1, n).trimmed();
    return dishes;
}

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
    setPage(pcFCJ->currentIndex());
}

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
    for (int n = 1; n <= kDishLines[0]; ++n)
        typed = typed || !grid->cell(1, n).trimmed().isEmpty();
    if (typed
        && !forms::confirm(stock::TexteMessage(QStringLiteral("FCJ_015")) + QLatin1Char('\n')))
        return;
    db::Transaction read(dm_.STOCKDatabase, stock::freshRead());
    const QStringList lines = standardBreakfast(read, dm_.STOCKDatabase);
    if (lines.join(QString()).isEmpty()) {
        forms::showMessage(stock::TexteMessage(QStringLiteral("FCJ_016")));
        return;
    }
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
    if (newSheetMode()) {
        db::Transaction read(dm_.STOCKDatabase, stock::freshRead());
        if (typedDishes() != readDishes(read, dm_.STOCKDatabase, workingDate())
            && !forms::confirm(stock::TexteMessage(QStringLiteral("FCJ_017")) + QLatin1Char('\n')))
            return false;
    }
    return true;
}

} // namespace budget
