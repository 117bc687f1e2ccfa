#pragma once
// The progress window of a long treatment: shown at once over its window, naming the step
// under way, with a button "Annuler" when the treatment may be given up; where the window
// has a status bar, that bar is busy as long as the progress window lives.
#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include <memory>

class QStatusBar;
class QWidget;

namespace forms
{

// The status bar of a treatment's window while the treatment runs: red, with the treatment's
// text ("TRAITEMENT EN COURS, VEUILLEZ PATIENTER...").
struct BusyBar {
    QStatusBar* bar = nullptr;
    QString text;
};

// Ends a treatment: deletes its progress window unless the window's parent already took it
// along (the window is its parent's child, for its place on screen and its modality, and a
// parent freed during the treatment frees it first), and turns the status bar the treatment
// made busy, when there is one still, back to the button colour with two blanks.
class EndTreatment
{
public:
    EndTreatment() = default;
    EndTreatment(QProgressDialog* progress, QStatusBar* busyBar);
    void operator()(QProgressDialog*) const;

private:
    QPointer<QProgressDialog> alive_;
    QPointer<QStatusBar> busyBar_;
};

// A treatment under way, as long as it lives: its progress window and, where its window has
// one, the busy status bar. Whatever way the treatment ends (an exception included), both go
// together when this goes.
using ProgressWindow = std::unique_ptr<QProgressDialog, EndTreatment>;

// A progress window over `parent` (its objectName `name`), titled `title`, shown at once and
// modal to its window, its steps counted up to `steps` (0: no count). The button "Annuler"
// is offered while `cancellable`. It closes when told or when it goes.
ProgressWindow progressWindow(QWidget* parent, const QString& title, int steps, bool cancellable,
    const QString& name = QStringLiteral("progressWindow"));
// The same, the status bar `busy.bar` of the window turned red with `busy.text` before the
// progress window shows, until the treatment ends.
ProgressWindow progressWindow(QWidget* parent, const QString& title, int steps, bool cancellable,
    const BusyBar& busy, const QString& name = QStringLiteral("progressWindow"));

// Shows `step` in the window (and `value` when given) and lets the screen repaint.
void showStep(QProgressDialog* progress, const QString& step, int value = -1);

// Shows, under the step, the line that a tool run by the treatment (gbak, gfix) just wrote,
// as it comes, and lets the screen repaint. A new step clears it.
void showToolLine(QProgressDialog* progress, const QString& line);

// Lets the screen repaint and take the user's click; true once "Annuler" was clicked.
bool cancelled(QProgressDialog* progress);

} // namespace forms
