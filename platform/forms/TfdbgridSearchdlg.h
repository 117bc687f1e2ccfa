#pragma once
#include <QDialog>

#include "platform/db/DataSet.h"

class QFrame;
class QLineEdit;

namespace forms
{

// The search pop-up of TDBGridSearch: a borderless form holding the panel "Panel" (34 pixels
// high) and in it the edit "Edit". Each change of the edit moves the dataset to the first row
// whose searched field begins with the text (the first row for an empty text); Enter keeps
// the row found, Escape goes back to the row that was current when the pop-up opened.
class TfdbgridSearchdlg : public QDialog
{
public:
    static constexpr int kPanelHeight = 34;
    static constexpr int kEditLeft = 6;
    static constexpr int kEditTop = 7;
    static constexpr int kPanelBorderWidth = 0;

    TfdbgridSearchdlg(db::DataSet& dataSet, const QString& field, bool caseInsensitive,
        QWidget* parent = nullptr);

    QFrame* Panel;
    QLineEdit* Edit;

    // Sets the pop-up's width; the edit takes the panel's width less its margins.
    void setPopupWidth(int width);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormClose();
    void EditChange();
    bool EditKeyDown(int key);

    db::DataSet& dataSet_;
    QString field_;
    bool caseInsensitive_;
    db::Bookmark bookmark_;
};

} // namespace forms
