// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/TypeRegistry.h"

namespace Platform {

class SceneObject;

// Shows `target` (an arrow over a fade at the viewport's lower edge) while
// the content of the scroll view on the same object goes on below the
// viewport, so that a reader sees there is more to read and the line cut by
// the edge is covered; hidden once the end is in sight or when all fits.
class ScrollHint : public Behaviour {
public:
    static void Describe(FieldList<ScrollHint>& fields) { fields.Field("target", &ScrollHint::target); }

    // Shows or hides the target for where the content is now.
    void Refresh();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLayoutRebuild(LayoutPhase phase) override;

private:
    Ref<SceneObject> target;
    int listener = 0;
};

}  // namespace Platform
