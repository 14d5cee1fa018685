#pragma once

#include "Platform/Ui/InputDriver.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace Platform {

class Screen;

// Runs a plain-text script against the running scene, one step a line:
//   tap PATH              press and release at the middle of an object
//   drag PATH DX DY       press there and move DX, DY layout units (y up), then release
//   type TEXT             type into the field being edited
//   key NAME              ENTER, BACKSPACE, DELETE, LEFT, RIGHT, HOME, END, ESCAPE, TAB
//   frames N              run N frames
//   seconds S             run frames until S seconds have passed on the game clock
//   screenshot FILE       write the last drawn frame as PNG
//   print PATH            write whether the object is active in the hierarchy and,
//                         for a label or field, its text (for a toggle, whether it is on)
//   quit                  stop here
// Blank lines and lines starting with # are skipped. PATH is the object's
// path in the scene, from a root ("Demo/Panel/Close"); it may contain spaces.
class ScriptRunner {
public:
    // `step` runs one frame; `frameSeconds` is how far it moves the game clock.
    ScriptRunner(Screen& screen, std::function<void()> step, std::ostream& out, double frameSeconds = 1.0 / 60.0);

    // Runs the script; 0 when every step worked, else 1 after writing
    // "<source>:<line>: <what went wrong>" to `errors`.
    int Run(std::istream& script, const std::string& source, std::ostream& errors);
    bool QuitRequested() const { return quit; }

private:
    std::string RunLine(const std::string& line);
    std::string Print(const std::string& path);

    Screen& screen;
    std::function<void()> step;
    InputDriver driver;
    std::ostream& out;
    double frameSeconds;
    bool quit = false;
};

}  // namespace Platform
