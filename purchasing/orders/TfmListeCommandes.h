#pragma once
#include "platform/forms/Form.h"

class QPushButton;
class QTableWidget;

namespace stock
{

class TdmMain;
struct WorkingState;

// The order picker ("Liste des Commandes") of the order editions: the orders of one state
// (every state when empty) with their supplier, by number; a title click sorts them by that
// column. OK keeps the current order (pickedOrder()).
class TfmListeCommandes : public forms::Form
{
public:
    // `mode`: 'B' purchase orders (grid RxDBgrdCommande), 'R' remaining to deliver
    // (RxDBgrdCommande2), as WorkingState::FAppelListeCommandes says.
    TfmListeCommandes(WorkingState& state, TdmMain& dm, QChar mode, const QString& etat,
        QWidget* parent = nullptr);
    ~TfmListeCommandes() override;

    QTableWidget* grid;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    void titleClick(int column);
    void btnOKClick();

    struct Picked {
        qint64 cdeId = 0;
        QString etat, date, fournisseur;
    };
    const Picked& pickedOrder() const { return picked_; }

private:
    void read(int column);

    TdmMain& dm_;
    QString etat_;
    Picked picked_;
};

} // namespace stock
