#pragma once
#include <QDate>
#include <QString>

#include <optional>

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace forms
{
class DateEdit;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// The welcome dialog, shown once by the main window's start-up: the user confirms or
// changes the working date. Its result is forms::mrOk when the start-up may go on (the
// date typed is then in mskDatetravail); any other result ends the run, its reason shown.
//
// In the food domain OK first runs the gates of the establishment, in this order: the
// recovery question while ETA_RECUP is "N" (TFmRecup: "OUI" ends the run, "NON" stores
// "A"), the return to the food activity when another is current, then the milk-subsidy
// switch-over: no VERSIONS_BASE table, or a VERSION holding "9.", ends the run.
// Annuler, Escape, a click on "STOCK" and the close box ask "Voulez-vous sortir de
// l'application ?"; Yes ends the run.
class TfmAccueil : public forms::Form
{
public:
    TfmAccueil(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
    ~TfmAccueil() override;

    QLabel* lblNom;
    QLabel* lblNumrne;
    QLabel* lblModule;
    QLabel* ImgLogo;
    forms::DateEdit* mskDatetravail;
    QToolButton* spdDate;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    db::Transaction IBTransactionEta;
    db::DataSet IBTEta; // ETABLISSEMENT
    db::Transaction IBTransactionAct;
    db::DataSet IBTAct; // the ACTIVITE row of :ACT_ID
    db::Query IBQueryTestBascule; // on the main data module's ibTransaction1

    void FormCreate();
    void mskDatetravailExit();
    void spdDateClick();
    void btnOKClick();
    void btnAnnulerClick();
    void btnAideClick();
    void lblNomClick();

    // The working date typed, as the field holds it ("dd/mm/yy"), and as a date.
    QString texteDate() const;
    std::optional<QDate> date() const;

    inline static const QString kQuitter = QStringLiteral("Voulez-vous sortir de l'application ?");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The gates of the food domain; false when the run must end (reason shown).
    bool controlesAlimentaires();
    bool questionRecuperation();
    void retourGestionAlimentaire();
    bool basculeOnilait();
    void ouvreEtablissement();
    void finTransactions() noexcept;

    WorkingState& state_;
    TdmMain& dm_;
};

} // namespace stock
