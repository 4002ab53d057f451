#pragma once
#include <span>

#include "pages/mouse/MouseEmbeddedPages.h"

// Registers the layout tag of every family page that the program has, so the main window's
// layout creates them. Tags of families without a page create nothing.
void RegisterPages();

// The screens the mouse settings pages embed by their layouts' tags.
std::span<const EmbeddedPageEntry> embeddedMousePages();
