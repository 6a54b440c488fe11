#pragma once
// The base of the framework's table rows. A row item is plain data that a data source lists and a cell
// shows; userInfo carries whatever the app attaches to the row (a record), and is not archived.
// Items archive their own fields with keyed archiving (a subclass writes its base's fields first); call
// registerCodingClasses() once before reading an archive of framework items. Main thread only.

#include "foundation/Coding.h"
#include "foundation/Object.h"

namespace fw {

class TableItem : public ns::Object, public ns::Coding {
public:
    ns::Ref<ns::Object> userInfo;

    void encodeWithCoder(ns::Coder& coder) override;
    ns::Ref<ns::Object> initWithCoder(ns::Coder& coder) override;

    // Registers the framework's item classes for keyed archiving under their names without the namespace
    // ("TableTextItem", ...).
    static void registerCodingClasses();
};

} // namespace fw
