/*
 * Switches its object on or off once, on the first frame, by the flag that belongs to the running
 * platform.
 */
#include "Scripts/Commons/ShowInPlatform.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"

void ShowInPlatform::Describe(Platform::FieldList<ShowInPlatform>& fields)
{
    fields.Field("iOS", &ShowInPlatform::iOS)
        .Field("android", &ShowInPlatform::android)
        .Field("OSX", &ShowInPlatform::OSX)
        .Field("windows", &ShowInPlatform::windows);
}

bool ShowInPlatform::ShownOn(Platform::RuntimePlatform platform) const
{
    switch (platform) {
    case Platform::RuntimePlatform::IPhone: return iOS;
    case Platform::RuntimePlatform::Android: return android;
    case Platform::RuntimePlatform::MacDesktop: return OSX;
    default: return windows;
    }
}

// The flags start as false, so an object with none of them set is hidden everywhere.
void ShowInPlatform::OnFirstFrame() { Owner().SetActive(ShownOn(Platform::Application::Platform())); }

STORY_COMPONENT(ShowInPlatform, "ShowInPlatform")
