#pragma once
// The captions the kit shows of its own (the system bar items, the back button's fallback, the search bar's
// and the composers' buttons, a row's delete button; the movie player's controls use them too) speak the
// language of the application, as the phone shows its own buttons to the application's users: each English
// caption is the key of its text in the main bundle's strings table ("Localizable"), and shows as written
// when the table lacks it. Any thread (the bundle reads its table once).

#include <string>
#include <string_view>

namespace ui {

// The caption for the English one ("Cancel" reads "取消" in an application whose table says so).
std::string systemCaption(std::string_view english);

} // namespace ui
