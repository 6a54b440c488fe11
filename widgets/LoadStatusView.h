#pragma once
// A rounded dark panel with a spinner and one line of white text that tells how a list's first load
// stands: updating, loading, searching (spinner on, text a little below the middle), or one of the
// outcomes (spinner off, text in the middle). The owner adds and removes the panel; it never shows or
// hides itself. Main thread only.

#include "uikit/View.h"

#include <string>

namespace ui {
class ActivityIndicatorView;
class Label;
}

class LoadStatusView : public ui::View {
public:
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    void beginLoading();
    void beginLoadApp();
    void beginSearch();
    // Only while the panel is in a view hierarchy; otherwise nothing changes.
    void loadWithoutApp();
    void loadFail();
    void loadFavriteFail();
    void loadByString(const std::string& text);

    ns::Ref<ui::Label> infoLabel;
    ns::Ref<ui::ActivityIndicatorView> indicatorView;

private:
    // While the spinner turns the text sits this far below the middle, clear of it.
    static constexpr double kTextDropWhileSpinning = 10;

    enum class Spinner { Spinning, Stopped };
    void show(Spinner spinner, const std::string& text);
};
