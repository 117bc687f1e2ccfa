/*
 * Opens a PDF document in an external viewer as soon as the window is built, and shows its title
 * and path. The letter in the working state and the stock domain choose the document, and the help
 * file's path gives its folder. An opener set beforehand replaces the desktop's viewer.
 */
#include "stockcore/parameters/TfmDocPDF.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/forms/Messages.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/parameters/PdfDocuments.h"

namespace stock
{
namespace
{

const QString kFichierAbsent = QStringLiteral("OPERATION IMPOSSIBLE : LE FICHIER N'EXISTE PAS!...");

// The function-local static is created on first use and starts empty, which FormCreate takes as
// "use the desktop". It is shared by all windows of this class.
TfmDocPDF::Opener& opener()
{
    static TfmDocPDF::Opener o;
    return o;
}

} // namespace

void TfmDocPDF::setOpener(Opener o)
{
    opener() = std::move(o);
}

TfmDocPDF::TfmDocPDF(WorkingState& state, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
{
    setObjectName(QStringLiteral("fmDocPDF"));
    setWindowTitle(QStringLiteral("Documentation au format PDF"));
    setCloseQuestion(QString());

    auto* layout = new QVBoxLayout(this);
    pnlTitre = new QWidget(this);
    pnlTitre->setObjectName(QStringLiteral("pnlTitre"));
    auto* titleLayout = new QVBoxLayout(pnlTitre);
    lbltitre = new QLabel(pnlTitre);
    lbltitre->setObjectName(QStringLiteral("lbltitre"));
    lbltitre->setAlignment(Qt::AlignCenter);
    QFont bold = lbltitre->font();
    bold.setBold(true);
    lbltitre->setFont(bold);
    titleLayout->addWidget(lbltitre);
    layout->addWidget(pnlTitre);
    AcroPDF1 = new QLabel(this);
    AcroPDF1->setObjectName(QStringLiteral("AcroPDF1"));
    AcroPDF1->setAlignment(Qt::AlignCenter);
    AcroPDF1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(AcroPDF1, 1);

    // Last, because it fills the labels created above.
    FormCreate();
}

void TfmDocPDF::FormCreate()
{
    setModalResult(forms::mrOk);
    const DocumentPdf doc = documentPdf(state_.FTypeDocPDF, globale::domaineAlimentaire());
    lbltitre->setText(doc.titre);
    nomFichier_ = doc.fichier;
    document_ = cheminDocumentPdf(globale::gFicAide, doc.fichier);
    // An empty path means that cheminDocumentPdf refused the name or found no folder; a directory
    // does not count as present.
    const bool present = !document_.isEmpty() && QFileInfo(document_).isFile();
    const QUrl url = QUrl::fromLocalFile(document_);
    // Nothing is sent to a viewer unless the file is present. The opener's result counts like that
    // of openUrl: false leads to the message.
    const bool shown = present && (opener() ? opener()(url) : QDesktopServices::openUrl(url));
    if (!shown) {
        forms::showMessage(kFichierAbsent);
        // The path label stays empty, while the title remains.
        return;
    }
    AcroPDF1->setText(QFileInfo(document_).absoluteFilePath());
}

} // namespace stock
