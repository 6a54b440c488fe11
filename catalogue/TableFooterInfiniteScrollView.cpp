/*
 * Builds and lays out the footer that loads more rows. initWithFrame creates a centred status
 * label, styled from the global style sheet when there is one, and a grey spinner. setLoading and
 * setEnded switch the spinner and the caption and ask for a redraw, and layoutSubviews places both
 * parts from the view's size. drawRect and describe paint the same grey fill, and add the 5-point
 * dot from dotRect only while m_loading is false.
 */
#include "catalogue/TableFooterInfiniteScrollView.h"

#include "foundation/Bundle.h"
#include "framework/StyleSheet.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/Drawing.h"
#include "uikit/Label.h"
#include "uikit/ViewDescription.h"

#include <cmath>

namespace {

const ui::Color kFooterFillColor = ui::Color::fromRGB255(239, 239, 239);
const ui::Color kFooterDotColor = ui::Color(0.75, 0.75, 0.75);
constexpr double kFooterDotDiameter = 5;

// Positions are worked out in single precision and rounded to whole points, halves away from zero.
double footerPoint(float value)
{
    // Rounding is done on the float. For example, 7.5 becomes 8 and -2.5 becomes -3.
    return static_cast<double>(std::round(value));
}

} // namespace

ns::Ref<ui::View> TableFooterInfiniteScrollView::initWithFrame(const ui::Rect& frame)
{
    if (!ui::View::initWithFrame(frame))
        return nullptr;
    m_infolabel = ns::alloc<ui::Label>();
    m_infolabel->init();
    // The flexible side margins keep both subviews centred if the width changes before the next
    // layout.
    m_infolabel->autoresizingMask = ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin;
    // Without a global style sheet the label keeps its default font and colours.
    if (auto styleSheet = fw::StyleSheet::globalStyleSheet()) {
        m_infolabel->setFont(styleSheet->tableRefreshHeaderStatusFont());
        m_infolabel->setTextColor(styleSheet->tableRefreshHeaderTextColor());
        m_infolabel->shadowColor = styleSheet->tableRefreshHeaderTextShadowColor();
        m_infolabel->shadowOffset = styleSheet->tableRefreshHeaderTextShadowOffset();
    }
    m_infolabel->setBackgroundColor(ui::Color::clearColor());
    m_infolabel->setTextAlignment(ui::TextAlignment::Center);
    addSubview(m_infolabel);

    m_indicator = ns::alloc<ui::ActivityIndicatorView>();
    m_indicator->initWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
    m_indicator->autoresizingMask = ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin;
    addSubview(m_indicator);
    return self<ui::View>();
}

void TableFooterInfiniteScrollView::setLoading(bool loading)
{
    m_loading = loading;
    if (loading)
        m_indicator->startAnimating();
    else
        m_indicator->stopAnimating();
    const char* key = loading ? "Show more applications" : "Search for more free applications";
    m_infolabel->setText(ns::Bundle::mainBundle().localizedStringForKey(key, ""));
    // Needed because drawRect draws the dot according to m_loading, so switching states must
    // repaint.
    setNeedsDisplay();
}

void TableFooterInfiniteScrollView::setEnded()
{
    // This must come before setLoadinfo. Otherwise setLoading would overwrite the end caption with
    // the idle one.
    setLoading(false);
    setLoadinfo(ns::Bundle::mainBundle().localizedStringForKey("No more applications", ""));
}

void TableFooterInfiniteScrollView::setLoadinfo(const std::string& info)
{
    m_infolabel->setText(info);
}

void TableFooterInfiniteScrollView::layoutSubviews()
{
    const float width = static_cast<float>(bounds().width());
    const float height = static_cast<float>(bounds().height());
    const float labelWidth = width;
    // Example for a 320 by 60 view: the label is 320 by 15, placed at x 0 and y round(15 - 7.5) =
    // 8.
    const float labelHeight = height * 0.25f;
    m_infolabel->setFrame(ui::Rect(footerPoint(width / 2 - labelWidth / 2), footerPoint(height * 0.25f - labelHeight / 2),
        static_cast<double>(labelWidth), static_cast<double>(labelHeight)));
    // The spinner keeps its own size and is only moved. For example, a 20 by 20 spinner in a 320
    // by 60 view lands at x round(160 - 10) = 150 and y round(30 + 15 - 10) = 35.
    const ui::Size spinner = m_indicator->bounds().size;
    const float spinnerWidth = static_cast<float>(spinner.width);
    const float spinnerHeight = static_cast<float>(spinner.height);
    m_indicator->setFrame(ui::Rect(footerPoint(width / 2 - spinnerWidth / 2),
        footerPoint(height / 2 + height * 0.25f - spinnerHeight / 2), spinner.width, spinner.height));
}

ui::Rect TableFooterInfiniteScrollView::dotRect(ui::Size size)
{
    // Example for 320 by 60: x round(160 - 2.5) = 158, y round(30 - 2.5) = 28, with a 5 by 5
    // square.
    const float half = static_cast<float>(kFooterDotDiameter / 2);
    return ui::Rect(footerPoint(static_cast<float>(size.width) * 0.5f - half), footerPoint(static_cast<float>(size.height) * 0.5f - half),
        kFooterDotDiameter, kFooterDotDiameter);
}

void TableFooterInfiniteScrollView::drawRect(const ui::Rect& rect)
{
    auto* context = ui::GraphicsContext::current();
    // With no current context nothing is drawn.
    if (!context)
        return;
    // Only the dirty rect is filled.
    context->fillRect(kFooterFillColor, rect);
    if (!m_loading)
        context->fillRect(kFooterDotColor, dotRect(bounds().size));
}

ui::ViewDescription TableFooterInfiniteScrollView::describe() const
{
    ui::ViewDescription description = ui::View::describe();
    // The base drawings are dropped, so only the fill and, while idle, the dot remain. The dot is
    // given a corner radius of half its diameter.
    description.drawings.clear();
    description.drawings.push_back(ui::ShapeDrawing { bounds(), kFooterFillColor });
    if (!m_loading)
        description.drawings.push_back(ui::ShapeDrawing { dotRect(bounds().size), kFooterDotColor, kFooterDotDiameter / 2 });
    return description;
}
