#pragma once
// The download button of a row of the free-download screen: a custom button (made with initWithFrame) that
// carries the record of its row. The record is kept as any object, because the screen checks that it is a
// download record before it acts on it. Main thread.

#include "uikit/Button.h"

class DownFreeButton : public ui::Button {
public:
    // The record of the row (retained).
    ns::Ref<ns::Object> info;
};
