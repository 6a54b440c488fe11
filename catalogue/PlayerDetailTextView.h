#pragma once
// The detail page's scrolling text: a read-only text view whose text (the description) starts below the
// header views it carries as subviews (the icon, the labels, the grade and the three buttons). It reads
// as those subviews, each on its own, and then as the description where it is drawn, so that a person sees
// and taps the buttons as on any page. Main thread only.

#include "uikit/TextView.h"

class PlayerDetailTextView : public ui::TextView {
public:
    ui::ViewDescription describe() const override;
};
