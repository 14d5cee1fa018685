// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/ReadWordOnTap.h"

#include "Platform/Core/Fault.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Shared/Audio/ReadAloudService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"

// Passes a tap on a text to the reading service, with the label found on the same object and the
// tap's position, from which the service finds the word to say. Without a label the tap does
// nothing, and the service is not even tested.
void ReadWordOnTap::OnPointerClick(const Platform::PointerEvent& event)
{
    auto service = Shared::DependencyInjection::InstanceLocator::Get<Shared::Audio::ReadAloudService>();
    auto* label = Owner().GetComponent<Platform::TextLabel>();
    if (label && STORY_PRESENT(service)) {
        service->SayWordAt(*label, event.position);
    }
}

STORY_COMPONENT(ReadWordOnTap, "ReadWordOnTap")
