/*
 * Links a button and a text label to the read-aloud service, which is looked up at each use and
 * may be absent. Refresh decides whether the speaker is there, and a touch hands the label to the
 * service's Toggle.
 */
#include "Scripts/ViewPresenter/Components/SpeakerButtonViewPresenter.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Scripts/Shared/Audio/ReadAloudService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"

namespace {
Platform::Ref<Shared::Audio::ReadAloudService> readAloudService()
{
    return Shared::DependencyInjection::InstanceLocator::Get<Shared::Audio::ReadAloudService>();
}
}  // namespace

void SpeakerButtonViewPresenter::Describe(Platform::FieldList<SpeakerButtonViewPresenter>& fields)
{
    fields.Field("button", &SpeakerButtonViewPresenter::button).Field("text", &SpeakerButtonViewPresenter::text);
}

void SpeakerButtonViewPresenter::OnCreated()
{
    button->onClick.Bind(this, &SpeakerButtonViewPresenter::OnClick);
}

void SpeakerButtonViewPresenter::Refresh()
{
    auto service = readAloudService();
    // This switches off the object the component sits on, so a hidden speaker comes back only when
    // someone else calls Refresh.
    Owner().SetActive(service && service->CanSpeak());
}

void SpeakerButtonViewPresenter::OnClick()
{
    if (auto service = readAloudService()) {
        service->Toggle(*text);
    }
}

STORY_COMPONENT(SpeakerButtonViewPresenter, "SpeakerButtonViewPresenter")
