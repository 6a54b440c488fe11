#include "framework/TableMoreButton.h"

namespace fw {

// Builds a load-more item from its text and optional subtitle; isLoading starts false.
ns::Ref<TableMoreButton> TableMoreButton::itemWithText(const std::string& text, const std::string& subtitle)
{
    auto item = ns::alloc<TableMoreButton>();
    item->text = text;
    item->subtitle = subtitle;
    return item;
}

} // namespace fw
