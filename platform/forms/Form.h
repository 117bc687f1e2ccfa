#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>

#include <type_traits>
#include <vector>

#include "platform/forms/Handler.h"

class QAbstractButton;
class QCloseEvent;
class QKeyEvent;
class QShowEvent;

namespace db
{
class DataSet;
class Transaction;
class Error;
} // namespace db

namespace forms
{

// Results of a modal form, with the values the dialogs test.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

// Base of the suite's dialogs: the form convention.
//
// - Creating a form never shows it. The derived constructor ends with its preparation
//   (FormCreate), which opens its data and leaves the modal result at mrOk, or sets mrAbort
//   after saying why. The opener then calls showIfReady() (shown only when mrOk) or, where
//   the dialog is shown in any case ("always"), showModal().
// - While shown, setModalResult(r) closes the form with r, through FormCloseQuery, as a
//   button with a modal result does; close() (the close box, Alt+F4) does the same with
//   mrCancel.
// - The form remembers its last closing button. closeCompleted() is a completed OK (or
//   "OK + Suivant"), closeCancelled() is Annuler: neither asks anything. Any other close
//   (close box, Alt+F4, a close after an OK refused by a check) asks the close-without-saving
//   question when closeQuestionNeeded(); No keeps the form open, Yes runs abandon() and
//   closes. With no question to ask the close runs abandon() at once.
//   A close that comes while a save of this thread is open (a logout while the save shows its
//   progress) asks nothing and abandons nothing: the save ends as a whole.
// - abandon() by default cancels the edit or insert of the datasets given to
//   abandonCancels() and forgets the changes they hold (an appended row is dropped), then
//   rolls back the transactions given to abandonRollsBack(); dialogs with more to undo
//   override it.
// - Escape clicks the cancel button when one is set, else does nothing; Enter clicks the
//   focused button, else the default button.
class Form : public QDialog
{
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    int modalResult() const { return modalResult_; }
    void setModalResult(int result);

    // Shows the form modally through the modal seam; returns the result it closed with.
    int showModal();

    // How the last close was asked for.
    enum class Closing { None, Completed, Cancelled };
    Closing lastClosing() const { return lastClosing_; }
    QString lastButtonName() const { return lastButtonName_; }
    // Records a completed OK and closes with `result`, asking nothing.
    void closeCompleted(int result = mrOk, QAbstractButton* button = nullptr);
    // Records Annuler and closes with `result`, asking nothing and abandoning nothing more.
    void closeCancelled(int result = mrCancel, QAbstractButton* button = nullptr);
    // Records the closing button without closing (a later close asks nothing).
    void setLastClosing(Closing closing, QAbstractButton* button = nullptr);

    // The close-without-saving question of this form; empty: no question.
    void setCloseQuestion(const QString& text) { closeQuestion_ = text; }
    QString closeQuestion() const { return closeQuestion_; }

    void abandonCancels(db::DataSet& dataSet);
    void abandonRollsBack(db::Transaction& transaction);

    void setCancelButton(QAbstractButton* button);
    void setDefaultButton(QAbstractButton* button);
    QAbstractButton* cancelButton() const;
    QAbstractButton* defaultButton() const;

    // Help: the context number of the form, opened by showHelp() (the Aide button).
    void setHelpContext(int context) { helpContext_ = context; }
    int helpContext() const { return helpContext_; }
    void showHelp();

    // Checks every field of the form before a save: the whole text of each date, masked,
    // numeric and data-aware edit (fieldProblem), then every text against the databases'
    // character set. The first fault is shown (showMessage), its field takes the focus, and false
    // is returned: the form stays open with what the user typed. OK handlers call it before their
    // own checks; runSave calls it again for the form whose handler saves.
    bool fieldsValid();

    void done(int result) override;
    void reject() override;

    // Connects `signal` of `sender` to `handler`, a method of the form or a callable, run
    // inside the one boundary (runHandler): an Abort ends it silently, a failure is shown as
    // showFailure() shows it, and the form stays open.
    template <typename Sender, typename Signal, typename T, typename... Args>
    QMetaObject::Connection on(Sender* sender, Signal signal, void (T::*handler)(Args...))
    {
        return connectHandler(static_cast<T*>(this), sender, signal, handler);
    }
    template <typename Sender, typename Signal, typename F>
    requires(!std::is_member_function_pointer_v<F>) QMetaObject::Connection
        on(Sender* sender, Signal signal, F rule)
    {
        return connectHandler(this, sender, signal, std::move(rule));
    }

protected:
    // Runs when the form is shown (each time).
    virtual void FormShow() { }
    // Decides whether a close may go on; by default the convention above.
    virtual bool FormCloseQuery();
    // Runs once a close was allowed, before the form hides.
    virtual void FormClose() { }
    // The close question is asked only when this says so (a dialog may test its changes).
    virtual bool closeQuestionNeeded() const { return true; }
    // Undoes what the form did: by default the datasets and transactions registered.
    virtual void abandon();
    // A rollback of abandon() failed: shows the error's text by default.
    virtual void abandonFailed(const db::Error& error);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int modalResult_ = mrNone;
    Closing lastClosing_ = Closing::None;
    QString lastButtonName_;
    QString closeQuestion_;
    QPointer<QAbstractButton> cancelButton_;
    QPointer<QAbstractButton> defaultButton_;
    std::vector<db::DataSet*> abandonDataSets_;
    std::vector<db::Transaction*> abandonTransactions_;
    int helpContext_ = 0;
    bool closing_ = false;
};

// The opener's side of the convention: shows the form modally only when its preparation left
// the modal result at mrOk. Returns the result it closed with, or the preparation's result.
int showIfReady(Form& form);

} // namespace forms
