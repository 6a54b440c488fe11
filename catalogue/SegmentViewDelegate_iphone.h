#pragma once
// What the kind switch of the category sheet tells the sheet it sits in: a kind was selected (also the one
// already selected), so that the sheet shows that kind's list. Main thread.

#include "foundation/Object.h"

class SegmentView_iphone;

class SegmentViewDelegate_iphone {
public:
    virtual ~SegmentViewDelegate_iphone() = default;

    virtual void onChangeType(const ns::Ref<SegmentView_iphone>& segmentView) = 0;
};
