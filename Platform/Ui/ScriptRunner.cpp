// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/ScriptRunner.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/Graphic.h"
#include "Platform/Ui/GroupOpacity.h"
#include "Platform/Ui/ImageWidget.h"
#include "Platform/Ui/Screen.h"
#include "Platform/Ui/Selectable.h"
#include "Platform/Ui/TextInputField.h"
#include "Platform/Ui/TextLabel.h"
#include "Platform/Ui/Toggle.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <thread>

namespace Platform {

namespace {
// A line holding only blanks gives an empty text; without the early return, substr would get npos
// as its start and throw. Taking "\r" off lets scripts with Windows line ends run.
std::string Trim(const std::string& text)
{
    std::size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos) {
        return "";
    }
    std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

// The whole text must be one finite number. Reading "12" stops at the end of the stream, while
// "12px" stops before the "p" and so fails the eof() test, as does "12 " with a blank after it.
bool ReadNumber(const std::string& text, double& value)
{
    std::istringstream stream(text);
    stream >> value;
    return !stream.fail() && stream.eof() && std::isfinite(value);
}

// Splits "PATH X Y" into the path and its last `count` words read as
// numbers; false when they are missing or are not numbers.
bool SplitNumbers(const std::string& text, int count, std::string& path, std::vector<double>& numbers)
{
    std::string rest = Trim(text);
    numbers.assign(static_cast<std::size_t>(count), 0.0);
    // Taken from the back, because the path itself may hold spaces: with a count of 2, "Demo/My
    // Panel 10 -5" gives numbers[1] = -5, then numbers[0] = 10, and leaves "Demo/My Panel". `path`
    // is set only when every number was read.
    for (int i = count - 1; i >= 0; --i) {
        std::size_t space = rest.find_last_of(" \t");
        if (space == std::string::npos || !ReadNumber(rest.substr(space + 1), numbers[static_cast<std::size_t>(i)])) {
            return false;
        }
        rest = Trim(rest.substr(0, space));
    }
    path = rest;
    return !path.empty();
}

// "He said \"hi\"" with quotes and backslashes escaped.
std::string Quoted(const std::string& text)
{
    std::string result = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            result += '\\';
        }
        // A line break is written as backslash and n, which keeps a value on one line for print
        // and lets a one-line expect match it.
        if (c == '\n') {
            result += "\\n";
            continue;
        }
        result += c;
    }
    return result + "\"";
}

// Whether text[from..] is one quoted text, as Quoted writes it, up to the end.
bool IsQuotedToEnd(const std::string& text, std::size_t from)
{
    if (from >= text.size() || text[from] != '"') {
        return false;
    }
    for (std::size_t i = from + 1; i < text.size(); ++i) {
        // The character after a backslash is skipped, so an escaped quote does not end the text.
        // The first bare quote must be the last character.
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i + 1 == text.size();
        }
    }
    return false;
}

const char* Bool(bool value) { return value ? "true" : "false"; }

// Two decimals at most, without trailing zeros ("0.5", "1").
std::string Decimal(float value)
{
    double rounded = std::round(static_cast<double>(value) * 100.0) / 100.0;
    // A small negative such as -0.001 rounds to -0.0, which equals 0.0 and is replaced, so that
    // "0" is printed and not "-0". A value of 0.456 prints as "0.46".
    return fmt::format("{:g}", rounded == 0.0 ? 0.0 : rounded);
}

std::string Hex(Color color)
{
    // Clamping first keeps each channel at two hex digits; 0.5 becomes 127.5, rounds to 128 and
    // prints as "80".
    auto byte = [](float channel) { return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("#{:02x}{:02x}{:02x}{:02x}", byte(color.r), byte(color.g), byte(color.b), byte(color.a));
}

// The opacity the draw pass gives an object: its groups' and those above,
// up to a group that ignores the groups above it.
float GroupAlpha(const SceneObject& object)
{
    float alpha = 1.0f;
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        for (GroupOpacity* group : at->GetComponents<GroupOpacity>()) {
            // A disabled group neither dims nor stops the walk. One that ignores its parents still
            // counts itself before the walk ends: 0.5 under 0.5 gives 0.25, but 0.5 if the inner
            // one ignores the groups above.
            if (group->Enabled()) {
                alpha *= group->Alpha();
                if (group->IgnoresParentGroups()) {
                    return alpha;
                }
            }
        }
    }
    return alpha;
}

// Walks up from `inner`, so an object counts as within itself, and a null `inner` is within
// nothing.
bool IsWithin(const SceneObject* inner, const SceneObject& outer)
{
    for (const SceneObject* at = inner; at; at = at->Parent()) {
        if (at == &outer) {
            return true;
        }
    }
    return false;
}
}  // namespace

// The members share one contract: they get the trimmed text after the step's name and return an
// empty text on success, else the problem to report. Names are matched exactly, in lower case.
const ScriptRunner::StepKind ScriptRunner::STEPS[] = {
    {"tap", &ScriptRunner::TapStep},
    {"drag", &ScriptRunner::DragStep},
    {"type", &ScriptRunner::TypeStep},
    {"key", &ScriptRunner::KeyStep},
    {"frames", &ScriptRunner::FramesStep},
    {"seconds", &ScriptRunner::SecondsStep},
    {"screenshot", &ScriptRunner::ScreenshotStep},
    {"print", &ScriptRunner::PrintStep},
    {"expect", &ScriptRunner::ExpectStep},
    {"wait", &ScriptRunner::WaitStep},
    {"quit", &ScriptRunner::QuitStep},
};

// `screen` and `out` are kept as references and must outlive the runner. The driver and the
// runner's own loops advance frames through the same callable.
ScriptRunner::ScriptRunner(Screen& screen, std::function<void()> step, std::ostream& out, double frameSeconds)
    : screen(screen), step(step), driver(screen, step), out(out), frameSeconds(frameSeconds)
{
}

// Stops at the first problem or once a step has set `quit`. That flag is not cleared here, so a
// later Run() on the same runner reads nothing.
int ScriptRunner::Run(std::istream& script, const std::string& source, std::ostream& errors)
{
    std::string line;
    int number = 0;
    while (!quit && std::getline(script, line)) {
        // Counted before blank lines and comments are skipped, so the number in the message is the
        // line's place in the script.
        ++number;
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#') {
            continue;
        }
        std::string problem = RunLine(trimmed);
        if (!problem.empty()) {
            errors << source << ":" << number << ": " << problem << "\n";
            errors.flush();
            return 1;
        }
    }
    return 0;
}

std::string ScriptRunner::RunLine(const std::string& line)
{
    std::size_t space = line.find_first_of(" \t");
    // Without a blank, `space` is npos and substr takes the whole line as the command; the step
    // then gets an empty text and decides itself whether that is a problem.
    std::string command = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : Trim(line.substr(space + 1));
    for (const StepKind& kind : STEPS) {
        if (command == kind.name) {
            return (this->*kind.run)(rest);
        }
    }
    return "unknown step \"" + command + "\"";
}

std::string ScriptRunner::TapStep(const std::string& rest)
{
    if (rest.empty()) {
        return "tap needs the path of an object";
    }
    std::string path;
    std::vector<double> offset;
    std::optional<std::string> error;
    // The offset is optional, so the last two words are tried as numbers first. "Demo/Card 3" has
    // only one and is tapped whole as a path, but "Demo/Card 3 4" is read as "Demo/Card" with the
    // offset 3, 4.
    if (SplitNumbers(rest, 2, path, offset)) {
        error = driver.Tap(path, {static_cast<float>(offset[0]), static_cast<float>(offset[1])});
    } else {
        error = driver.Tap(rest);
    }
    return error ? *error : "";
}

std::string ScriptRunner::DragStep(const std::string& rest)
{
    std::string path;
    std::vector<double> units;
    if (!SplitNumbers(rest, 2, path, units)) {
        return "drag needs a path and two numbers (DX DY)";
    }
    auto error = driver.Drag(path, {static_cast<float>(units[0]), static_cast<float>(units[1])});
    return error ? *error : "";
}

std::string ScriptRunner::TypeStep(const std::string& rest)
{
    if (rest.empty()) {
        return "type needs a text";
    }
    // The text goes to the driver as written in the script: blanks around it are already trimmed,
    // and escapes are not decoded here.
    driver.Type(rest);
    return "";
}

std::string ScriptRunner::KeyStep(const std::string& rest)
{
    auto key = InputDriver::KeyNamed(rest);
    if (!key) {
        return "unknown key \"" + rest + "\"";
    }
    driver.Press(*key);
    return "";
}

std::string ScriptRunner::FramesStep(const std::string& rest)
{
    double amount = 0;
    if (!ReadNumber(rest, amount) || amount < 0) {
        return "frames needs a number that is not negative";
    }
    // A fraction is cut off: "2.7" runs 2 frames.
    driver.Frames(static_cast<int>(amount));
    return "";
}

std::string ScriptRunner::SecondsStep(const std::string& rest)
{
    double amount = 0;
    if (!ReadNumber(rest, amount) || amount < 0) {
        return "seconds needs a number that is not negative";
    }
    Engine& engine = screen.GetEngine();
    // Measured on the engine's clock and not by counting frames, since a frame need not move that
    // clock by exactly `frameSeconds`.
    double until = engine.Time().time + amount;
    // An upper limit that ends the loop even when the game clock runs slowly or stands still. With
    // frames of 0.25 s, 1 second allows 4 * 8 + 8 = 40 frames.
    long long most = static_cast<long long>(std::ceil(amount / frameSeconds)) * 8 + 8;
    // The small margin absorbs the rounding of summed frame times, which could otherwise cost one
    // frame too many.
    for (long long i = 0; i < most && engine.Time().time + 1e-9 < until; ++i) {
        step();
    }
    return "";
}

std::string ScriptRunner::ScreenshotStep(const std::string& rest)
{
    if (rest.empty()) {
        return "screenshot needs a file name";
    }
    return screen.SaveScreenshot(rest) ? "" : "could not write the screenshot " + rest;
}

// Only raises the flag; Run() checks it before it reads the next line and then returns 0.
std::string ScriptRunner::QuitStep(const std::string&)
{
    quit = true;
    return "";
}

ScriptRunner::Fields ScriptRunner::Describe(const SceneObject& object) const
{
    Fields fields;
    bool shown = object.ActiveInHierarchy();
    fields.emplace_back("active", Bool(shown));

    bool touchable = false;
    std::string rectText = "none";
    // A hidden object is not measured, so it keeps touchable=false and rect=none.
    if (auto rect = shown ? screen.WindowRectOf(object) : std::nullopt) {
        const Rect drawn = *rect;
        Graphic* hit = screen.HitTest(drawn.Center());
        // The hit may be a child, such as the label on a button, so the test walks up from the hit
        // to the object. Something else lying over the middle makes it false.
        touchable = hit && IsWithin(&hit->Owner(), object);
        rectText = fmt::format("{},{},{},{}", std::lround(drawn.x), std::lround(drawn.y), std::lround(drawn.width),
                               std::lround(drawn.height));
    }
    fields.emplace_back("touchable", Bool(touchable));
    if (auto* selectable = object.GetComponent<Selectable>()) {
        fields.emplace_back("interactable", Bool(selectable->InteractableInHierarchy()));
    }
    // An object that has both an input field and a label reports the field's text, so there is one
    // "text" at most.
    if (auto* field = object.GetComponent<TextInputField>()) {
        fields.emplace_back("text", Quoted(field->Text()));
    } else if (auto* label = object.GetComponent<TextLabel>()) {
        fields.emplace_back("text", Quoted(label->Text()));
        if (label->Lit()) {
            fields.emplace_back("lit", Quoted(label->LitText()));
        }
    }
    if (auto* toggle = object.GetComponent<Toggle>()) {
        fields.emplace_back("on", Bool(toggle->IsOn()));
    }
    if (auto* image = object.GetComponent<ImageWidget>()) {
        fields.emplace_back("picture", Quoted(image->Picture()));
    }
    if (auto* graphic = object.GetComponent<Graphic>()) {
        fields.emplace_back("tint", Hex(graphic->DrawColor()));
    }
    fields.emplace_back("alpha", Decimal(GroupAlpha(object)));
    fields.emplace_back("rect", rectText);
    // Run last and in the order they were added, which keeps the built-in fields in front.
    for (const ExtraFields& extra : extras) {
        extra(object, fields);
    }
    return fields;
}

std::string ScriptRunner::QuotedText(const std::string& text) { return Quoted(text); }

std::string ScriptRunner::PrintStep(const std::string& rest)
{
    if (rest.empty()) {
        return "print needs the path of an object";
    }
    SceneObject* object = driver.Find(rest);
    if (!object) {
        return "no object at \"" + rest + "\"";
    }
    // Objects made since the last frame get their place first.
    screen.UpdateLayout();
    out << rest;
    // The same Describe() serves expect, so a value copied from this output is exactly what expect
    // compares with.
    for (auto& [name, value] : Describe(*object)) {
        out << " " << name << "=" << value;
    }
    out << "\n";
    out.flush();
    return "";
}

// "wait SECONDS PATH FIELD VALUE": frames, each after a moment of real
// time, until the expectation holds, for at most SECONDS of real time.
// Game time runs on the script's clock; what runs on a thread of its own
// (a recogniser following a recording) needs real time to catch up.
std::string ScriptRunner::WaitStep(const std::string& rest)
{
    std::size_t space = rest.find_first_of(" \t");
    double seconds = 0;
    if (space == std::string::npos || !ReadNumber(rest.substr(0, space), seconds) || seconds < 0) {
        return "wait needs a number of seconds, then a path, a field and a value";
    }
    std::string expectation = Trim(rest.substr(space));
    // The steady clock is not moved by changes to the system time, so the limit holds.
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Checked once before any frame runs: when the expectation already holds, or SECONDS is 0, no
    // frame is spent.
    std::string problem = ExpectStep(expectation);
    // Any problem keeps the loop going, including a missing object, so this can wait for one that
    // is yet to be made. The time is tested before the frame, so the expectation is checked once
    // more after the last one, and that answer is returned.
    while (!problem.empty() && std::chrono::steady_clock::now() < until) {
        step();
        // Gives other threads real time to work; frames alone could use up game time without
        // letting them catch up.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        problem = ExpectStep(expectation);
    }
    return problem;
}

std::string ScriptRunner::ExpectStep(const std::string& rest)
{
    // The value is the last word, or a quoted text at the end; the field is the word before it.
    std::size_t valueStart = std::string::npos;
    // The first quote that follows a blank and runs to the end starts the value. In `Demo/Title
    // text "Hello big world"` the last word alone would be `world"`. Starting at 1 keeps a quote
    // that opens the line from counting as a value.
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] == '"' && (rest[i - 1] == ' ' || rest[i - 1] == '\t') && IsQuotedToEnd(rest, i)) {
            valueStart = i;
            break;
        }
    }
    if (valueStart == std::string::npos) {
        // Unquoted, "Demo/My Panel alpha 0.5" gives the value "0.5", then the field "alpha", and
        // what is left is the path, spaces included.
        std::size_t space = rest.find_last_of(" \t");
        valueStart = space == std::string::npos ? std::string::npos : space + 1;
    }
    std::string head = valueStart == std::string::npos ? "" : Trim(rest.substr(0, valueStart));
    std::size_t fieldSpace = head.find_last_of(" \t");
    // Also catches a line with no value at all: `head` is then empty, and returning here keeps
    // npos from reaching the substr below, which would throw.
    if (fieldSpace == std::string::npos) {
        return "expect needs a path, a field and a value";
    }
    std::string value = rest.substr(valueStart);
    std::string field = head.substr(fieldSpace + 1);
    std::string path = Trim(head.substr(0, fieldSpace));

    SceneObject* object = driver.Find(path);
    if (!object) {
        return "no object at \"" + path + "\"";
    }
    // As in PrintStep, objects made or moved since the last frame must be placed before their rect
    // and touchable are read.
    screen.UpdateLayout();
    Fields fields = Describe(*object);
    std::string names;
    for (auto& [name, actual] : fields) {
        if (name == field) {
            // Compared as text, not as numbers: "0.50" does not match an alpha printed as "0.5",
            // and a text needs its quotes. The first field of that name decides.
            if (actual == value) {
                return "";
            }
            return "expected " + path + " " + field + " " + value + ", found " + actual;
        }
        // Gathered while searching, so that a mistyped field is answered with the full list of
        // names.
        names += (names.empty() ? "" : ", ") + name;
    }
    return "\"" + path + "\" has no field \"" + field + "\" (it has " + names + ")";
}

}  // namespace Platform
