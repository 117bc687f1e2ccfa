#pragma once
#include <QMainWindow>

#include <memory>

namespace db
{
class Database;
class Transaction;
} // namespace db

namespace rights
{

// Removes from the profiles database (found through the settings) the installations of
// the retired domain "GS9" and then every establishment left without any installation,
// with its users' attachments and profiles (the users themselves stay). All or nothing: one
// save.
//
// Creation says what it does and connects; the cleaning runs when the window is shown
// (FormShow). It talks only through message boxes.
class TFmNettoyeur : public QMainWindow
{
public:
    explicit TFmNettoyeur(QWidget* parent = nullptr);
    ~TFmNettoyeur() override;

    // Whether the creation connected to the profiles database.
    bool ready() const { return ready_; }
    void FormShow();
    bool succeeded() const { return succeeded_; }

private:
    void FormCreate();

    std::unique_ptr<db::Database> ProfilsDatabase;
    bool ready_ = false;
    bool succeeded_ = false;
};

} // namespace rights
