#pragma once
// What a themed view answers: apply the look of the given theme (1 day, anything else night) and hand the
// same theme on to every subview that answers too. Views are themed on the main thread.

#include "foundation/Object.h"

class ThemeInfo;

class UIThemeDelegate {
public:
    virtual ~UIThemeDelegate() = default;
    virtual void chanageTheme(ns::Ref<ThemeInfo> theme) = 0;
};
