// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/ReadersFilesPanelViewPresenter.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/Fault.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Localization/Localization.h"
#include "Scripts/Commons/ReadersFile.h"
#include "Scripts/Commons/ReadersTransfer.h"
#include "Scripts/Localizations/LocalizationTerms.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/ViewPresenter/Panels/MessagePanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/OptionsPanelViewPresenter.h"

using Platform::Ref;

namespace {
// Connects the export, import, file and cancel buttons to the transfer of readers files, and tells
// the outcome in the shared message box. Both ways of importing, a touched list button and a file
// handed over by the platform, meet in ImportFile. The list and its touch handler share
// shownFiles, where position i is the file on button i, so it is filled when the list opens and
// emptied when it closes. Setup supplies the callback that runs after a successful import; without
// one the import still works.
Ref<MessagePanelViewPresenter> messagePanel() { return Shared::DependencyInjection::InstanceLocator::Get<MessagePanelViewPresenter>(); }
}  // namespace

void ReadersFilesPanelViewPresenter::Describe(Platform::FieldList<ReadersFilesPanelViewPresenter>& fields)
{
    fields.Field("bar", &ReadersFilesPanelViewPresenter::bar)
        .Field("exportButton", &ReadersFilesPanelViewPresenter::exportButton)
        .Field("importButton", &ReadersFilesPanelViewPresenter::importButton)
        .Field("filesPanel", &ReadersFilesPanelViewPresenter::filesPanel)
        .Field("fileButtons", &ReadersFilesPanelViewPresenter::fileButtons)
        .Field("fileLabels", &ReadersFilesPanelViewPresenter::fileLabels)
        .Field("cancelButton", &ReadersFilesPanelViewPresenter::cancelButton);
}

void ReadersFilesPanelViewPresenter::Setup(std::function<void()> imported) { onImported = std::move(imported); }

void ReadersFilesPanelViewPresenter::OnCreated()
{
    exportButton->onClick.Bind(this, &ReadersFilesPanelViewPresenter::OnExportButton);
    importButton->onClick.Bind(this, &ReadersFilesPanelViewPresenter::OnImportButton);
    cancelButton->onClick.Bind(this, &ReadersFilesPanelViewPresenter::CloseFiles);
    // Each listener keeps its own copy of i, so binding once is enough: the touch is resolved
    // through shownFiles, whose files may differ each time the list opens.
    for (std::size_t i = 0; i < fileButtons.size(); ++i) {
        fileButtons[i]->onClick.Bind(this, [this, i] { OnFileButton(i); });
    }
}

void ReadersFilesPanelViewPresenter::OnEnabled()
{
    bar->SetActive(Platform::Application::Device() == Platform::DeviceType::Desktop || Platform::Application::HandsOverFiles());
}

// Hiding the panel also drops the list, so it does not come back open with files that were looked
// up earlier.
void ReadersFilesPanelViewPresenter::OnDisabled() { CloseFiles(); }

void ReadersFilesPanelViewPresenter::ShowMessage(const std::string& text)
{
    if (auto panel = messagePanel(); STORY_PRESENT(panel)) {
        panel->ShowMessage("", text, nullptr);
    }
}

void ReadersFilesPanelViewPresenter::OnExportButton()
{
    if (ReadersTransfer::Folder().empty()) {
        ShowMessage(Platform::Localization::Format(std::string(LocalizationTerms::READERS_EXPORT_FAILED), ReadersTransfer::FOLDER_NAME));
        return;
    }
    // The path is kept because the same file is first written and then offered to the player. A
    // failed export is not offered, but its message is still shown.
    std::filesystem::path file = ReadersTransfer::NewExportFile();
    ReadersTransfer::Result result = ReadersTransfer::Export(file);
    if (result.Done && Platform::Application::HandsOverFiles()) {
        Platform::Application::HandOver().offer(file);
    }
    ShowMessage(result.Message);
}

void ReadersFilesPanelViewPresenter::OnImportButton()
{
    if (Platform::Application::HandsOverFiles()) {
        // The player picks the file; it is imported as it arrives.
        Platform::Application::HandOver().choose(ReadersTransfer::Folder(), ReadersFile::MAX_BYTES + 1,
                                                 [self = Platform::Ref<ReadersFilesPanelViewPresenter>(this)](const std::filesystem::path& file) {
                                                     // The pick can end long after OnImportButton has
                                                     // returned, so the callback holds a handle instead
                                                     // of a bare pointer and does nothing when the handle
                                                     // no longer gives a panel.
                                                     if (ReadersFilesPanelViewPresenter* panel = self.Get()) {
                                                         panel->ImportFile(file);
                                                     }
                                                 });
        return;
    }
    std::vector<std::filesystem::path> files = ReadersTransfer::FilesToImport();
    if (files.empty()) {
        std::filesystem::path folder = ReadersTransfer::Folder();
        ShowMessage(Platform::Localization::Format(std::string(LocalizationTerms::READERS_IMPORT_NO_FILES),
                                                   folder.empty() ? ReadersTransfer::FOLDER_NAME : folder.string()));
        return;
    }
    shownFiles.clear();
    for (std::size_t i = 0; i < fileButtons.size(); ++i) {
        // Files beyond the buttons or labels are left out. With 5 buttons, 5 labels and 3 files,
        // buttons 0 to 2 are shown and 3 and 4 hidden; with 8 files the first 5 are listed. The
        // shown buttons run from 0 without gaps, which keeps shownFiles in step with them.
        const bool shown = i < files.size() && i < fileLabels.size();
        fileButtons[i]->Owner().SetActive(shown);
        if (shown) {
            fileLabels[i]->SetText(files[i].stem().string());
            shownFiles.push_back(files[i]);
        }
    }
    filesPanel->SetActive(true);
}

void ReadersFilesPanelViewPresenter::OnFileButton(std::size_t index)
{
    if (index >= shownFiles.size()) {
        return;
    }
    // A copy, not a reference: CloseFiles empties shownFiles, and a reference into it would dangle
    // before ImportFile reads the path.
    std::filesystem::path file = shownFiles[index];
    CloseFiles();
    ImportFile(file);
}

void ReadersFilesPanelViewPresenter::ImportFile(const std::filesystem::path& file)
{
    ReadersTransfer::Result result = ReadersTransfer::Import(file);
    // The holder is told before the message opens, and only when the import was done; a failed one
    // goes straight to its message.
    if (result.Done && onImported) {
        onImported();
    }
    ShowMessage(result.Message);
}

void ReadersFilesPanelViewPresenter::CloseFiles()
{
    shownFiles.clear();
    filesPanel->SetActive(false);
}

STORY_COMPONENT(ReadersFilesPanelViewPresenter, "ReadersFilesPanelViewPresenter")
