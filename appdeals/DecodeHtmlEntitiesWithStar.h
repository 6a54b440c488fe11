#pragma once
// Decodes the entities the app-search service writes in app titles. Each entity is replaced everywhere,
// one after the other: "&amp;", "&#39;", "&#34;", "&#169;", "&lt;", "&gt;", "&#9733;" (the star). Since
// "&amp;" goes first, an entity with an escaped ampersand ("&amp;lt;") comes out as its character ("<").
// Pure; any thread.

#include <string>

std::string DecodeHtmlEntitiesWithStar(const std::string& text);
