#pragma once
// The style sheet of the user statistics: the framework's default sheet with two text styles that the
// statistics lines use as span classes, "grayText" (system 14, grey 102) and "grassText" (system 14, grass
// green 52, 161, 32), both left aligned. Main thread only.

#include "framework/DefaultStyleSheet.h"

class TextUserStyleSheet : public fw::DefaultStyleSheet {
public:
    ns::Ref<fw::StyleSheet> init() override;

    static ns::Ref<fw::Style> grayText();
    static ns::Ref<fw::Style> grassText();
};
