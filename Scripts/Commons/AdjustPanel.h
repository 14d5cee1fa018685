#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Ui/LayoutRect.h"

// Moves a panel's top and bottom edges between a portrait and a landscape setting.
class AdjustPanel : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<AdjustPanel>& fields);
    void Evaluate();

protected:
    void OnFirstFrame() override { Evaluate(); }
    void OnRectSizeChanged() override { Evaluate(); }

private:
    Platform::Ref<Platform::LayoutRect> panel1;
    double prevAspectRatio = 0.0;
};
