#include "Scripts/ViewPresenter/Panels/CreditsPanelViewPresenter.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Resources/Resources.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace {
std::string Trimmed(const std::string& line)
{
    std::size_t begin = line.find_first_not_of(" \t\r");
    if (begin == std::string::npos) {
        return "";
    }
    std::size_t end = line.find_last_not_of(" \t\r");
    return line.substr(begin, end - begin + 1);
}

std::string WithoutMarks(std::string text)
{
    for (const char* mark : {"**", "`"}) {
        const std::string token(mark);
        for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at)) {
            text.erase(at, token.size());
        }
    }
    return text;
}

std::optional<std::string> ReadCredits()
{
    auto file = Platform::Resources::FindFile(CreditsPanelViewPresenter::CREDITS_FILE);
    if (!file) {
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return in ? std::optional<std::string>(text.str()) : std::nullopt;
}
}  // namespace

std::string CreditsPanelViewPresenter::PlainText(const std::string& markdown)
{
    // Blocks are paragraphs and list items; a wrapped line continues its block.
    std::vector<std::string> blocks;
    bool open = false;
    std::istringstream lines(markdown);
    for (std::string line; std::getline(lines, line);) {
        std::string text = Trimmed(line);
        if (text.empty()) {
            open = false;
            continue;
        }
        if (text.rfind("# ", 0) == 0) {
            open = false;
            continue;
        }
        if (text.rfind("#", 0) == 0) {
            blocks.push_back(Trimmed(text.substr(text.find_first_not_of('#'))));
            open = false;
            continue;
        }
        if (text.rfind("- ", 0) == 0 || text.rfind("* ", 0) == 0) {
            blocks.push_back("\xE2\x80\xA2 " + Trimmed(text.substr(2)));
            open = true;
            continue;
        }
        if (open) {
            blocks.back() += " " + text;
        } else {
            blocks.push_back(text);
            open = true;
        }
    }
    std::string result;
    for (auto& block : blocks) {
        if (!result.empty()) {
            result += "\n\n";
        }
        result += WithoutMarks(block);
    }
    return result;
}

void CreditsPanelViewPresenter::Describe(Platform::FieldList<CreditsPanelViewPresenter>& fields)
{
    fields.Field("grayOverlayButton", &CreditsPanelViewPresenter::grayOverlayButton)
        .Field("closeButton", &CreditsPanelViewPresenter::closeButton)
        .Field("creditsText", &CreditsPanelViewPresenter::creditsText)
        .Field("scrollView", &CreditsPanelViewPresenter::scrollView);
}

void CreditsPanelViewPresenter::OnCreated()
{
    if (grayOverlayButton) {
        grayOverlayButton->onClick.AddListener([this] { OnClose(); });
    }
    if (closeButton) {
        closeButton->onClick.AddListener([this] { OnClose(); });
    }
}

void CreditsPanelViewPresenter::OnEnabled()
{
    if (creditsText) {
        auto markdown = ReadCredits();
        creditsText->SetText(markdown ? PlainText(*markdown) : "");
    }
    if (scrollView) {
        scrollView->SetVerticalNormalizedPosition(1.0f);
        scrollView->StopMovement();
    }
}

void CreditsPanelViewPresenter::OnClose() { Owner().SetActive(false); }

STORY_COMPONENT(CreditsPanelViewPresenter, "CreditsPanelViewPresenter")
