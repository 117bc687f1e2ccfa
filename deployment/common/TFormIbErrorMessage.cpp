/*
 * Builds a two-state modal window around one ToolFailure. The constructor fills the labels and the
 * log once, then leaves the window collapsed, with the log hidden and only the expanding toggle on
 * view. Each toggle's click handler shows or hides the log and swaps the two toggles, so the
 * visible one always matches the state of the log. The static entry point builds the window, runs
 * it and drops it when it closes.
 */
#include "deployment/common/TFormIbErrorMessage.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/forms/Handler.h"
#include "platform/forms/Modal.h"

namespace deploy
{

TFormIbErrorMessage::TFormIbErrorMessage(
    const QString& description, const ToolFailure& failure, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormIbErrorMessage"));
    setWindowTitle(QStringLiteral("Interbase Manager"));
    auto* grid = new QGridLayout(this);
    LabelAction = new QLabel(QStringLiteral("Echec de l'opération"), this);
    LabelAction->setObjectName(QStringLiteral("LabelAction"));
    QFont bold = LabelAction->font();
    bold.setBold(true);
    LabelAction->setFont(bold);
    grid->addWidget(LabelAction, 0, 0, 1, 3);
    LabelDesc = new QLabel(description, this);
    LabelDesc->setObjectName(QStringLiteral("LabelDesc"));
    LabelDesc->setWordWrap(true);
    grid->addWidget(LabelDesc, 1, 0, 1, 3);
    LabelWait = new QLabel(
        QStringLiteral("Cliquez sur le bouton détail pour avoir plus d'informations..."), this);
    LabelWait->setObjectName(QStringLiteral("LabelWait"));
    grid->addWidget(LabelWait, 2, 0, 1, 3);
    RichEditLog = new QPlainTextEdit(this);
    RichEditLog->setObjectName(QStringLiteral("RichEditLog"));
    RichEditLog->setReadOnly(true);
    RichEditLog->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The detail lines are joined by newlines and set as plain text, so angle brackets or
    // ampersands in a tool's output appear as they are. An empty detail leaves the pane blank.
    RichEditLog->setPlainText(failure.detail().join(QLatin1Char('\n')));
    RichEditLog->hide();
    grid->addWidget(RichEditLog, 3, 0, 1, 3);
    SpeedButtonDetail = new QPushButton(QStringLiteral("Détail >>"), this);
    SpeedButtonDetail->setObjectName(QStringLiteral("SpeedButtonDetail"));
    SpeedButtonDetail->setToolTip(QStringLiteral("Afficher le détail"));
    SpeedButtonCondense = new QPushButton(QStringLiteral("<< Détail"), this);
    SpeedButtonCondense->setObjectName(QStringLiteral("SpeedButtonCondense"));
    SpeedButtonCondense->setToolTip(QStringLiteral("Cacher le détail"));
    SpeedButtonCondense->hide();
    BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
    BitBtnOk->setDefault(true);
    grid->addWidget(SpeedButtonDetail, 4, 0);
    // Both toggles share cell (4, 0). This works because one is hidden whenever the other is
    // shown; with both visible they would be drawn on top of each other.
    grid->addWidget(SpeedButtonCondense, 4, 0);
    grid->addWidget(BitBtnOk, 4, 2);
    forms::connectHandler(
        this, SpeedButtonDetail, &QPushButton::clicked, [this] { SpeedButtonDetailClick(); });
    forms::connectHandler(
        this, SpeedButtonCondense, &QPushButton::clicked, [this] { SpeedButtonCondenseClick(); });
    forms::connectHandler(this, BitBtnOk, &QPushButton::clicked, [this] { accept(); });
}

void TFormIbErrorMessage::SpeedButtonDetailClick()
{
    RichEditLog->show();
    SpeedButtonDetail->hide();
    SpeedButtonCondense->show();
}

void TFormIbErrorMessage::SpeedButtonCondenseClick()
{
    RichEditLog->hide();
    SpeedButtonCondense->hide();
    SpeedButtonDetail->show();
}

void TFormIbErrorMessage::showFailure(
    const QString& description, const ToolFailure& failure, QWidget* parent)
{
    // The window lives on the stack, so it and its child widgets go when this function returns.
    // The modal result is ignored, as OK has no decision to report.
    TFormIbErrorMessage form(description, failure, parent);
    forms::execModal(form);
}

} // namespace deploy
