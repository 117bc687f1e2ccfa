#pragma once
#include <QString>

#include <memory>

#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListCommands.h"
#include "purchasing/engine/MovementEngine.h"

class QAction;
class QMenu;
class QPushButton;

namespace forms
{
class DBGrid;
} // namespace forms

namespace stock
{

class TdmMain;
struct WorkingState;

// "Gestion des livraisons": the validated orders and their open lines. A delivery records the
// current line as a stock entry through the entry dialog (the entries list created hidden),
// and, in the same save, adds the quantity entered to the line, settling it when the ordered
// quantity is reached, and the order with its last open line. "OK + Suivant" goes on with the
// next line. A line or a whole order can also be settled by hand, and a next delivery date
// set for every open line of an order ("Livraison différée"). Each action is one save.
class TfmLivraisons : public forms::Form
{
public:
    TfmLivraisons(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
    ~TfmLivraisons() override;

    forms::DBGrid* tsDBgrdCdes;
    forms::DBGrid* tsDBgrdLignesCde;
    QPushButton* btnLivraison;
    QPushButton* btnFermer;
    QPushButton* btnAide;
    QMenu* mnuCdes;
    QAction* SolderCde;
    QAction* Livraisondiff;
    QMenu* mnuLignesCde;
    QAction* Livraison;
    QAction* SolderLCde;

    void btnLivraisonClick();
    void SolderLCdeClick();
    void SolderCdeClick();
    void LivraisondiffClick();
    void btnFermerClick();
    void btnAideClick();
    void tsDBgrdCdesHeadingClick(int column);

    // The validated orders and the open lines of the current one, as listed.
    db::DataSet& orders() { return ibdsCde_; }
    db::DataSet& lines() { return ibdsLCde_; }

protected:
    void FormCreate();
    void FormShow() override;
    void FormClose() override;

private:
    // Lists the validated orders again, sorted by the column remembered, on the order
    // `cdeId` when it is still listed.
    bool listOrders(qint64 cdeId = 0);
    // Lists the open lines of the current order.
    bool loadLines();
    qint64 currentOrder() const;
    bool hasLine() const;
    purchasing::OrderLineKey currentLine() const;
    // The row of the line in the lines listed now; -1 when it is not there.
    int rowOf(const purchasing::OrderLineKey& key) const;

    WorkingState& state_;
    TdmMain& dm_;
    db::Transaction ibtCde_;
    db::Transaction ibtLCde_;
    db::DataSet ibdsCde_;
    db::DataSet ibdsLCde_;
    forms::DataSource dsCde_;
    forms::DataSource dsLCde_;
    forms::ListCommands commands_;
    std::unique_ptr<forms::RowFollower> follower_;
    int sortColumn_ = 0;
    bool listing_ = false;
};

} // namespace stock
