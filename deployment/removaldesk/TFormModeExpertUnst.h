#pragma once
#include "deployment/common/TFormModeExpert.h"

namespace removaldesk
{

// removaldesk's lock: the expert mode opens the full module; its cancel button, "Désinstallation
// des applications locales", goes on to the limited module of the local applications.
class TFormModeExpertUnst : public deploy::TFormModeExpert
{
public:
    explicit TFormModeExpertUnst(QWidget* parent = nullptr);

    // Shows the lock through the modal seam: true when the expert mode is unlocked.
    static bool unlock(QWidget* parent = nullptr);
};

} // namespace removaldesk
