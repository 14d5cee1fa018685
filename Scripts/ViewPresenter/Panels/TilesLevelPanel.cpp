// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/TilesLevelPanel.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/TypeRegistry.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Shared/AssetsLoaderService.h"
#include "Scripts/Shared/Audio/AudioService.h"
#include "Scripts/Shared/Audio/ReadAloudService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Extensions/ListExtensions.h"

#include <fmt/format.h>

#include <numeric>
#include <typeinfo>

using Shared::DependencyInjection::InstanceLocator;

// Runs a level in which tiles are touched in the right order to build a word or text. Play resets
// the attempt and next, shuffles the tray and gives each tile OnTile as its touch handler. OnTile
// compares the touched tile with the level's tile at next, the position to fill, and moves next on
// only when they match. When the attempt is finished it shows the built text, has it read and
// reports the stars after a wait.
void TilesLevelPanel::Describe(Platform::FieldList<TilesLevelPanel>& fields)
{
    fields.Field("inputGuard", &TilesLevelPanel::inputGuard)
        .Field("wordPicture", &TilesLevelPanel::wordPicture)
        .Field("builtText", &TilesLevelPanel::builtText)
        .Field("tiles", &TilesLevelPanel::tiles)
        .Field("slots", &TilesLevelPanel::slots)
        .Field("shakeSeconds", &TilesLevelPanel::shakeSeconds)
        .Field("builtSeconds", &TilesLevelPanel::builtSeconds);
}

void TilesLevelPanel::Play(const std::shared_ptr<Level>& newLevel, Host host, const std::string& chapterAssetsPrefixPath)
{
    level = std::dynamic_pointer_cast<TilesLevel>(newLevel);
    // The cast alone does not settle it: a TilesLevel carries its own type, which must also be the
    // one this panel plays.
    if (!level || level->Type() != Kind()) {
        throw std::bad_cast();
    }
    attempt = LevelAttempt(*level);
    onLevelFinished = std::move(host.onLevelFinished);
    next = 0;

    std::optional<Platform::PictureResource> shown;
    auto loader = InstanceLocator::Get<AssetsLoaderService>();
    if (loader && level->ImagePath()) {
        shown = loader->LoadFromResources<Platform::PictureResource>(chapterAssetsPrefixPath + "/" + *level->ImagePath());
    }
    wordPicture->SetPicture(shown ? shown->path : std::string());
    builtText->SetText("");

    const std::vector<std::string>& words = level->Tiles();
    if (words.size() > tiles.size() || words.size() > slots.size()) {
        Platform::Log::Error(fmt::format("Level number {0} of type {1} has {2} tiles; the panel shows {3}", level->Number(),
                                         LevelTypeName(level->Type()), words.size(), std::min(tiles.size(), slots.size())));
    }
    // The smallest of the three keeps every index below within bounds: 9 words, 8 tiles and 10
    // slots give 8.
    const std::size_t count = std::min({words.size(), tiles.size(), slots.size()});
    // The tray in a shuffled order, never the right one when another exists:
    // a word shown built is nothing to build.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    ListExtensions::Shuffle(order);
    auto inOrder = [&] {
        for (std::size_t i = 0; i < count; ++i) {
            // Words are compared, not indexes: for "a", "a", "b" the order 1, 0, 2 still reads as
            // the right one.
            if (words[order[i]] != words[i]) {
                return false;
            }
        }
        return true;
    };
    if (count > 1 && inOrder()) {
        // For "c", "a", "t" dealt in order, the tray becomes "a", "t", "c". Moving all by one
        // changes what is read unless all the words are equal, and then no other order exists.
        std::rotate(order.begin(), order.begin() + 1, order.end());
    }
    // Hidden slots are cleared too, so no text of an earlier level is left when one is shown
    // again.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i].Object().SetActive(i < count);
        slots[i].Text()->SetText("");
    }
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        TileComponentViewPresenter& tile = *tiles[i];
        tile.Owner().SetActive(i < count);
        if (i < count) {
            tile.Setup(words[order[i]], [this](TileComponentViewPresenter& touched) { OnTile(touched); });
        }
    }
}

void TilesLevelPanel::OnTile(TileComponentViewPresenter& tile)
{
    const std::vector<std::string>& words = level->Tiles();
    // Touches after the end, or before a level has tiles left to place, change nothing and cost
    // nothing.
    if (attempt.Finished() || next >= words.size() || next >= slots.size()) {
        return;
    }
    // Compared by text, so either of two tiles with the same text fits. A wrong touch leaves next
    // where it is.
    if (tile.Text() != words[next]) {
        attempt.TouchWrong();
        tile.Shake();
        if (auto audio = InstanceLocator::Get<Shared::Audio::AudioService>()) {
            audio->TriggerSFX(Constants::AUDIO_INCORRECT_SFX_ID, 1);
        }
        inputGuard->BlockFor(shakeSeconds, nullptr);
        return;
    }
    attempt.TouchRight();
    slots[next].Text()->SetText(tile.Text());
    // Place gets the position counted from 1, so the first tile placed gets 1. next moves on only
    // after the slot and the tile have used it.
    tile.Place(static_cast<int>(next) + 1);
    ++next;
    if (!attempt.Finished()) {
        return;
    }
    std::string built;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The joiner goes between tiles only: "c", "a", "t" with a joiner of "-" would give
        // "c-a-t".
        built += (i == 0 ? "" : level->Joiner()) + words[i];
    }
    builtText->SetText(built);
    if (auto reader = InstanceLocator::Get<Shared::Audio::ReadAloudService>()) {
        reader->Read(*builtText.Get());
    }
    const int stars = attempt.Stars();
    // The stars are copied before the wait, and the host hears nothing if the panel was hidden or
    // disabled by its end.
    inputGuard->BlockFor(builtSeconds, [this, stars] {
        if (IsActiveAndEnabled() && onLevelFinished) {
            onLevelFinished(stars);
        }
    });
}
