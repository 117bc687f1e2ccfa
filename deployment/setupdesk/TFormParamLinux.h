#pragma once
#include <QDialog>

#include "deployment/common/ParamInstall.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace setupdesk
{

// The Unix form of a server path: "\" turned into "/", a leading "/", no trailing "/"; a
// blank text stays blank. The case is kept: the server's file names are case-sensitive.
QString unixPath(const QString& path);

// "Paramètres LINUX du serveur": the folder of the database server and the server's own
// path of each shared drive. OK stores them in the set without writing it (the parameters
// dialog's OK writes it); Cancel changes nothing.
class TFormParamLinux : public QDialog
{
public:
    explicit TFormParamLinux(deploy::ParamInstall& parameters, QWidget* parent = nullptr);

    void BitBtnOkClick();

private:
    void normalisePaths();

    deploy::ParamInstall& parameters_;
    QLineEdit* EditRepInterbase;
    QTableWidget* StringGridDrive;
    QPushButton* BitBtnOk;
    QPushButton* BitBtnCancel;
};

} // namespace setupdesk
