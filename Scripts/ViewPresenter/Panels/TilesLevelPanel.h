// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/ImageWidget.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Model/LevelAttempt.h"
#include "Scripts/Model/TilesLevel.h"
#include "Scripts/ViewPresenter/Components/InputGuard.h"
#include "Scripts/ViewPresenter/Components/TileComponentViewPresenter.h"
#include "Scripts/ViewPresenter/Components/TileSlot.h"
#include "Scripts/ViewPresenter/Panels/LevelKindPanel.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the two tiles levels share: a picture, a row of empty slots and the
// tiles in a shuffled tray. The tile that belongs in the next slot goes
// there; any other shakes, stays in the tray and costs a star (the level's
// attempt keeps the score); a slot keeps what is right. Tiles with the same
// text are alike: either fits. Once the last tile is placed, the whole
// word or sentence is read aloud (unless the parents switched reading
// aloud off) and the host hears the result after a moment.
class TilesLevelPanel : public LevelKindPanel {
public:
    static void Describe(Platform::FieldList<TilesLevelPanel>& fields);

    void Play(const std::shared_ptr<Level>& level, Host host, const std::string& chapterAssetsPrefixPath) override;

    const std::vector<Platform::Ref<TileComponentViewPresenter>>& Tiles() const { return tiles; }
    const std::vector<TileSlot>& Slots() const { return slots; }

private:
    void OnTile(TileComponentViewPresenter& tile);

    Platform::Ref<InputGuard> inputGuard;
    Platform::Ref<Platform::ImageWidget> wordPicture;
    // Holds the built word or sentence for the voice; its object is not shown.
    Platform::Ref<Platform::TextLabel> builtText;
    std::vector<Platform::Ref<TileComponentViewPresenter>> tiles;
    std::vector<TileSlot> slots;
    // How long a wrong tile's shake keeps further touches off (a bounce of the finger is not a second mistake).
    float shakeSeconds = 0.5f;
    // How long the built word shows, and is heard, before the finish card.
    float builtSeconds = 1.6f;

    std::shared_ptr<TilesLevel> level;
    std::function<void(int)> onLevelFinished;
    LevelAttempt attempt{LevelScoring::WrongTileCostsAStar, 0, 0};
    std::size_t next = 0;
};
