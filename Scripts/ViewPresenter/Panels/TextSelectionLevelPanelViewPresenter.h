#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/ImageWidget.h"
#include "Scripts/Model/TextSelectionLevel.h"
#include "Scripts/ViewPresenter/Components/InputGuard.h"
#include "Scripts/ViewPresenter/Components/TextSelectionOption.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AssetsLoaderService;
namespace Shared::Audio {
class AudioService;
}

// Plays a text selection level: look at the picture, touch the text that
// describes it. Every wrong text costs a star and is switched off; the host
// learns the result once, when the right text is touched or no star is left.
class TextSelectionLevelPanelViewPresenter : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<TextSelectionLevelPanelViewPresenter>& fields);

    void Setup(const std::shared_ptr<Level>& level, std::function<void(int)> onLevelFinished,
               const std::string& chapterAssetsPrefixPath);

    const std::vector<TextSelectionOption>& Options() const { return textSelectionOptions; }

private:
    void OnCorrectOption(const TextSelectionOption& textSelectionOption);
    void FinishAfterFeedback(int stars);
    void OnIncorrectOption(const TextSelectionOption& textSelectionOption);

    static Platform::Ref<AssetsLoaderService> assetsLoaderService();
    static Platform::Ref<Shared::Audio::AudioService> audioService();

    Platform::Ref<Platform::ImageWidget> storyImage;
    std::vector<TextSelectionOption> textSelectionOptions;
    Platform::Ref<InputGuard> inputGuard;
    // How long a child sees the last answer's feedback before the finish card.
    float feedbackSeconds = 0.7f;
    std::shared_ptr<TextSelectionLevel> level;
    std::function<void(int)> onLevelFinished;
    std::int32_t amountStars = 0;
};
