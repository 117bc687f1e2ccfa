#pragma once
// The progress window of a long treatment: shown at once over its window, naming the step
// under way, with a button "Annuler" when the treatment may be given up.
#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include <memory>

class QWidget;

namespace forms
{

// Deletes a progress window unless its parent already took it along: the window is its
// parent's child (for its place on screen and its modality), and a parent freed during the
// treatment frees it first.
class DeleteIfStillThere
{
public:
    DeleteIfStillThere() = default;
    explicit DeleteIfStillThere(QProgressDialog* progress)
        : alive_(progress)
    {
    }
    void operator()(QProgressDialog*) const { delete alive_.data(); }

private:
    QPointer<QProgressDialog> alive_;
};

using ProgressWindow = std::unique_ptr<QProgressDialog, DeleteIfStillThere>;

// A progress window over `parent` (its objectName `name`), titled `title`, shown at once and
// modal to its window, its steps counted up to `steps` (0: no count). The button "Annuler"
// is offered while `cancellable`. It closes when told or when it goes.
ProgressWindow progressWindow(QWidget* parent, const QString& title, int steps, bool cancellable,
    const QString& name = QStringLiteral("progressWindow"));

// Shows `step` in the window (and `value` when given) and lets the screen repaint.
void showStep(QProgressDialog* progress, const QString& step, int value = -1);

// Shows, under the step, the line that a tool run by the treatment (gbak, gfix) just wrote,
// as it comes, and lets the screen repaint. A new step clears it.
void showToolLine(QProgressDialog* progress, const QString& line);

// Lets the screen repaint and take the user's click; true once "Annuler" was clicked.
bool cancelled(QProgressDialog* progress);

} // namespace forms
