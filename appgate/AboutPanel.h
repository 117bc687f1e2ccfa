#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace appgate
{

// The about panel shown when appgate is started without a script: the logo, the product's
// name and the program's version, and OK. A borderless window of its own size, centred on
// the screen.
class AboutPanel : public QDialog
{
public:
    // `versionLine` is "Version : 5.0.0.0"; when empty the version label stays blank.
    explicit AboutPanel(const QString& versionLine, QWidget* parent = nullptr);

    QLabel* IMLogo;
    QLabel* LAProduit;
    QLabel* LAVersion;
    QPushButton* BBOk;
};

} // namespace appgate
