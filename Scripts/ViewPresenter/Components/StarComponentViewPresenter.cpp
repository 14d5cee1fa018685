// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/StarComponentViewPresenter.h"

#include "Platform/Core/TypeRegistry.h"

// Setup switches the filled star's object and IsFull reads that same switch back, so no second
// flag can disagree with what is shown.
void StarComponentViewPresenter::Describe(Platform::FieldList<StarComponentViewPresenter>& fields)
{
    fields.Field("fullStar", &StarComponentViewPresenter::fullStar);
}

void StarComponentViewPresenter::Setup(bool isFull)
{
    fullStar->SetActive(isFull);
}

bool StarComponentViewPresenter::IsFull() const
{
    Platform::SceneObject* star = fullStar.Get();
    // A star whose filled object is not there counts as not full.
    return star && star->ActiveSelf();
}

STORY_COMPONENT(StarComponentViewPresenter, "StarComponentViewPresenter")
