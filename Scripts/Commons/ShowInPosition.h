#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"

// Shows its object only in portrait, only in landscape, or in both.
class ShowInPosition : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<ShowInPosition>& fields);
    void ShowHide();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnFirstFrame() override { ShowHide(); }
    void OnRectSizeChanged() override { ShowHide(); }

private:
    bool landscape = true;
    bool portrait = true;
    int hook = 0;
    int seenWidth = -1;
    int seenHeight = -1;
};
