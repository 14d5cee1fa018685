// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Ui/InputDriver.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

class Screen;
class SceneObject;

// Runs a plain-text script against the running scene, one step a line:
//   tap PATH [DX DY]      press and release at the middle of an object, or DX, DY
//                         layout units (y up) away from it
//   drag PATH DX DY       press there and move DX, DY layout units (y up), then release
//   type TEXT             type into the field being edited
//   key NAME              ENTER, BACKSPACE, DELETE, LEFT, RIGHT, HOME, END, ESCAPE, TAB
//   frames N              run N frames
//   seconds S             run frames until S seconds have passed on the game clock
//   screenshot FILE       write the last drawn frame as PNG
//   print PATH            write what a test sees of the object, as FIELD=VALUE (see Fields)
//   expect PATH FIELD VALUE
//                         fail unless the field reads VALUE, written as print writes it
//   quit                  stop here
// Blank lines and lines starting with # are skipped. PATH is the object's
// path in the scene, from a root ("Demo/Panel/Close"), as InputDriver reads
// it ("Cards/Card#3" is the third shown card); it may contain spaces.
class ScriptRunner {
public:
    // `step` runs one frame; `frameSeconds` is how far it moves the game clock.
    ScriptRunner(Screen& screen, std::function<void()> step, std::ostream& out, double frameSeconds = 1.0 / 60.0);

    // Runs the script; 0 when every step worked, else 1 after writing
    // "<source>:<line>: <what went wrong>" to `errors`.
    int Run(std::istream& script, const std::string& source, std::ostream& errors);
    bool QuitRequested() const { return quit; }

    // What print writes of an object, in this order; the fields in brackets
    // only for objects that have what they describe:
    //   active        active in the hierarchy
    //   touchable     a touch at its middle lands on it or on something inside it
    //   [interactable] a button, toggle or field that works now (its own switch
    //                 and every group opacity above it)
    //   [text]        a field's or label's text, quoted
    //   [lit]         the part of a label being read aloud, quoted
    //   [on]          a toggle's state
    //   [picture]     the picture an image widget shows (quoted; "" for a plain fill)
    //   [tint]        the colour its graphic is drawn in, as #rrggbbaa
    //   alpha         the opacity its group opacities give it, 0 to 1
    //   rect          where it is drawn: x,y,width,height in window pixels from the
    //                 top-left corner, or none while it is not shown
    // ... then the fields the program adds for its own components (see AddFields).
    using Fields = std::vector<std::pair<std::string, std::string>>;
    Fields Describe(const SceneObject& object) const;
    // Fields a program adds to what print writes of an object of its own
    // kind (a game's tile and the slot it is in), after the fields above.
    using ExtraFields = std::function<void(const SceneObject& object, Fields& fields)>;
    void AddFields(ExtraFields extra) { extras.push_back(std::move(extra)); }
    // A text as print writes it: in double quotes, with quotes and backslashes escaped.
    static std::string QuotedText(const std::string& text);

private:
    using StepRun = std::string (ScriptRunner::*)(const std::string& rest);
    struct StepKind {
        const char* name;
        StepRun run;
    };
    // Every step by name; a new step is one member and one row here.
    static const StepKind STEPS[];

    std::string RunLine(const std::string& line);
    std::string TapStep(const std::string& rest);
    std::string DragStep(const std::string& rest);
    std::string TypeStep(const std::string& rest);
    std::string KeyStep(const std::string& rest);
    std::string FramesStep(const std::string& rest);
    std::string SecondsStep(const std::string& rest);
    std::string ScreenshotStep(const std::string& rest);
    std::string PrintStep(const std::string& rest);
    std::string ExpectStep(const std::string& rest);
    std::string WaitStep(const std::string& rest);
    std::string QuitStep(const std::string& rest);

    Screen& screen;
    std::function<void()> step;
    InputDriver driver;
    std::ostream& out;
    double frameSeconds;
    std::vector<ExtraFields> extras;
    bool quit = false;
};

}  // namespace Platform
