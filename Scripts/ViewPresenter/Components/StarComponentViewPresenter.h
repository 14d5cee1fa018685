// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/SceneObject.h"

// One star: an empty star with a filled star drawn over it. The star is full
// exactly when the filled star is active.
class StarComponentViewPresenter : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<StarComponentViewPresenter>& fields);

    void Setup(bool isFull);
    bool IsFull() const;
    // The filled star, for the panels that switch it on their own.
    Platform::SceneObject* FullStar() const { return fullStar.Get(); }

private:
    Platform::Ref<Platform::SceneObject> fullStar;
};
