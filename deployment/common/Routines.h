#pragma once
#include <QString>

#include <memory>

class QLockFile;

namespace deploy
{

// A file or disk size as the installation tools show it: kilobytes with one decimal below
// 10 and none below 900, then megabytes (one decimal), gigabytes (two) and terabytes
// (three), each below 900 of its unit; "." before the decimals ("5.0 Ko", "13.3 Mo",
// "0.98 Go"); empty beyond.
QString sizeAsText(qint64 bytes);

// The temporary folders of a run of the deployment tools carry the id of the process that
// made them, so that the next run removes those of a run that was killed: the zip
// container's working folders ("ZIP-<pid>-XXXXXX" in the system's temporary folder) and the
// commands' folder "setupdesk" there, whose hidden file ".processus" holds the id.
QString runFolderTemplate(const QString& prefix);
void markRunFolder(const QString& folder);
// Removes the temporary folders of the runs that no longer live.
void removeKilledRunsFolders();

// One installation at a time on a machine: setupdesk holds this lock, a file beside the
// machine settings file, while it runs. A run that was killed leaves a lock that the next
// one takes over.
class InstallationLock
{
public:
    InstallationLock();
    ~InstallationLock();
    // Takes the lock: false when another living run holds it. Throws sys::SettingsFailure
    // when the machine settings' folder refuses the lock file (nothing can be installed from
    // this account).
    bool tryLock();
    static QString path();

private:
    std::unique_ptr<QLockFile> lock_;
};

} // namespace deploy
