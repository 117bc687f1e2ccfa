#pragma once
#include <QString>
#include <QUrl>

#include <functional>

#include "platform/forms/Form.h"

class QLabel;
class QWidget;

namespace stock
{

struct WorkingState;

// Shows the user manual or the online help (FTypeDocPDF "M" or "A" of the working state).
// The document, looked for beside the help file, opens in the desktop's PDF viewer; the
// window keeps its title and the document's path.
class TfmDocPDF : public forms::Form
{
public:
    explicit TfmDocPDF(WorkingState& state, QWidget* parent = nullptr);

    QWidget* pnlTitre;
    QLabel* lbltitre;
    QLabel* AcroPDF1; // the document shown (its path), empty when there is none

    QString nomFichier() const { return nomFichier_; }
    QString document() const { return document_; }

    void FormCreate();

    // Where documents go: the desktop's viewer unless a test sets its own.
    using Opener = std::function<bool(const QUrl&)>;
    static void setOpener(Opener opener);

private:
    WorkingState& state_;
    QString nomFichier_;
    QString document_;
};

} // namespace stock
