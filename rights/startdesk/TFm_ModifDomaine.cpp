/*
 * Lets the user change the free part of the current domain's name in a modal dialog. The globals
 * are the interface: gNomDomaine and gDomaineId are read on the way in, gNouveauNomDomaine is the
 * result. OK looks for the new name in the base, ends that reading, asks for confirmation and then
 * writes through a save. gNouveauNomDomaine starts as the old name and takes the new one only
 * after a successful save, so the caller can copy it back whatever button closed the dialog.
 */
#include "rights/startdesk/TFm_ModifDomaine.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Saves.h"
#include "rights/startdesk/Globale.h"
#include "rights/startdesk/StartdeskWrites.h"
#include "rights/startdesk/TDm_Chargement.h"
#include "rights/toolbox/UBOTorvel.h"

namespace startdesk
{

TFm_ModifDomaine::TFm_ModifDomaine(TDm_Chargement& dm, QWidget* parent)
    : forms::Form(parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("Fm_ModifDomaine"));
    setWindowTitle(QStringLiteral("Modification du nom de domaine"));
    setHelpContext(4);

    LblActuel = new QLineEdit(this);
    LblActuel->setObjectName(QStringLiteral("LblActuel"));
    LblActuel->setReadOnly(true);
    EdtNouveau1 = new QLineEdit(this);
    EdtNouveau1->setObjectName(QStringLiteral("EdtNouveau1"));
    EdtNouveau1->setEnabled(false);
    EdtNouveau2 = new QLineEdit(this);
    EdtNouveau2->setObjectName(QStringLiteral("EdtNouveau2"));
    EdtNouveau2->setMaxLength(20);

    QHBoxLayout* const row = forms::okCancelHelpRow(this,
        { .ok = { &btbValider, "btbValider" },
            .cancel = { &btbAnnuler, "btbAnnuler" },
            .help = { &btbAide, "btbAide" } });

    auto* nouveau = new QHBoxLayout;
    nouveau->addWidget(EdtNouveau1);
    nouveau->addWidget(EdtNouveau2);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Libellé actuel"), LblActuel);
    fields->addRow(QStringLiteral("Nouveau libellé"), nouveau);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(row);

    // Connected before FormCreate fills the field, so that filling may already raise the flag;
    // FormShow lowers it again before the user types.
    on(EdtNouveau2, &QLineEdit::textChanged, [this] { FModifie = true; });
    on(btbValider, &QPushButton::clicked, &TFm_ModifDomaine::btbValiderClick);
    on(btbAnnuler, &QPushButton::clicked, &TFm_ModifDomaine::btbAnnulerClick);
    on(btbAide, &QPushButton::clicked, &TFm_ModifDomaine::showHelp);

    forms::widenFields(this);
    FormCreate();
}

void TFm_ModifDomaine::FormCreate()
{
    LblActuel->setText(gNomDomaine);
    gNouveauNomDomaine = gNomDomaine;
    // With "GESTION STOCK   Cuisine", left(13) gives "GESTION STOCK" and mid(16, 20) gives
    // "Cuisine". A name of 16 characters or fewer leaves the free part empty.
    EdtNouveau1->setText(gNomDomaine.left(13) + QStringLiteral("   "));
    EdtNouveau2->setText(gNomDomaine.mid(16, 20));
    setCloseQuestion(dm_.Libelle(QStringLiteral("GENI0002XXXX")));
    setModalResult(forms::mrOk);
}

void TFm_ModifDomaine::FormShow()
{
    FModifie = false;
    EdtNouveau2->setFocus();
}

bool TFm_ModifDomaine::FormCloseQuery()
{
    // When the close is refused, the dialog goes on and the result is put back to the name the
    // domain still has.
    if (forms::Form::FormCloseQuery())
        return true;
    gNouveauNomDomaine = gNomDomaine;
    return false;
}

void TFm_ModifDomaine::btbValiderClick()
{
    // Unchanged: the whole free part (20 characters) is compared.
    if (!FModifie || EdtNouveau2->text() == gNomDomaine.mid(16, 20)) {
        // The flag stays up when text is typed and then restored, hence the second test on the
        // text itself. Nothing is read or written on this path.
        gNouveauNomDomaine = gNomDomaine;
        closeCompleted(forms::mrOk, btbValider);
        return;
    }
    try {
        // The transaction calls take no transaction as argument: gTransaction has to be chosen
        // before the first of them.
        dm_.gTransaction = &dm_.IBTrnModifDomaine;
        dm_.DebuteTransaction();
        // left(13) drops the three blanks shown in the head field, which are then added back once.
        // The result has at most 13 + 3 + 20 = 36 characters.
        const QString nom
            = EdtNouveau1->text().left(13) + QStringLiteral("   ") + EdtNouveau2->text();

        db::Query& existe = dm_.IBQryExisteDomaine;
        existe.setParam(QStringLiteral("P_NOM_DOMAINE"), nom);
        if (rights::OuvreRequeteMsg(existe, QString(), dm_.Libelle(QStringLiteral("PROE0037XXXX")))
            == 1) {
            // An answer of 1 means the name is taken: the reading is given up and the dialog stays
            // open with the typed text.
            existe.close();
            forms::error(dm_.Libelle(QStringLiteral("PROI0015XXXX")));
            dm_.AnnuleTransaction(u'B');
            EdtNouveau2->setFocus();
            return;
        }
        // The name is free: the reading ends before the question.
        dm_.ValideTransaction();
        if (!forms::confirm(dm_.Libelle(QStringLiteral("PROI0016XXXX")))) {
            EdtNouveau2->setFocus();
            return;
        }
        // A failed save leaves nothing half-done: the dialog stays open for another try.
        if (forms::runSave(
                { &dm_.IBDtbTorvel },
                [&](db::Save& save) { renommeDomaine(save, gDomaineId, nom); },
                [this](const std::exception&) {
                    forms::error(dm_.Libelle(QStringLiteral("PROE0038XXXX")));
                })
            != forms::SaveOutcome::Saved)
            return;
        // Reached only once the save has succeeded. The flag is lowered before closing because
        // closeQuestionNeeded returns it.
        gNouveauNomDomaine = nom;
        FModifie = false;
        closeCompleted(forms::mrOk, btbValider);
    } catch (const std::exception&) {
        forms::error(
            QStringLiteral("Impossible de Mettre à jour le domaine dans la base de données.\r\n"
                           "Retentez votre demande."));
        dm_.AnnuleTransaction(u'U');
    }
}

void TFm_ModifDomaine::btbAnnulerClick()
{
    // Lowered first, so that Cancel does not raise the question about unsaved changes. The result
    // still holds the old name.
    FModifie = false;
    closeCancelled(forms::mrCancel, btbAnnuler);
}

} // namespace startdesk
