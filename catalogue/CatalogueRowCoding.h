#pragma once
// Keyed archiving of the catalogue's list rows: registers the three row items under their class names
// ("TableStarImageItem", "TableSubImageItem", "TableSearchImageItem"), once before an archive of them is
// read. Kept apart from the items, so that their common base does not reach its subclasses. Main thread.

void registerCatalogueRowCodingClasses();
