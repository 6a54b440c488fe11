#pragma once
// A themed image view with a centred 16-point title label (a themed label it holds as a subview, not
// retained otherwise). It takes no touches. Main thread.

#include "core/UIImageViewTheme.h"

class UILabelTheme;

class SignView : public UIImageViewTheme {
public:
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
    ns::Ref<UILabelTheme> titleLabel() const { return m_titleLabel.lock(); }

private:
    ns::Weak<UILabelTheme> m_titleLabel;
};
