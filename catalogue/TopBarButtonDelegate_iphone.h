#pragma once
// What a top-bar title button tells the object that handles it, on the main thread.

#include "foundation/Object.h"

class TopBarButton_iphone;

class TopBarButtonDelegate_iphone {
public:
    virtual ~TopBarButtonDelegate_iphone() = default;

    // The title was tapped.
    virtual void TopBarButtonSelected(const ns::Ref<TopBarButton_iphone>& button) = 0;
};
