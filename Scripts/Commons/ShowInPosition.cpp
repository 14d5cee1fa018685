/*
 * Shows or hides its object by whether the screen is upright or sideways. ShowHide applies the
 * choice and records the screen size; a frame hook calls it again when that size changes.
 */
#include "Scripts/Commons/ShowInPosition.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"

void ShowInPosition::Describe(Platform::FieldList<ShowInPosition>& fields)
{
    fields.Field("landscape", &ShowInPosition::landscape)
        .Field("portrait", &ShowInPosition::portrait)
        .Operation("ShowHide", &ShowInPosition::ShowHide);
}

void ShowInPosition::OnCreated()
{
    // Once hidden, the object no longer hears its rectangle change, so a
    // rotation back would never show it again: watch the screen's shape too.
    Platform::Ref<ShowInPosition> self(this);
    // The hook looks the component up through a Ref on each run and does nothing once it is gone.
    hook = GetEngine().AddFrameHook(Platform::FrameHook::BeforeUpdate, [self] {
        ShowInPosition* view = self.Get();
        // A negative width keeps the hook idle until ShowHide has recorded a size.
        if (!view || view->seenWidth < 0) {
            return;
        }
        if (Platform::Application::ScreenWidth() != view->seenWidth || Platform::Application::ScreenHeight() != view->seenHeight) {
            view->ShowHide();
        }
    });
}

void ShowInPosition::OnDestroyed() { GetEngine().RemoveFrameHook(hook); }

void ShowInPosition::ShowHide()
{
    // Recorded on each call, so the hook does not fire again for the same size.
    seenWidth = Platform::Application::ScreenWidth();
    seenHeight = Platform::Application::ScreenHeight();
    float q = static_cast<float>(seenWidth) / static_cast<float>(seenHeight);
    // 1080 by 1920 gives about 0.56 and uses `portrait`; a square screen gives 1.0 and uses
    // `landscape`.
    Owner().SetActive(q < 1.0f ? portrait : landscape);
}

STORY_COMPONENT(ShowInPosition, "ShowInPosition")
