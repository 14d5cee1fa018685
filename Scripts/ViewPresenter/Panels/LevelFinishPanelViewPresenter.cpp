// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/LevelFinishPanelViewPresenter.h"

#include "Platform/Core/Fault.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/Graphic.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Shared/Audio/ReadAloudService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"

// Fills and drives the card shown when a level ends. Setup stores the three callbacks, holds
// input, starts the opening animation, marks the way on through ShowWayOn, lights the stars and
// picks the kid picture for the bound game mode. Each button then puts the card away before it
// runs its callback: restart and next start the closing animation through OnClose, while the level
// select switches the objects off through Disable. The same card serves one result after another,
// so Setup resets what an earlier result left behind.
const Platform::Color LevelFinishPanelViewPresenter::NON_INTERACTABLE_COLOR{1.0f, 1.0f, 1.0f, 0.5f};

namespace {
// The triggers of the Restart button's animation: back to its plain look, or lit and pulsing.
constexpr const char* RESTART_IDLE_TRIGGER = "Reset";
constexpr const char* RESTART_TRY_AGAIN_TRIGGER = "TryAgain";
}  // namespace

void LevelFinishPanelViewPresenter::Describe(Platform::FieldList<LevelFinishPanelViewPresenter>& fields)
{
    fields.Field("panel", &LevelFinishPanelViewPresenter::panel)
        .Field("panelAnimator", &LevelFinishPanelViewPresenter::panelAnimator)
        .Field("kidImage", &LevelFinishPanelViewPresenter::kidImage)
        .Field("kidAnimalsImage", &LevelFinishPanelViewPresenter::kidAnimalsImage)
        .Field("kidCountriesImage", &LevelFinishPanelViewPresenter::kidCountriesImage)
        .Field("kidBibleImage", &LevelFinishPanelViewPresenter::kidBibleImage)
        .Field("gameModeKidImages", &LevelFinishPanelViewPresenter::gameModeKidImages)
        .Field("starSlots", &LevelFinishPanelViewPresenter::starSlots)
        .Field("starComponentViewPresenters", &LevelFinishPanelViewPresenter::starComponentViewPresenters)
        .Field("restartButton", &LevelFinishPanelViewPresenter::restartButton)
        .Field("levelSelectButton", &LevelFinishPanelViewPresenter::levelSelectButton)
        .Field("nextButton", &LevelFinishPanelViewPresenter::nextButton)
        .Field("restartAnimator", &LevelFinishPanelViewPresenter::restartAnimator)
        .Field("restartShortcut", &LevelFinishPanelViewPresenter::restartShortcut)
        .Field("nextShortcut", &LevelFinishPanelViewPresenter::nextShortcut)
        .Field("tryAgainText", &LevelFinishPanelViewPresenter::tryAgainText)
        .Field("inputGuard", &LevelFinishPanelViewPresenter::inputGuard)
        .Operation("Disable", &LevelFinishPanelViewPresenter::Disable);
}

GameMode LevelFinishPanelViewPresenter::gameMode() { return Shared::DependencyInjection::InstanceLocator::Get<GameMode>(); }

void LevelFinishPanelViewPresenter::OnCreated()
{
    restartButton->onClick.Bind(this, &LevelFinishPanelViewPresenter::OnRestartButton);
    levelSelectButton->onClick.Bind(this, &LevelFinishPanelViewPresenter::OnLevelSelectButton);
    nextButton->onClick.Bind(this, &LevelFinishPanelViewPresenter::OnNextButton);
}

// Shows the widget of the mode and hides the others; a mode without a widget of its own uses
// kidImage. Returns null when the chosen widget is not set, and then the ones that exist are all
// hidden.
Platform::ImageWidget* LevelFinishPanelViewPresenter::ShowKidImage(GameMode mode)
{
    Platform::ImageWidget* shown = mode == GameMode::Animals     ? kidAnimalsImage.Get()
                                   : mode == GameMode::Countries ? kidCountriesImage.Get()
                                   : mode == GameMode::Bible     ? kidBibleImage.Get()
                                                                 : kidImage.Get();
    for (Platform::ImageWidget* widget : {kidImage.Get(), kidAnimalsImage.Get(), kidCountriesImage.Get(), kidBibleImage.Get()}) {
        if (widget) {
            widget->Owner().SetActive(widget == shown);
        }
    }
    return shown;
}

// Each callback may be empty: its button then only puts the card away.
void LevelFinishPanelViewPresenter::Setup(int maxAmountStars, int obtainedStars, bool canGoToNextLevel,
                                          std::function<void()> restart, std::function<void()> levelSelect,
                                          std::function<void()> next)
{
    onRestart = std::move(restart);
    onLevelSelect = std::move(levelSelect);
    onNext = std::move(next);
    // The tap that ended the level (or its double) must not land on the card's buttons.
    inputGuard->Hold();
    panel->SetActive(true);
    panelAnimator->SetTrigger(Constants::ANIMATION_ENABLE_TRIGGER);
    const GameMode mode = gameMode();
    Platform::ImageWidget* kid = ShowKidImage(mode);

    // The way on depends on this result alone: with 0 stars Restart is lit even if
    // canGoToNextLevel is true thanks to an earlier, better result.
    ShowWayOn(obtainedStars < 1);
    nextButton->SetInteractable(canGoToNextLevel);
    if (Platform::Graphic* image = nextButton->TargetGraphic()) {
        image->SetColor(canGoToNextLevel ? Platform::Color{1.0f, 1.0f, 1.0f, 1.0f} : NON_INTERACTABLE_COLOR);
    }

    // Every slot is cleared first; otherwise a level with fewer stars would keep extra ones from
    // the level before.
    for (auto& slot : starSlots) {
        slot->SetActive(false);
    }
    const int slotCount = static_cast<int>(starSlots.size());
    auto showStar = [this, slotCount](int slot, bool full) {
        // Positions outside the row are dropped, so a star count larger than the row never indexes
        // past its end.
        if (slot < 0 || slot >= slotCount) {
            return;
        }
        starSlots[static_cast<std::size_t>(slot)]->SetActive(true);
        // A slot without a presenter at the same index is still shown, but is not set full or
        // empty.
        if (static_cast<std::size_t>(slot) < starComponentViewPresenters.size()) {
            starComponentViewPresenters[static_cast<std::size_t>(slot)]->Setup(full);
        }
    };
    if (maxAmountStars % 2 != 0) {
        // A centred run of max slots.
        const int first = (slotCount - maxAmountStars) / 2;
        // With 5 slots and 3 possible stars, first is 1 and slots 1, 2 and 3 show; 2 obtained
        // stars fill slots 1 and 2.
        for (int k = 0; k < maxAmountStars; ++k) {
            showStar(first + k, k < obtainedStars);
        }
    } else {
        // Every other slot from the second one, so an even run is centred too.
        for (int i = 0; i < maxAmountStars; ++i) {
            // With 5 slots and 2 possible stars, slots 1 and 3 show, one on each side of the
            // middle slot 2.
            showStar(2 * i + 1, i < obtainedStars);
        }
    }

    // The stars and buttons are complete by now, so a missing kid widget costs only the picture.
    if (!kid) {
        return;
    }
    const GameModeKidOption* set = nullptr;
    // If two options name the same mode, the first one is used.
    for (const GameModeKidOption& option : gameModeKidImages) {
        if (option.GameMode() == mode) {
            set = &option;
            break;
        }
    }
    if (!set) {
        return;
    }
    // The best picture the result reaches; with no stars possible (0 / 0) none does.
    const std::vector<std::string>& pictures = set->KidImages();
    const float n = static_cast<float>(pictures.size());
    // Floats keep the fraction, and 0 / 0 gives a NaN, for which the comparison below is false;
    // the same division in integers would be undefined.
    const float ratio = static_cast<float>(obtainedStars) / static_cast<float>(maxAmountStars);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Picture i needs a ratio of at least i / n, and a later match replaces an earlier one.
        // With 4 pictures and 2 of 3 stars the ratio is about 0.67: pictures 0, 1 and 2 (0, 0.25,
        // 0.5) match, picture 3 (0.75) does not, so pictures[2] stays. With 0 of 3 stars only
        // pictures[0] matches.
        if (static_cast<float>(i) / n <= ratio) {
            kid->SetPicture(pictures[i]);
        }
    }
}

// Makes either Restart or Next the way on. The two shortcuts get opposite states, so they are not
// both enabled after this call.
void LevelFinishPanelViewPresenter::ShowWayOn(bool tryAgain)
{
    restartShortcut->SetEnabled(tryAgain);
    nextShortcut->SetEnabled(!tryAgain);
    // Both triggers are cleared before one is set, so one left pending by an earlier result cannot
    // act against the new look.
    for (const char* trigger : {RESTART_IDLE_TRIGGER, RESTART_TRY_AGAIN_TRIGGER}) {
        restartAnimator->ResetTrigger(trigger);
    }
    restartAnimator->SetTrigger(tryAgain ? RESTART_TRY_AGAIN_TRIGGER : RESTART_IDLE_TRIGGER);
    tryAgainText->Owner().SetActive(tryAgain);
    if (!tryAgain) {
        return;
    }
    // A child who cannot read yet hears it; the setting "off" keeps the card silent.
    if (auto reader = Shared::DependencyInjection::InstanceLocator::Get<Shared::Audio::ReadAloudService>(); STORY_PRESENT(reader) && reader->CanSpeak()) {
        reader->Read(*tryAgainText.Get());
    }
}

void LevelFinishPanelViewPresenter::Disable()
{
    panel->SetActive(false);
    Owner().SetActive(false);
}

// Starts the closing animation and leaves the objects active so that it can play. Input is blocked
// first, so that a second tap does not reach another button on the way out.
void LevelFinishPanelViewPresenter::OnClose()
{
    inputGuard->Block();
    // An opening trigger still pending is withdrawn, so it cannot bring the card back after the
    // closing one.
    panelAnimator->ResetTrigger(Constants::ANIMATION_ENABLE_TRIGGER);
    panelAnimator->SetTrigger(Constants::ANIMATION_DISABLE_TRIGGER);
}

void LevelFinishPanelViewPresenter::OnRestartButton()
{
    OnClose();
    if (onRestart) {
        onRestart();
    }
}

void LevelFinishPanelViewPresenter::OnLevelSelectButton()
{
    Disable();
    if (onLevelSelect) {
        onLevelSelect();
    }
}

void LevelFinishPanelViewPresenter::OnNextButton()
{
    OnClose();
    if (onNext) {
        onNext();
    }
}

STORY_COMPONENT(LevelFinishPanelViewPresenter, "LevelFinishPanelViewPresenter")
