#include "platform/forms/Form.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>

#include "platform/db/DataSet.h"
#include "platform/db/Error.h"
#include "platform/db/Save.h"
#include "platform/db/Transaction.h"
#include "platform/forms/EditGrid.h"
#include "platform/forms/FieldCheck.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Modal.h"
#include "platform/forms/ShowHelp.h"

namespace forms
{

Form::Form(QWidget* parent)
    : QDialog(parent)
    , closeQuestion_(kCloseWithoutSavingQuestion)
{
    // Dialogs of the suite have no "What's this?" button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

Form::~Form()
{
    // The derived form is gone (its pages, what their rules and handlers work on), and only
    // now does QWidget's destructor hide the window, moving the focus out of its controls:
    // none of that may reach a handler of the form or a rule of its grids.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
    // So the application's own signals: a control that holds the focus as it goes tells the
    // application (focusChanged), whose handlers of this form read what is gone.
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::disconnect(app, nullptr, this, nullptr);
    for (EditGrid* grid : findChildren<EditGrid*>())
        grid->endWithWindow();
}

void Form::setModalResult(int result)
{
    if (isVisible() && result != mrNone) {
        done(result);
        return;
    }
    modalResult_ = result;
}

int Form::showModal()
{
    modalResult_ = mrNone;
    lastClosing_ = Closing::None;
    lastButtonName_.clear();
    const int result = execModal(*this);
    if (modalResult_ == mrNone)
        modalResult_ = result;
    return modalResult_;
}

void Form::setLastClosing(Closing closing, QAbstractButton* button)
{
    lastClosing_ = closing;
    lastButtonName_ = button ? button->objectName() : QString();
}

void Form::closeCompleted(int result, QAbstractButton* button)
{
    setLastClosing(Closing::Completed, button);
    done(result);
}

void Form::closeCancelled(int result, QAbstractButton* button)
{
    setLastClosing(Closing::Cancelled, button);
    done(result);
}

void Form::setCancelButton(QAbstractButton* button)
{
    cancelButton_ = button;
}

void Form::setDefaultButton(QAbstractButton* button)
{
    defaultButton_ = button;
}

QAbstractButton* Form::cancelButton() const
{
    return cancelButton_;
}

QAbstractButton* Form::defaultButton() const
{
    return defaultButton_;
}

void Form::abandonCancels(db::DataSet& dataSet)
{
    abandonDataSets_.push_back(&dataSet);
}

void Form::abandonRollsBack(db::Transaction& transaction)
{
    abandonTransactions_.push_back(&transaction);
}

void Form::showHelp()
{
    forms::showHelp(helpContext_);
}

bool Form::fieldsValid()
{
    QWidget* field = nullptr;
    std::optional<QString> problem;
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        if ((problem = fieldProblem(edit))) {
            field = edit;
            break;
        }
    }
    if (!problem)
        problem = unstorableText(*this, &field);
    if (!problem)
        return true;
    showMessage(*problem);
    if (field)
        field->setFocus(Qt::OtherFocusReason);
    return false;
}

bool Form::FormCloseQuery()
{
    if (lastClosing_ != Closing::None)
        return true;
    if (closeQuestionNeeded() && !closeQuestion_.isEmpty()
        && !confirmCloseWithoutSaving(closeQuestion_))
        return false;
    abandon();
    return true;
}

void Form::abandon()
{
    try {
        for (db::DataSet* ds : abandonDataSets_) {
            if (!ds->active())
                continue;
            const db::DataSetState s = ds->state();
            if (s == db::DataSetState::Edit || s == db::DataSetState::Insert)
                ds->cancel();
            if (ds->hasPendingChanges())
                ds->cancelUpdates();
        }
        for (db::Transaction* t : abandonTransactions_) {
            if (t->active())
                t->rollback();
        }
    } catch (const db::Error& e) {
        abandonFailed(e);
    }
}

void Form::abandonFailed(const db::Error& e)
{
    error(e.text());
}

void Form::done(int result)
{
    if (!isVisible()) {
        // Not shown (its preparation): the result is only recorded.
        modalResult_ = result;
        setResult(result);
        return;
    }
    if (closing_)
        return;
    closing_ = true;
    // Closed while a save of its handler lets events in (every window closed by a logout): no
    // box may open while the save holds its locks, and what the save writes from may not be
    // undone under it. The save ends as a whole, committed or rolled back.
    const bool underSave = lastClosing_ == Closing::None && db::Save::openOnThisThread() > 0;
    const bool allowed = underSave || FormCloseQuery();
    if (allowed)
        FormClose();
    closing_ = false;
    if (!allowed) {
        // A refused close leaves the form open, its closing button forgotten.
        setLastClosing(Closing::None);
        return;
    }
    modalResult_ = result;
    QDialog::done(result);
}

void Form::reject()
{
    done(mrCancel);
}

void Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Form::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        if (cancelButton_ && cancelButton_->isEnabled() && cancelButton_->isVisible())
            cancelButton_->click();
        event->accept();
        return;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // A button that acts answers Return when it has the focus; a choice (a radio button,
        // a check box) leaves it to the default button.
        if (auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
            focused && focused->isEnabled() && !focused->isCheckable())
            focused->click();
        else if (defaultButton_ && defaultButton_->isEnabled() && defaultButton_->isVisible())
            defaultButton_->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

int showIfReady(Form& form)
{
    if (form.modalResult() != mrOk)
        return form.modalResult();
    return form.showModal();
}

} // namespace forms
