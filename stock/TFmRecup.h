#pragma once
#include "platform/forms/Form.h"

class QPushButton;

namespace stock
{

// The question of the welcome dialog when the older application's data were never taken
// over ("Récupération des données de Orvo"): "OUI" closes with forms::mrYes, "NON" with
// forms::mrNo, the close box with forms::mrCancel. Escape does nothing.
class TFmRecup : public forms::Form
{
public:
    explicit TFmRecup(QWidget* parent = nullptr);

    QPushButton* BtnOUI;
    QPushButton* BtnNON;
};

} // namespace stock
