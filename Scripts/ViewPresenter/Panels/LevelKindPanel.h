// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Scripts/Model/Level.h"

#include <functional>
#include <memory>
#include <string>

// A panel that plays the levels of one kind, hosted by the level panel.
class LevelKindPanel : public Platform::Behaviour {
public:
    // What the host hears of one play: once, its result; and, from a kind
    // scored answer by answer, the stars won so far after each answer.
    struct Host {
        std::function<void(int)> onLevelFinished;
        std::function<void(int)> onQuestionAnswer;
    };

    // The kind of level it plays.
    virtual LevelType Kind() const = 0;
    // Starts a play of `level` (of its kind), whose pictures are in the
    // chapter's folder `chapterAssetsPrefixPath`.
    virtual void Play(const std::shared_ptr<Level>& level, Host host, const std::string& chapterAssetsPrefixPath) = 0;
};
