#pragma once
// The genre launcher of a catalogue page, on the launcher frame: 21 fixed app-store genres on three pages
// ("All" and 20 genres), each badged with the number of current offers the app-deals service reports for
// the page's list (page 1 limited-time free, 2 price cuts, 3 and 4 free). Tapping a genre logs "appcategory";
// when it has offers, the catalogue page of the same number ("tt://appProductView/<page>") gets the genre's
// name as its subtitle (none for "All") and the genre id as its category, and this screen goes back.
// Main thread only.

#include "appdeals/screens/LauncherScreenController.h"
#include "framework/URLRequestDelegate.h"
#include "services/AppDealsRequestKeeper.h"

#include <cstdint>
#include <string>

namespace ns {
class Class;
}

class CategoryViewController : public LauncherScreenController, public fw::URLRequestDelegate {
public:
    static constexpr const char* kRoutePattern = "tt://categoryView/(initWithAppPage:)";
    static constexpr const char* kPersistenceKey = "category_launcher";
    static constexpr const char* kItemURLPrefix = "fb://category_item_";

    // The route's class, with initWithAppPage: as its initialiser.
    static ns::Class& routeClass();

    ns::Ref<CategoryViewController> initWithAppPage(const std::string& page);
    ns::Ref<ui::ViewController> initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle) override;

    std::int32_t page() const { return m_page; }
    void setPage(std::int32_t page) { m_page = page; }

    void loadView() override;
    // Asks the service for the offers of the page's list.
    void load();

    void didSelectItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item) override;

    void requestDidStartLoad(const ns::Ref<fw::URLRequest>& request) override;
    void requestDidFinishLoad(const ns::Ref<fw::URLRequest>& request) override;
    void didFailLoadWithError(const ns::Ref<fw::URLRequest>& request, const std::string& error) override;
    void requestDidCancelLoad(const ns::Ref<fw::URLRequest>& request) override;

    const ns::Ref<fw::URLRequest>& loadingRequest() const { return m_requests.loadingRequest(); }

protected:
    std::vector<fw::LauncherView::Page> defaultPages() const override;

private:
    std::int32_t m_page = 0;
    AppDealsRequestKeeper m_requests;
};
