/*
 * Builds a launcher item's button from the item's current state: an ImageView icon, a caption
 * label, an optional badge label and an optional close button. updateFromItem reads the item,
 * adding or removing the badge and close button, and asks for layout. layoutSubviews then places
 * everything from the bounds. The close button calls back into the item's grid.
 */
#include "framework/LauncherButton.h"

#include "framework/ImageView.h"
#include "framework/LauncherItem.h"
#include "framework/LauncherView.h"
#include "uikit/Font.h"
#include "uikit/Label.h"

#include <algorithm>

namespace fw {

namespace {

constexpr double kLauncherCaptionHeight = 20;
constexpr double kBadgeHeight = 20;
constexpr double kBadgeFontSize = 13;
// How far a badge stands out past its icon's top right corner, and the room it keeps from the button's
// edges (a button of the grid's last column ends at the screen's edge, one of its first row at the bar).
constexpr double kBadgeOverhang = 6;
constexpr double kBadgeMargin = 3;

} // namespace

LauncherButton::LauncherButton() = default;
LauncherButton::~LauncherButton() = default;

ns::Ref<LauncherButton> LauncherButton::initWithItem(const ns::Ref<LauncherItem>& item)
{
    ui::Button::initWithFrame(ui::Rect());
    m_item = item;
    // The icon and caption do not take touches, so a tap anywhere lands on the button itself.
    m_iconView = std::static_pointer_cast<ImageView>(ns::alloc<ImageView>()->init());
    m_iconView->userInteractionEnabled = false;
    m_iconView->setBackgroundColor(ui::Color::clearColor());
    addSubview(m_iconView);
    m_captionLabel = std::static_pointer_cast<ui::Label>(ns::alloc<ui::Label>()->init());
    m_captionLabel->userInteractionEnabled = false;
    m_captionLabel->setFont(ui::Font::systemFontOfSize(11));
    m_captionLabel->setTextAlignment(ui::TextAlignment::Center);
    m_captionLabel->setBackgroundColor(ui::Color::clearColor());
    addSubview(m_captionLabel);
    // The subviews exist before the first update, which writes into them.
    updateFromItem();
    return self<LauncherButton>();
}

void LauncherButton::setEditing(bool editing)
{
    m_editing = editing;
    if (m_closeButton)
        m_closeButton->setHidden(!editing);
}

void LauncherButton::updateFromItem()
{
    if (!m_item)
        return;
    if (m_item->image()) {
        // The address is cleared before the picture object is set, so no load in flight or pending
        // can replace it.
        m_iconView->setUrlPath("");
        m_iconView->setImage(m_item->image());
    } else {
        // With no picture object, the icon loads the item's address; an unchanged address already
        // shown or loading starts nothing new.
        m_iconView->setUrlPath(m_item->imageURL());
    }
    m_captionLabel->setText(m_item->title());

    // The badge label is made only when there is badge text, and is removed again when the text
    // goes away.
    if (auto badge = m_item->badgeText()) {
        if (!m_badgeLabel) {
            m_badgeLabel = std::static_pointer_cast<ui::Label>(ns::alloc<ui::Label>()->init());
            m_badgeLabel->userInteractionEnabled = false;
            m_badgeLabel->setFont(ui::Font::boldSystemFontOfSize(kBadgeFontSize));
            m_badgeLabel->setTextColor(ui::Color::whiteColor());
            m_badgeLabel->setBackgroundColor(ui::Color::redColor());
            m_badgeLabel->setTextAlignment(ui::TextAlignment::Center);
            addSubview(m_badgeLabel);
        }
        m_badgeLabel->setText(*badge);
    } else if (m_badgeLabel) {
        m_badgeLabel->removeFromSuperview();
        m_badgeLabel = nullptr;
    }

    // The close button exists only while the item can be deleted. It is made hidden unless the
    // button is already editing.
    if (m_item->canDelete && !m_closeButton) {
        m_closeButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
        m_closeButton->setTitle("×", ui::ControlStates::Normal);
        m_closeButton->setBackgroundColor(ui::Color::darkGrayColor());
        m_closeButton->addTarget(ui::Action(self<LauncherButton>(), &LauncherButton::closeTapped),
            ui::ControlEvent::TouchUpInside);
        m_closeButton->setHidden(!m_editing);
        addSubview(m_closeButton);
    } else if (!m_item->canDelete && m_closeButton) {
        m_closeButton->removeFromSuperview();
        m_closeButton = nullptr;
    }
    // The badge and close button may have just appeared, so they need frames.
    setNeedsLayout();
}

void LauncherButton::closeTapped()
{
    if (!m_item)
        return;
    // The grid is reached through the item's weak link; an item in no grid does nothing.
    if (auto launcher = m_item->launcher())
        launcher->closeItem(m_item);
}

void LauncherButton::layoutSubviews()
{
    ui::Button::layoutSubviews();
    if (!m_iconView) // laid out by the base initialiser before the parts exist
        return;
    const ui::Size size = bounds().size;
    // The icon is a square 10 smaller than the room above the caption; for an 80×100 button,
    // min(80, 80) − 10 = 70 wide, placed at x 5 and y 5.
    const double side = std::max(0.0, std::min(size.width, size.height - kLauncherCaptionHeight) - 10);
    m_iconView->setFrame(ui::Rect((size.width - side) / 2, 5, side, side));
    m_captionLabel->setFrame(ui::Rect(0, size.height - kLauncherCaptionHeight, size.width, kLauncherCaptionHeight));
    if (m_badgeLabel) {
        const ui::Rect icon = m_iconView->frame();
        const double width = std::max(kBadgeHeight, m_badgeLabel->sizeThatFits(size).width + 8);
        // The badge sits 6 past the icon's top-right corner, kept 3 inside the button. With icon
        // (5,5,70,70) in an 80-wide button and a label fitting 12: width = max(20, 20) = 20, right
        // = min(81, 77) = 77, top = max(3, −1) = 3, giving frame (57,3,20,20).
        const double right = std::min(icon.maxX() + kBadgeOverhang, size.width - kBadgeMargin);
        const double top = std::max(kBadgeMargin, icon.minY() - kBadgeOverhang);
        m_badgeLabel->setFrame(ui::Rect(right - width, top, width, kBadgeHeight));
    }
    if (m_closeButton)
        m_closeButton->setFrame(ui::Rect(0, 0, kCloseButtonSize, kCloseButtonSize));
}

} // namespace fw
