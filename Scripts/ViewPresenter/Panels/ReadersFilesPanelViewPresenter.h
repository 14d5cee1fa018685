// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/TextLabel.h"

#include <filesystem>
#include <functional>
#include <vector>

// The parents' "Export readers" and "Import readers" buttons, and the list
// of readers files to import from. An export goes to a new dated file in
// the documents folder; an import lists the newest files found there, one
// per button. What happened is told in the message panel; after an import
// the screen that holds this panel hears of it (to list the new readers). A desktop keeps the
// files in its documents folder; a browser hands them over (an export is downloaded, an import
// is the file the player picks); elsewhere the buttons are hidden.
class ReadersFilesPanelViewPresenter : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<ReadersFilesPanelViewPresenter>& fields);
    void Setup(std::function<void()> onImported);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnExportButton();
    void OnImportButton();
    void OnFileButton(std::size_t index);
    void ImportFile(const std::filesystem::path& file);
    void CloseFiles();
    void ShowMessage(const std::string& text);

    Platform::Ref<Platform::SceneObject> bar;
    Platform::Ref<Platform::Button> exportButton;
    Platform::Ref<Platform::Button> importButton;
    Platform::Ref<Platform::SceneObject> filesPanel;
    std::vector<Platform::Ref<Platform::Button>> fileButtons;
    std::vector<Platform::Ref<Platform::TextLabel>> fileLabels;
    Platform::Ref<Platform::Button> cancelButton;

    std::function<void()> onImported;
    std::vector<std::filesystem::path> shownFiles;  // the file of each shown button, in order
};
