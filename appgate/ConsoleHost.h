#pragma once
#include "appgate/Host.h"

#include <cstdio>

namespace appgate
{

// The host of the program while it has no window: boxes, splash and about panel are
// written to the standard error, and a box's answer is read from the standard input (the
// number or the caption of a button; end of input closes the box without an answer).
class ConsoleHost : public Host
{
public:
    explicit ConsoleHost(std::FILE* out = stderr, std::FILE* in = stdin)
        : out_(out)
        , in_(in)
    {
    }

    std::optional<Button> messageDialog(
        const QString& text, DialogType type, const QList<Button>& buttons) override;
    void showError(const QString& message) override;
    bool showSplash(const QString& text) override;
    void hideSplash() override;
    void showAbout(const QString& versionLine) override;

    static QString caption(Button button);
    static QString title(DialogType type);

private:
    void write(const QString& text);
    std::FILE* out_;
    std::FILE* in_;
};

} // namespace appgate
