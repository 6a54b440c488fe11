/*
 * Builds a search bar from a themed background picture, a magnifier icon, a hidden clear button
 * and a text field, and passes the field's events on to a weakly held delegate. initWithFrame
 * connects the button's tap to onClear and the field's editing-changed action to
 * textFieldDidChange, and makes the bar the field's delegate, so begin-editing and return reach it
 * too. Each relay locks the weak delegate and calls it only when it derives from
 * CustomSearchBarDelegate. Whether the clear button shows depends on canShowClear and on the text
 * being empty (during edits) or blank (in setText).
 */
#include "widgets/CustomSearchBar.h"

#include "core/UIButtonTheme.h"
#include "core/ThemeInfo.h"
#include "core/UIImageViewTheme.h"
#include "core/UIThemeTextViews.h"
#include "foundation/ThreadCheck.h"
#include "uikit/Font.h"
#include "widgets/CustomSearchBarDelegate.h"
#include "widgets/ThemedImageViews.h"

#include <cmath>

namespace {

constexpr double kIconSide = 19;
constexpr double kFieldLeft = 29;
constexpr double kRightSpace = 24;

bool isBlank(const std::string& text)
{
    // Only spaces and tabs count as blank, so "" and " \t" are blank, while " a" or a newline is
    // not.
    return text.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

ns::Ref<ui::View> CustomSearchBar::initWithFrame(const ui::Rect& frame)
{
    if (!UIViewTheme::initWithFrame(frame))
        return nullptr;
    const double width = frame.size.width;
    const double height = frame.size.height;
    canShowClear = true;
    auto me = self<CustomSearchBar>();

    backImageView = ThemedImageViews::make(ui::Rect(0, 0, width, height), "day_searchbar_bg2", "night_searchbar_bg2");
    addSubview(backImageView);

    // Centres an 18-point box vertically, rounded down: a height of 31 gives trunc(6.5) = 6.
    const double iconY = std::trunc((height - 18) / 2);
    findImageView = ThemedImageViews::make(ui::Rect(5, iconY, kIconSide, kIconSide), "day_searchbar_find", "night_searchbar_find");
    addSubview(findImageView);

    clearBtn = ns::alloc<UIButtonTheme>();
    // The clear button sits kRightSpace from the right edge: a width of 300 puts it at x 276.
    clearBtn->initWithFrame(ui::Rect(std::trunc(width - kRightSpace), iconY, kIconSide, kIconSide));
    clearBtn->showsTouchWhenHighlighted = false;
    clearBtn->setHidden(true);
    clearBtn->addTarget(ui::Action(me, &CustomSearchBar::onClear), ui::ControlEvent::TouchUpInside);
    clearBtn->setImagePathByType(ThemeInfo::kDay, "day_searchbar_clear", "png");
    clearBtn->setImagePathByType(ThemeInfo::kNight, "night_searchbar_clear", "png");
    addSubview(clearBtn);

    textfield = ns::alloc<UITextFieldTheme>();
    // The field runs from the magnifier's right to the clear button's left edge, inset 5 at top
    // and bottom: a width of 300 gives 300 - 29 - 24 = 247, ending at x 276.
    textfield->initWithFrame(ui::Rect(kFieldLeft, 5, width - kFieldLeft - kRightSpace, height - 10));
    textfield->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(me));
    textfield->contentVerticalAlignment = ui::ContentVerticalAlignment::Center;
    textfield->setBackgroundColor(ui::Color::clearColor());
    textfield->textAlignment = ui::TextAlignment::Left;
    textfield->setFont(ui::Font::fontWithName("Arial-BoldMT", 14));
    textfield->returnKeyType = ui::ReturnKeyType::Search;
    textfield->addTarget(ui::Action(me, &CustomSearchBar::textFieldDidChange), ui::ControlEvent::EditingChanged);
    textfield->dayTextColor = ui::Color::grayColor();
    textfield->nightTextColor = ui::Color::fromRGB255(108, 123, 145);
    addSubview(textfield);
    return me;
}

std::string CustomSearchBar::text() const
{
    return textfield ? textfield->text() : std::string();
}

void CustomSearchBar::setText(const std::string& text)
{
    if (!textfield)
        return;
    textfield->setText(text);
    // A blank text never changes the button, so a button already shown stays shown.
    if (!isBlank(text) && canShowClear)
        clearBtn->setHidden(false);
}

void CustomSearchBar::onClear(const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    if (!textfield)
        return;
    textfield->setText("");
    // The text changes here without a user edit, so outside editing the editing-changed actions
    // are sent by hand; textFieldDidChange then hides the button and tells the delegate.
    if (!textfield->isFirstResponder())
        textfield->sendActionsForControlEvents(ui::ControlEvent::EditingChanged);
}

void CustomSearchBar::textFieldDidChange(const ns::Ref<ns::Object>&)
{
    const std::string current = text();
    // This tests for empty rather than blank, so typing " " shows the button, although setText("
    // ") would not.
    clearBtn->setHidden(current.empty() || !canShowClear);
    auto receiver = m_delegate.lock();
    if (auto* delegate = dynamic_cast<CustomSearchBarDelegate*>(receiver.get()))
        delegate->textDidChange(self<CustomSearchBar>(), current);
}

void CustomSearchBar::textFieldDidBeginEditing(const ns::Ref<ui::TextField>&)
{
    auto receiver = m_delegate.lock();
    if (auto* delegate = dynamic_cast<CustomSearchBarDelegate*>(receiver.get()))
        delegate->searchBarDidBeginEditing(self<CustomSearchBar>());
}

bool CustomSearchBar::textFieldShouldReturn(const ns::Ref<ui::TextField>&)
{
    ns::checkMainThread();
    auto receiver = m_delegate.lock();
    if (auto* delegate = dynamic_cast<CustomSearchBarDelegate*>(receiver.get()))
        delegate->searchBarSearchButtonClicked(self<CustomSearchBar>());
    // Always lets the return key through, whether or not a delegate answers.
    return true;
}

bool CustomSearchBar::becomeFirstResponder()
{
    if (textfield && !textfield->isFirstResponder())
        textfield->becomeFirstResponder();
    return true;
}

bool CustomSearchBar::resignFirstResponder()
{
    if (textfield && textfield->isFirstResponder())
        textfield->resignFirstResponder();
    return true;
}
