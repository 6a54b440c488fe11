#pragma once
// What a themed search bar tells its delegate, on the main thread. A delegate of any class answers by
// deriving from this; every operation is optional and does nothing by default.

#include "foundation/Object.h"

#include <string>

class CustomSearchBar;

class CustomSearchBarDelegate {
public:
    virtual ~CustomSearchBarDelegate() = default;
    virtual void searchBarDidBeginEditing(const ns::Ref<CustomSearchBar>& searchBar) {}
    virtual void searchBarSearchButtonClicked(const ns::Ref<CustomSearchBar>& searchBar) {}
    virtual void textDidChange(const ns::Ref<CustomSearchBar>& searchBar, const std::string& searchText) {}
};
