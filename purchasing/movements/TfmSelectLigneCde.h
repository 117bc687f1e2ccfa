#pragma once
#include <optional>
#include <vector>

#include "platform/forms/Form.h"
#include "purchasing/engine/MovementEngine.h"

class QTableWidget;

namespace stock
{

class TdmMain;

// "Selection d'une ligne de commande": the order lines that a modified or removed entry may
// redeliver, when more than one qualifies. A double click on a line or Escape closes it; the
// line current then is the one chosen (the first when the user moved nothing).
class TfmSelectLigneCde : public forms::Form
{
public:
    TfmSelectLigneCde(
        TdmMain& dm, const std::vector<purchasing::OrderLineKey>& lines, QWidget* parent = nullptr);

    // Shows the lines and gives the one chosen.
    static purchasing::OrderLineKey choose(
        TdmMain& dm, const std::vector<purchasing::OrderLineKey>& lines, QWidget* parent = nullptr);

    purchasing::OrderLineKey chosen() const;

    QTableWidget* tsDBgrdLignesCde;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<purchasing::OrderLineKey> lines_;
};

} // namespace stock
