#pragma once
// The bar of the category sheet: a themed background picture that carries the sheet's buttons and kind
// switch. It shows the picture and reads as what it carries (an image view alone reads as its picture).
// Main thread only.

#include "core/UIImageViewTheme.h"

class CategoryBarView_iphone : public UIImageViewTheme {
public:
    ui::ViewDescription describe() const override;
};
