#pragma once

// Registers the layout tag of every family page that the program has, so the main window's
// layout creates them. Tags of families without a page create nothing.
void RegisterPages();
