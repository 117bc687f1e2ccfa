#pragma once
#include <QString>
#include <QUrl>

#include <functional>

namespace sys
{

// The help of a program: the help file named by the installation (FIC_AIDE), an HTML or a
// PDF document, opened by the desktop's viewer at the context number of a dialog.
//
// A context is a place of the document named "contexte-N": the anchor id="contexte-N" of an
// HTML file (address "file#contexte-N"), the named destination "contexte-N" of a PDF file
// (address "file#nameddest=contexte-N"). The table of contents is the document itself.
class Help
{
public:
    static void setFile(const QString& path);
    static QString file();

    // The address that opens `file` at `context`; the file's own address for context 0.
    static QUrl contextUrl(const QString& file, int context);

    // Opens the help file at a context, or at its beginning (the contents). Throws
    // core::Failure with a French reason when no help file is set, the file does not exist,
    // or no viewer starts (when none is installed, the reason says so and where the file is).
    static void showContext(int context);
    static void showContents();

    // Where the addresses go: the desktop's viewer unless a test sets its own.
    using Opener = std::function<bool(const QUrl&)>;
    static void setOpener(Opener opener);
};

} // namespace sys
