/*
 * Shows the pull-to-refresh header above a table: two centred labels for status and last-update
 * time, an arrow image and a spinner, all anchored to the header's bottom edge. setStatus moves
 * among three states, changing the status text, turning or hiding the arrow, and running the
 * spinner. setUpdateDate and setCurrentDate fill the last-updated line. The view only shows the
 * status it is given; its owner decides when to change it.
 */
#include "framework/TableHeaderDragRefreshView.h"

#include "foundation/Bundle.h"
#include "foundation/Clock.h"
#include "foundation/DateFormatter.h"
#include "foundation/Format.h"
#include "framework/StyleSheet.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"

namespace fw {

namespace {

// Distances from the header's bottom edge to the top of each line, so the status line sits above
// the last-updated line.
constexpr double kStatusTop = 48;
constexpr double kUpdatedTop = 30;
constexpr double kLineHeight = 20;
constexpr double kArrowSize = 30;

// The label stretches with the header's width and has a clear background; colour and shadow come
// from the global style sheet only when one exists.
ns::Ref<ui::Label> makeLabel(const ns::Ref<ui::Font>& font)
{
    auto label = ns::alloc<ui::Label>();
    label->init();
    label->autoresizingMask = ui::Autoresizing::FlexibleWidth;
    label->setFont(font);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clearColor());
    label->opaque = false;
    if (auto styleSheet = StyleSheet::globalStyleSheet()) {
        label->setTextColor(styleSheet->tableRefreshHeaderTextColor());
        label->shadowColor = styleSheet->tableRefreshHeaderTextShadowColor();
        label->shadowOffset = styleSheet->tableRefreshHeaderTextShadowOffset();
    }
    return label;
}

} // namespace

ns::Ref<ui::View> TableHeaderDragRefreshView::initWithFrame(const ui::Rect& frame)
{
    if (!View::initWithFrame(frame))
        return nullptr;
    auto styleSheet = StyleSheet::globalStyleSheet();
    // Fixed system fonts stand in when there is no global style sheet.
    m_lastUpdatedLabel = makeLabel(styleSheet ? styleSheet->tableRefreshHeaderLastUpdatedFont() : ui::Font::systemFontOfSize(12));
    m_statusLabel = makeLabel(styleSheet ? styleSheet->tableRefreshHeaderStatusFont() : ui::Font::boldSystemFontOfSize(13));
    m_arrowImage = ns::alloc<ui::ImageView>()->initWithImage(ui::Image::imageNamed("blueArrow.png"));
    m_activityView = ns::alloc<ui::ActivityIndicatorView>()->initWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
    m_activityView->setHidesWhenStopped(true);
    addSubview(m_lastUpdatedLabel);
    addSubview(m_statusLabel);
    addSubview(m_arrowImage);
    addSubview(m_activityView);
    // The status is set to another state first, and setStatus(PullToReload) then applies the
    // starting text, arrow and spinner.
    m_status = Status::ReleaseToReload;
    setStatus(Status::PullToReload);
    return self<ui::View>();
}

void TableHeaderDragRefreshView::setStatus(Status status)
{
    // Before initWithFrame has built the subviews the call does nothing, not even storing the
    // status.
    if (!m_statusLabel)
        return;
    m_status = status;
    auto& bundle = ns::Bundle::mainBundle();
    switch (status) {
    case Status::ReleaseToReload:
        m_statusLabel->setText(bundle.localizedStringForKey("Release to update..."));
        m_arrowImage->setHidden(false);
        // Rotated by pi so the arrow points the other way once the table is pulled far enough.
        m_arrowImage->setTransform(ui::AffineTransform::rotation(M_PI));
        m_activityView->stopAnimating();
        break;
    case Status::PullToReload:
        m_statusLabel->setText(bundle.localizedStringForKey("Pull down to update..."));
        m_arrowImage->setHidden(false);
        m_arrowImage->setTransform(ui::AffineTransform::identity());
        m_activityView->stopAnimating();
        break;
    case Status::Loading:
        m_statusLabel->setText(bundle.localizedStringForKey("Updating..."));
        // The arrow is hidden while loading, and the spinner shows only while it animates because
        // it hides when stopped.
        m_arrowImage->setHidden(true);
        m_activityView->startAnimating();
        break;
    }
}

void TableHeaderDragRefreshView::setUpdateDate(std::optional<ns::Date> date)
{
    // The date is stored even when the label does not exist yet; the text is set only once it
    // does.
    m_updateDate = date;
    if (!m_lastUpdatedLabel)
        return;
    if (!date) {
        // No date empties the line instead of leaving the last text.
        m_lastUpdatedLabel->setText("");
        return;
    }
    ns::DateFormatter formatter("yyyy-MM-dd HH:mm");
    // The date, written as "yyyy-MM-dd HH:mm", fills the %@ slot of the localized "Last updated"
    // string.
    m_lastUpdatedLabel->setText(ns::format(ns::Bundle::mainBundle().localizedStringForKey("Last updated: %@"), formatter.stringFromDate(*date)));
}

void TableHeaderDragRefreshView::setCurrentDate()
{
    setUpdateDate(ns::Date { ns::Clock::now() });
}

// The lines and the arrow stay at the bottom edge, the part the table shows while it is pulled down.
void TableHeaderDragRefreshView::layoutSubviews()
{
    auto size = bounds().size;
    m_lastUpdatedLabel->setFrame(ui::Rect(0, size.height - kUpdatedTop, size.width, kLineHeight));
    m_statusLabel->setFrame(ui::Rect(0, size.height - kStatusTop, size.width, kLineHeight));
    // The arrow column starts 25 from the left and is kArrowSize wide and 55 tall, with its top 65
    // above the bottom edge.
    m_arrowImage->setFrame(ui::Rect(25, size.height - 65, kArrowSize, 55));
    auto spinner = m_activityView->sizeThatFits(size);
    // The spinner is centred on the arrow column, with its centre 38 above the bottom edge. A
    // 20×20 spinner in a header 60 tall lands at x 30, y 12.
    m_activityView->setFrame(ui::Rect(25 + (kArrowSize - spinner.width) / 2, size.height - 38 - spinner.height / 2, spinner.width, spinner.height));
}

} // namespace fw
