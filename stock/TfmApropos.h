#pragma once
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;

namespace stock
{

// The about box: the domain's name, picture and installed version.
class TfmApropos : public forms::Form
{
public:
    explicit TfmApropos(QWidget* parent = nullptr);

    QLabel* lblVersion;
    QLabel* lblTitre3;
    QLabel* ImgLogo;
    QPushButton* btnOK;

    void FormCreate();
};

} // namespace stock
