#pragma once
#include <QDate>

#include <vector>

#include "platform/forms/Form.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace stock
{

class TdmMain;
struct WorkingState;

// "Sélection des mouvements": the movements of one supplier in the period, not yet on a
// supplier sheet (new sheet) or already on one (re-edition), to tick those the single sheet
// prints. OK hands the ticked ones, in list order, to `chosen`; Annuler gives up the choice
// (`choosing` off); closing otherwise asks first and keeps the last choice.
class TfmvoirFicheFournisseurMouvement : public forms::Form
{
public:
    TfmvoirFicheFournisseurMouvement(WorkingState& state, TdmMain& dm, int supplier,
        const QString& supplierLabel, const QDate& start, const QDate& end, bool newSheet,
        bool& choosing, std::vector<qint64>& chosen, QWidget* parent = nullptr);

    QListWidget* chklstListemvts;
    QLabel* lblnbmvt;
    QPushButton* btnTous;
    QPushButton* btnAucun;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;

private:
    void countTicked();
    void btnOKClick();
    void btnAnnulerClick();

    bool& choosing_;
    std::vector<qint64>& chosen_;
};

} // namespace stock
