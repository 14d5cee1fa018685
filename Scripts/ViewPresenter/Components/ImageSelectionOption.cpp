#include "Scripts/ViewPresenter/Components/ImageSelectionOption.h"

void ImageSelectionOption::Describe(Platform::FieldList<ImageSelectionOption>& fields)
{
    fields.Field("optionButton", &ImageSelectionOption::optionButton)
        .Field("optionImage", &ImageSelectionOption::optionImage)
        .Field("optionAnimator", &ImageSelectionOption::optionAnimator);
}
