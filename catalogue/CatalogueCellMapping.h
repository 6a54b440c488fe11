#pragma once
// The catalogue's rows in the framework's lists: install() makes every fw::TableViewDataSource map the
// three row items to their cells (a subclass of an item to its item's cell) before the framework's own
// mapping is asked, so no framework class can catch them. Other objects are left to the framework.
// The shell installs it at start-up; tests install it themselves. Main thread only.

#include "foundation/Object.h"

namespace ns {
class Class;
}

class CatalogueCellMapping {
public:
    // Installs the mapping into the framework's data sources (installing again changes nothing).
    static void install();
    // The cell class of a catalogue row item; null for any other object.
    static ns::Class* cellClassForObject(const ns::Ref<ns::Object>& object);
};
