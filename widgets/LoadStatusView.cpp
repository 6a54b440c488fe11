/*
 * Builds the rounded dark panel with its spinner and text label, and sends every status method
 * through show(), which starts or stops the spinner, moves the label's centre and sets its text.
 * The begin methods pass Spinning and the outcome methods pass Stopped.
 */
#include "widgets/LoadStatusView.h"

#include "uikit/ActivityIndicatorView.h"
#include "uikit/Device.h"
#include "uikit/Font.h"
#include "uikit/Label.h"
#include "uikit/Layer.h"

#include <cmath>

ns::Ref<ui::View> LoadStatusView::initWithFrame(const ui::Rect& frame)
{
    if (!ui::View::initWithFrame(frame))
        return nullptr;
    const double width = frame.width();
    const double height = frame.height();
    setBackgroundColor(ui::Color(0, 0, 0, 0.65));
    layer()->cornerRadius = 15;

    indicatorView = ns::alloc<ui::ActivityIndicatorView>()->initWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::White);
    // The 20×20 spinner is centred across the panel, with its bottom edge 10 points above the
    // middle; a 200×100 panel puts it at (90, 20), so it spans y 20 to 40.
    indicatorView->setFrame(ui::Rect(std::trunc(width / 2 - 10), std::trunc(height / 2 - 30), 20, 20));
    addSubview(indicatorView);

    infoLabel = ns::alloc<ui::Label>();
    // The label spans the full width and is 20 tall, starting at the middle; show() later moves
    // its centre.
    infoLabel->initWithFrame(ui::Rect(0, height / 2, width, 20));
    infoLabel->setTextColor(ui::Color::whiteColor());
    const bool tablet = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
    // The size is 18 points on a Pad idiom and 15 on every other idiom.
    infoLabel->setFont(ui::Font::fontWithName("Arial", tablet ? 18 : 15));
    infoLabel->setBackgroundColor(ui::Color::clearColor());
    infoLabel->setTextAlignment(ui::TextAlignment::Center);
    infoLabel->adjustsFontSizeToFitWidth = true;
    addSubview(infoLabel);
    return self<ui::View>();
}

void LoadStatusView::beginLoading()
{
    show(Spinner::Spinning, "正在更新列表");
}

void LoadStatusView::beginLoadApp()
{
    show(Spinner::Spinning, "加载中");
}

void LoadStatusView::beginSearch()
{
    show(Spinner::Spinning, "正在搜索,请稍候");
}

void LoadStatusView::loadWithoutApp()
{
    if (superview())
        show(Spinner::Stopped, "没有符合的应用");
}

void LoadStatusView::loadFail()
{
    show(Spinner::Stopped, "网络连接失败");
}

void LoadStatusView::loadFavriteFail()
{
    show(Spinner::Stopped, "还没有收藏任何应用");
}

void LoadStatusView::loadByString(const std::string& text)
{
    show(Spinner::Stopped, text);
}

void LoadStatusView::show(Spinner spinner, const std::string& text)
{
    // The size comes from the panel's frame, and the centre is set in the panel's own coordinates.
    const ui::Size size = frame().size;
    const bool spinning = spinner == Spinner::Spinning;
    if (spinning)
        indicatorView->startAnimating();
    else
        indicatorView->stopAnimating();
    // For a 200×100 panel the text centres at (100, 60) while spinning, so its top at 50 sits
    // below the spinner's bottom at 40. When stopped it centres at (100, 50).
    infoLabel->setCenter({ size.width / 2, size.height / 2 + (spinning ? kTextDropWhileSpinning : 0) });
    infoLabel->setText(text);
}
