// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/TextLabel.h"
#include "Platform/Ui/Toggle.h"

#include <cstdint>
#include <functional>

// One chapter tab of the level select screen.
class LevelSelectTabComponentViewPresenter : public Platform::Behaviour {
public:
    using SelectAction = std::function<void(std::int32_t)>;

    static void Describe(Platform::FieldList<LevelSelectTabComponentViewPresenter>& fields);

    void Setup(std::int32_t chapterNumber, SelectAction onSelect);
    // Shows the tab's chapter: onSelect runs exactly once, whether the toggle was on or not.
    void Select();

    Platform::Toggle* SelectToggle() const { return selectToggle.Get(); }
    std::int32_t ChapterNumber() const { return chapterNumber; }

protected:
    void OnCreated() override;

private:
    void OnSelect(bool selected);
    // The plain label while off, the selected one while on.
    void ShowSelected(bool selected);

    Platform::Ref<Platform::Toggle> selectToggle;
    Platform::Ref<Platform::TextLabel> chapterNumberText;
    Platform::Ref<Platform::TextLabel> chapterNumberSelectedText;
    std::int32_t chapterNumber = 0;
    SelectAction onSelect;
};
