#pragma once
// What a search bar asks and tells its delegate, on the main thread. Every operation is optional: the
// questions answer yes by default, the notices do nothing.

#include "foundation/Object.h"
#include "uikit/TextRange.h"

#include <string>

namespace ui {

class SearchBar;

class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;

    virtual bool searchBarShouldBeginEditing(const ns::Ref<SearchBar>& searchBar) { return true; }
    virtual void searchBarTextDidBeginEditing(const ns::Ref<SearchBar>& searchBar) {}
    virtual bool searchBarShouldEndEditing(const ns::Ref<SearchBar>& searchBar) { return true; }
    virtual void searchBarTextDidEndEditing(const ns::Ref<SearchBar>& searchBar) {}
    virtual void textDidChange(const ns::Ref<SearchBar>& searchBar, const std::string& searchText) {}
    virtual bool shouldChangeTextInRange(const ns::Ref<SearchBar>& searchBar, TextRange range, const std::string& text)
    {
        return true;
    }
    virtual void searchBarSearchButtonClicked(const ns::Ref<SearchBar>& searchBar) {}
    virtual void searchBarCancelButtonClicked(const ns::Ref<SearchBar>& searchBar) {}
};

} // namespace ui
