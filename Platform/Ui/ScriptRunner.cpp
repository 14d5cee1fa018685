#include "Platform/Ui/ScriptRunner.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/Screen.h"
#include "Platform/Ui/TextInputField.h"
#include "Platform/Ui/TextLabel.h"
#include "Platform/Ui/Toggle.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

namespace Platform {

namespace {
std::string Trim(const std::string& text)
{
    std::size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos) {
        return "";
    }
    std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

bool ReadNumber(const std::string& text, double& value)
{
    std::istringstream stream(text);
    stream >> value;
    return !stream.fail() && stream.eof() && std::isfinite(value);
}

// "He said \"hi\"" with quotes and backslashes escaped.
std::string Quoted(const std::string& text)
{
    std::string result = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            result += '\\';
        }
        if (c == '\n') {
            result += "\\n";
            continue;
        }
        result += c;
    }
    return result + "\"";
}
}  // namespace

ScriptRunner::ScriptRunner(Screen& screen, std::function<void()> step, std::ostream& out, double frameSeconds)
    : screen(screen), step(step), driver(screen, step), out(out), frameSeconds(frameSeconds)
{
}

int ScriptRunner::Run(std::istream& script, const std::string& source, std::ostream& errors)
{
    std::string line;
    int number = 0;
    while (!quit && std::getline(script, line)) {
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
    std::string command = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : Trim(line.substr(space + 1));
    auto needs = [&](const char* what) { return rest.empty() ? std::string(command + " needs ") + what : std::string(); };

    if (command == "tap") {
        if (auto missing = needs("the path of an object"); !missing.empty()) {
            return missing;
        }
        auto error = driver.Tap(rest);
        return error ? *error : "";
    }
    if (command == "drag") {
        std::size_t lastSpace = rest.find_last_of(" \t");
        std::size_t middleSpace = lastSpace == std::string::npos ? std::string::npos : rest.find_last_of(" \t", lastSpace - 1);
        double dx = 0;
        double dy = 0;
        if (middleSpace == std::string::npos || !ReadNumber(rest.substr(middleSpace + 1, lastSpace - middleSpace - 1), dx) ||
            !ReadNumber(rest.substr(lastSpace + 1), dy)) {
            return "drag needs a path and two numbers (DX DY)";
        }
        auto error = driver.Drag(Trim(rest.substr(0, middleSpace)), {static_cast<float>(dx), static_cast<float>(dy)});
        return error ? *error : "";
    }
    if (command == "type") {
        if (auto missing = needs("a text"); !missing.empty()) {
            return missing;
        }
        driver.Type(rest);
        return "";
    }
    if (command == "key") {
        auto key = InputDriver::KeyNamed(rest);
        if (!key) {
            return "unknown key \"" + rest + "\"";
        }
        driver.Press(*key);
        return "";
    }
    if (command == "frames" || command == "seconds") {
        double amount = 0;
        if (!ReadNumber(rest, amount) || amount < 0) {
            return command + " needs a number that is not negative";
        }
        if (command == "frames") {
            driver.Frames(static_cast<int>(amount));
            return "";
        }
        Engine& engine = screen.GetEngine();
        double until = engine.Time().time + amount;
        long long most = static_cast<long long>(std::ceil(amount / frameSeconds)) * 8 + 8;
        for (long long i = 0; i < most && engine.Time().time + 1e-9 < until; ++i) {
            step();
        }
        return "";
    }
    if (command == "screenshot") {
        if (auto missing = needs("a file name"); !missing.empty()) {
            return missing;
        }
        return screen.SaveScreenshot(rest) ? "" : "could not write the screenshot " + rest;
    }
    if (command == "print") {
        if (auto missing = needs("the path of an object"); !missing.empty()) {
            return missing;
        }
        return Print(rest);
    }
    if (command == "quit") {
        quit = true;
        return "";
    }
    return "unknown step \"" + command + "\"";
}

std::string ScriptRunner::Print(const std::string& path)
{
    SceneObject* object = screen.GetEngine().Find(path);
    if (!object) {
        return "no object at \"" + path + "\"";
    }
    out << path << " active=" << (object->ActiveInHierarchy() ? "true" : "false");
    if (auto* field = object->GetComponent<TextInputField>()) {
        out << " text=" << Quoted(field->Text());
    } else if (auto* label = object->GetComponent<TextLabel>()) {
        out << " text=" << Quoted(label->Text());
        if (label->Lit()) {
            out << " lit=" << Quoted(label->LitText());
        }
    }
    if (auto* toggle = object->GetComponent<Toggle>()) {
        out << " on=" << (toggle->IsOn() ? "true" : "false");
    }
    out << "\n";
    out.flush();
    return "";
}

}  // namespace Platform
