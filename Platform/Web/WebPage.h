// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Platform {

class AppMode;
class Engine;
class Screen;
class SdlWindow;

// The game as a page in a browser. The browser owns the frame loop: Run
// hands the turns of `mode` (its Init done) to the animation-frame callback,
// its input first, and never returns to the caller (the caller's objects
// stay alive). Nothing runs while nothing moves: when a turn steps no frame
// the loop pauses until input arrives or the turn's wait ends.
//
// Saved progress lives in the browser's persistent storage, mounted at the
// data folder by the page before the game starts; every committed change of
// the preferences is copied there, and again when the page is hidden (a tab
// closed right after a level ends keeps its stars). A hidden page is an app
// pause for the game.
//
// For the page's tests and measurements, Module.storyStars offers:
// frames() (frames run so far), draws() (frames drawn), rect(path) (an
// object's rectangle in CSS pixels, or null) and describe(path) (active
// flag, text, the word lit while it is read aloud, picture, children). A step of a path may be "Name#k", the
// k-th of the siblings of that name (pooled copies share theirs).
// Module.storyStarsFirstDrawn is the time of the first drawn frame in
// milliseconds after the navigation began.
class WebPage {
public:
    [[noreturn]] static void Run(AppMode& mode, Engine& engine, Screen& screen, SdlWindow& window);
};

}  // namespace Platform
