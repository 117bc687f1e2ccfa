#pragma once
#include "appgate/Host.h"

#include <memory>

namespace appgate
{

class SplashWindow;

// The host of the program: message boxes through the suite's message facade, the splash
// window and the about panel. Needs a QApplication.
class WindowHost : public Host
{
public:
    WindowHost();
    ~WindowHost() override;

    std::optional<Button> messageDialog(
        const QString& text, DialogType type, const QList<Button>& buttons) override;
    void showError(const QString& message) override;
    bool showSplash(const QString& text) override;
    void hideSplash() override;
    void showAbout(const QString& versionLine) override;
    void processEvents() override;

    // The splash window, once a script has shown it; null before.
    SplashWindow* splash() const { return splash_.get(); }

private:
    std::unique_ptr<SplashWindow> splash_;
};

} // namespace appgate
