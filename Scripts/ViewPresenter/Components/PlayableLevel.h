// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Level;

// Whether a level can be played here: one that is only heard needs a voice
// for the current language, and stays closed where none can speak.
namespace PlayableLevel {

bool CanPlay(const Level& level);

}  // namespace PlayableLevel
