/*
 * Creates a profile or updates one, with the domains ticked in a grid. The constructor builds the
 * widgets, loads the domains and ticks those already linked, then leaves mrOk as the modal result,
 * or mrAbort when the domains could not be read. Grid column 1 holds the tick as "0" or "1" and
 * column 4 the DOMAINE_ID, which identifies a row whatever the sort order. OK checks the input,
 * writes it and sets profilSel_, which the caller reads after the dialog closes; modifie_ decides
 * whether closing asks a question first.
 */
#include "rights/rightsdesk/TFm_MAJProfil.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/forms/Buttons.h"
#include "platform/forms/CollapsiblePanel.h"
#include "platform/forms/EditGrid.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "rights/rightsdesk/Globale.h"
#include "rights/rightsdesk/ProfileWrites.h"
#include "rights/rightsdesk/TDm_Main.h"
#include "rights/rightsdesk/Tfm_Main.h"
#include "rights/rightsdesk/UOutils.h"
#include "rights/toolbox/Grilles.h"

namespace rightsdesk
{

TFm_MAJProfil::TFm_MAJProfil(TDm_Main& dm, int profil, const QString& nom, QWidget* parent)
    : forms::Form(parent)
    , dm_(dm)
    , profil_(profil)
    , nomLu_(nom)
{
    setObjectName(QStringLiteral("Fm_MAJProfil"));
    setWindowTitle(profil > 0 ? QStringLiteral("Mise à jour du profil ") + nom
                              : QStringLiteral("Création d'un profil"));
    setHelpContext(5);
    edtNomProfil = new QLineEdit(this);
    edtNomProfil->setObjectName(QStringLiteral("edtNomProfil"));
    majuscules(*edtNomProfil, 50);
    auto* note = new QLabel(QStringLiteral("Les profils sont indépendants \nde l'établissement et "
                                           "de la \nversion des programmes installés"),
        this);
    auto* groupe = new QGroupBox(QStringLiteral(" Sélection des domaines associés "), this);
    groupe->setObjectName(QStringLiteral("Sélection"));
    auto* panel = new forms::TSpecialPanel(groupe);
    panel->setObjectName(QStringLiteral("spTri"));
    panel->setCanClose(false);
    panel->setFixedHeight(60);
    rbCode = new QRadioButton(QStringLiteral("Code"), panel);
    rbCode->setObjectName(QStringLiteral("rbCode"));
    rbCode->setGeometry(14, 14, 110, 20);
    rbNomModule = new QRadioButton(QStringLiteral("Nom module"), panel);
    rbNomModule->setObjectName(QStringLiteral("rbNomModule"));
    rbNomModule->setGeometry(14, 34, 110, 20);
    edtRecherche = new QLineEdit(panel);
    edtRecherche->setObjectName(QStringLiteral("edtRecherche"));
    edtRecherche->setGeometry(130, 24, 150, 20);
    // Set before chargeDomaines() runs, which reads this button to choose the sort order.
    rbCode->setChecked(true);
    tsModules = new forms::EditGrid(groupe);
    tsModules->setObjectName(QStringLiteral("tsModules"));
    prepareGrille(*tsModules,
        { QString(), QStringLiteral("Code"), QStringLiteral("Nom"), QStringLiteral("DOMAINE_ID") },
        { 4 }, 1);
    btnTous = forms::namedButton(groupe, "btnTous", QStringLiteral("&Tous"));
    btnAucun = forms::namedButton(groupe, "btnAucun", QStringLiteral("A&ucun"));
    auto* groupeLayout = new QVBoxLayout(groupe);
    groupeLayout->addWidget(panel);
    groupeLayout->addWidget(tsModules);
    auto* tous = new QHBoxLayout;
    tous->addWidget(btnTous);
    tous->addWidget(btnAucun);
    groupeLayout->addLayout(tous);

    QHBoxLayout* const row = forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } });
    auto* layout = new QVBoxLayout(this);
    auto* nomLigne = new QHBoxLayout;
    nomLigne->addWidget(new QLabel(QStringLiteral("Nom profil"), this));
    nomLigne->addWidget(edtNomProfil);
    layout->addLayout(nomLigne);
    layout->addWidget(note);
    layout->addWidget(groupe);
    layout->addLayout(row);
    panel->setAlign(forms::PanelAlign::Top);

    setCloseQuestion(dm_.texte(QStringLiteral("GENI0002XXXX")));
    // textEdited reports typing only, so filling the box with setText() below does not count as a
    // change.
    on(edtNomProfil, &QLineEdit::textEdited, [this] { modifie_ = true; });
    on(btnOK, &QPushButton::clicked, &TFm_MAJProfil::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TFm_MAJProfil::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, [this] { showHelp(); });
    on(btnTous, &QPushButton::clicked, [this] { coche(1); });
    on(btnAucun, &QPushButton::clicked, [this] { coche(0); });
    on(rbCode, &QRadioButton::clicked, &TFm_MAJProfil::rbTriClick);
    on(rbNomModule, &QRadioButton::clicked, &TFm_MAJProfil::rbTriClick);
    on(edtRecherche, &QLineEdit::textEdited, [this] {
        rights::RechercheGrille(rbCode->isChecked() ? 2 : 3, *edtRecherche, *tsModules);
    });
    // Header sections count from 0 and grid columns from 1: section 1 is column 2, the code, and
    // section 2 is column 3, the name. setChecked() does not emit clicked, so the sort is called
    // explicitly.
    on(tsModules->horizontalHeader(), &QHeaderView::sectionClicked, [this](int section) {
        if (section == 1 || section == 2) {
            (section == 1 ? rbCode : rbNomModule)->setChecked(true);
            rbTriClick();
        }
    });
    on(tsModules, &forms::EditGrid::clicked, [this](const QModelIndex& i) {
        if (i.column() == 0)
            tsModulesClick(i.row() + 1);
    });

    if (!chargeDomaines()) {
        setModalResult(forms::mrAbort);
        return;
    }
    if (profil_ > 0) {
        edtNomProfil->setText(nom);
        const auto lies = domainesProfil(dm_, globale::gEtabId, profil_);
        for (const DomaineLigne& d : lies ? *lies : std::vector<DomaineLigne>()) {
            // Rows are matched by DOMAINE_ID, and setCell() is used rather than tsModulesClick()
            // so that the initial ticks leave modifie_ false.
            for (int row = 1; row <= tsModules->rowCount(); ++row)
                if (tsModules->cell(4, row).toInt() == d.id)
                    tsModules->setCell(1, row, QStringLiteral("1"));
        }
    }
    setModalResult(forms::mrOk);
}

// Refills the grid in the chosen order with every tick at "0"; a caller that needs the ticks must
// save them first. When the read fails it returns false and leaves the grid as it was.
bool TFm_MAJProfil::chargeDomaines()
{
    const auto domaines = domainesEtab(
        dm_, globale::gEtabId, rbCode->isChecked() ? TriDomaines::Code : TriDomaines::Nom);
    if (!domaines)
        return false;
    tsModules->setRowCount(int(domaines->size()));
    int row = 0;
    for (const DomaineLigne& d : *domaines) {
        ++row;
        tsModules->setCell(1, row, QStringLiteral("0"));
        tsModules->setCell(2, row, d.code);
        tsModules->setCell(3, row, d.nom);
        tsModules->setCell(4, row, QString::number(d.id));
    }
    return true;
}

// Sorting reloads the rows, so the ticks are saved by DOMAINE_ID and put back on whatever rows
// carry those ids. After a failed reload the old rows and ticks are still there and nothing needs
// restoring.
void TFm_MAJProfil::rbTriClick()
{
    rights::MemoriseCoches(*tsModules, 1, 4);
    if (chargeDomaines())
        rights::RestaureCoches(*tsModules, 1, 4);
}

void TFm_MAJProfil::tsModulesClick(int row)
{
    if (row < 1 || row > tsModules->rowCount())
        return;
    tsModules->setCell(1, row,
        tsModules->cell(1, row) == QStringLiteral("1") ? QStringLiteral("0") : QStringLiteral("1"));
    modifie_ = true;
}

// All rows get the same value, so an unchanged count means that no tick changed. With 5 rows of
// which 2 are ticked, coche(1) moves the count from 2 to 5 and marks the dialog modified; a second
// call leaves 5 and marks nothing.
void TFm_MAJProfil::coche(int value)
{
    const int avant = rights::CompteCoches(*tsModules, 1);
    rights::CocheColonne(1, value, *tsModules);
    if (rights::CompteCoches(*tsModules, 1) != avant)
        modifie_ = true;
}

// Each failed check returns with the dialog still open. The database is asked about the name only
// once the name is non-empty and at least one domain is ticked.
void TFm_MAJProfil::btnOKClick()
{
    if (!fieldsValid())
        return;
    const QString nom = edtNomProfil->text().trimmed();
    edtNomProfil->setText(nom);
    if (nom.isEmpty()) {
        forms::error(dm_.texte(QStringLiteral("PROI0009XXXX")));
        edtNomProfil->setFocus();
        return;
    }
    if (rights::CompteCoches(*tsModules, 1) == 0) {
        forms::error(dm_.texte(QStringLiteral("PROI0010XXXX")));
        return;
    }
    if (compteProfilsNom(dm_, nom, profil_) > 0) {
        forms::error(dm_.texte(QStringLiteral("PROI011XXXX")));
        edtNomProfil->setFocus();
        return;
    }
    modifie_ = false;
    // An update gets every domain with its tick, so that the unticked ones are known too; a
    // creation gets the ticked ids alone. Domain 3 ticked and domain 7 unticked give {(3, true),
    // (7, false)} and {3}.
    std::vector<std::pair<int, bool>> domaines;
    std::vector<int> coches;
    for (int row = 1; row <= tsModules->rowCount(); ++row) {
        const bool coche = tsModules->cell(1, row) == QStringLiteral("1");
        const int id = tsModules->cell(4, row).toInt();
        domaines.emplace_back(id, coche);
        if (coche)
            coches.push_back(id);
    }
    if (profil_ > 0) {
        if (!modifieProfil(dm_, profil_, nomLu_, nom, domaines))
            return;
        profilSel_ = profil_;
    } else {
        // A negative result is a failure: profilSel_ keeps its value and the dialog stays open.
        const int cree = creeProfil(dm_, nom, coches);
        if (cree < 0)
            return;
        profilSel_ = cree;
    }
    closeCompleted();
}

// Clearing modifie_ first makes closeQuestionNeeded() answer false, so Cancel closes without the
// question.
void TFm_MAJProfil::btnAnnulerClick()
{
    modifie_ = false;
    profilSel_ = -1;
    closeCancelled();
}

} // namespace rightsdesk
