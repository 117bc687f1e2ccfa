/*
 * Adapts the common expert-mode window to the uninstaller: the base class builds the window, then
 * the constructor rewrites its texts and turns the cancel button into the way to the limited
 * module.
 */
#include "deployment/removaldesk/TFormModeExpertUnst.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/forms/Modal.h"

namespace removaldesk
{

TFormModeExpertUnst::TFormModeExpertUnst(QWidget* parent)
    : deploy::TFormModeExpert(parent)
{
    setObjectName(QStringLiteral("TFormModeExpertUnst"));
    // The base constructor must already have made the children with these names, because the
    // results are used unchecked.
    findChild<QLabel*>(QStringLiteral("LabelAcces"))
        ->setText(QStringLiteral("Accès au module\nde désinstallation"));
    findChild<QLabel*>(QStringLiteral("LabelInfo"))
        ->setText(QStringLiteral("Pour accèder au module complet, veuillez contacter un "
                                 "technicien du BOMU en lui indiquant le code suivant :"));
    // The cast is only valid while the base form's main layout is a grid.
    auto* grid = static_cast<QGridLayout*>(layout());
    auto* cancel = findChild<QPushButton*>(QStringLiteral("BitBtnCancel"));
    cancel->setText(QStringLiteral("Désinstallation des applications locales"));
    // Its long caption keeps the button's margins clear on each side.
    cancel->setMinimumWidth(cancel->fontMetrics().horizontalAdvance(cancel->text()) + 48);
    // It leaves the foot row for a line of its own.
    for (QLayout* l : findChildren<QLayout*>())
        l->removeWidget(cancel);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    auto* limited = new QLabel(QStringLiteral("ou accédez au module limité pour désinstaller "
                                              "certaines applications locales à votre poste :"),
        this);
    limited->setObjectName(QStringLiteral("LabelModuleLimite"));
    limited->setWordWrap(true);
    // The row count is read once, before anything is added, so the three additions follow each
    // other below the existing rows across two columns.
    const int row = grid->rowCount();
    grid->addWidget(separator, row, 0, 1, 2);
    grid->addWidget(limited, row + 1, 0, 1, 2);
    grid->addWidget(cancel, row + 2, 0, 1, 2);
}

// False covers the limited-module button as well as a closed window.
bool TFormModeExpertUnst::unlock(QWidget* parent)
{
    TFormModeExpertUnst form(parent);
    return forms::execModal(form) == QDialog::Accepted;
}

} // namespace removaldesk
