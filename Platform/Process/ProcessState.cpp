// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Process/ProcessState.h"

#include "Platform/Audio/AudioBackend.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Persistence/Preferences.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Speech/SpeechBackend.h"
#include "Platform/Speech/SpeechReader.h"
#include "Platform/Ui/Screen.h"

#include <stdexcept>

namespace Platform {

// Puts process-wide state back to its start by handing each owner a null, an empty source or a
// call of its own Reset. The check for a running engine or screen comes before the first change,
// so a refused call leaves everything as it was and can be made again once they have ended.
void ProcessState::Reset()
{
    if (Engine::HasCurrent() || Screen::Current()) {
        throw std::logic_error("ProcessState::Reset while an engine or a screen is running: end them first");
    }
    // The reader speaks through the back-end: it stops first.
    SpeechReader::Reset();
    SpeechBackend::Set(nullptr);
    AudioBackend::Set(nullptr);
    Localization::Reset();
    Localization::SetSystemLanguageSource({});
    Preferences::SetFailureInjection(nullptr);
    Preferences::SetCommitListener(nullptr);
    Preferences::SetDefault(nullptr);
    Resources::Reset();
    ObjectTemplate::SetResolver(nullptr);
    Application::Reset();
    Random::SetSource(nullptr);
    Random::SetObserver(nullptr);
    WallClock::SetCurrent(nullptr);
}

}  // namespace Platform
