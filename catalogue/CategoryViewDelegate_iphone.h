#pragma once
// What the category sheet tells the screen that opened it, on the main thread.

#include "foundation/Object.h"

#include <string>

class CategoryView_iphone;

class CategoryViewDelegate_iphone {
public:
    virtual ~CategoryViewDelegate_iphone() = default;

    // The user confirmed a choice with "完成". The text has five fields joined by "##": the entry's id, its
    // key, the name to show (the kind's label in front of it for the first row of a list), the kind's
    // label ("类型", "地区", "年份") and the kind's index (0, 1, 2). See CategoryView_iphone::choiceText.
    virtual void CategoryViewSelected(const ns::Ref<CategoryView_iphone>& categoryView, const std::string& text) = 0;
};
