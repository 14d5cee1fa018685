// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/PlayableLevel.h"

#include "Scripts/Model/Level.h"
#include "Scripts/Model/LevelKinds.h"
#include "Scripts/Shared/Audio/ReadAloudService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"

namespace PlayableLevel {

// Decides whether a level can be played from the kind of its type: an unknown kind, or one that
// needs no voice, passes without the reading service being looked up, while the rest need that
// service present and with a voice.
bool CanPlay(const Level& level)
{
    const LevelKind* kind = LevelKinds::Find(level.Type());
    if (!kind || !kind->needsVoice) {
        return true;
    }
    auto reader = Shared::DependencyInjection::InstanceLocator::Get<Shared::Audio::ReadAloudService>();
    return reader && reader->HasVoice();
}

}  // namespace PlayableLevel
