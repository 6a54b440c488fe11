#pragma once
// The phone look of the load-more footer: "显示更多" centred, the arrow picture to its left, a grey spinner in
// the arrow's place while loading, and a 50-point pull to arm it. Main thread.

#include "core/LoadMoreViewBase.h"

class LoadMoreView_iphone : public LoadMoreViewBase {
public:
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
};
