#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace testing_files
{

// Writes a file (and its folder) for a test; returns its path.
inline QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// A file's bytes, empty when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A folder that no file can be written in while the object lives, whoever runs the test
// (root ignores modes): the folder is moved aside and a plain file takes its place; both go
// back when the object goes. What a program read from it before stays in its memory.
class BlockedFolder
{
public:
    explicit BlockedFolder(const QString& folder)
        : folder_(QDir::cleanPath(folder))
        , aside_(folder_ + QStringLiteral("-a-l-ecart"))
    {
        blocked_ = QDir().rename(folder_, aside_);
        if (blocked_)
            writeFile(folder_, "bloque");
    }
    ~BlockedFolder()
    {
        if (!blocked_)
            return;
        QFile::remove(folder_);
        QDir().rename(aside_, folder_);
    }
    bool blocked() const { return blocked_; }
    BlockedFolder(const BlockedFolder&) = delete;
    BlockedFolder& operator=(const BlockedFolder&) = delete;

private:
    QString folder_;
    QString aside_;
    bool blocked_ = false;
};

} // namespace testing_files
