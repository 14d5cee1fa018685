#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Model/ImageSelectionLevel.h"
#include "Scripts/ViewPresenter/Components/InputGuard.h"
#include "Scripts/ViewPresenter/Components/ImageSelectionOption.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AssetsLoaderService;
namespace Shared::Audio {
class AudioService;
}

// Plays an image selection level: read the text, touch the matching picture.
// Every wrong picture costs a star and is switched off; the host learns the
// result once, when the right picture is touched or no star is left.
class ImageSelectionLevelPanelViewPresenter : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<ImageSelectionLevelPanelViewPresenter>& fields);

    void Setup(const std::shared_ptr<Level>& level, std::function<void(int)> onLevelFinished,
               const std::string& chapterAssetsPrefixPath);

    const std::vector<ImageSelectionOption>& Options() const { return imageSelectionOptions; }

private:
    void OnCorrectOption(const ImageSelectionOption& imageSelectionOption);
    void FinishAfterFeedback(int stars);
    void OnIncorrectOption(const ImageSelectionOption& imageSelectionOption);

    static Platform::Ref<AssetsLoaderService> assetsLoaderService();
    static Platform::Ref<Shared::Audio::AudioService> audioService();

    Platform::Ref<Platform::TextLabel> storyText;
    std::vector<ImageSelectionOption> imageSelectionOptions;
    Platform::Ref<InputGuard> inputGuard;
    // How long a child sees the last answer's feedback before the finish card.
    float feedbackSeconds = 0.7f;
    std::shared_ptr<ImageSelectionLevel> level;
    std::function<void(int)> onLevelFinished;
    std::int32_t amountStars = 0;
};
