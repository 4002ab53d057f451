#pragma once
#include <string>

// The name of the current language as the main window's language combo shows it (for
// example "French"). The language service sets it whenever it applies a language; the key
// tables read it at every call, so switching language switches the keyboard layout at once.
//
// The name may be given as toolkit markup ("%{*200}"): it is resolved through the current
// text table when read, exactly as the combo would show it. Safe to call from any thread.
void setCurrentLanguageName(std::string shownName);
std::string currentLanguageName();

// True when the current language name equals, ignoring case, language text 200 (the name
// under which the French language files present themselves). No language means no French.
bool isFrenchKeyboardLayout();

// The texts of ids "*015", "*016", "*017", "*195" and "*196" as they were when the main
// window last applied a language; the macro folder page labels events with them.
struct CachedLanguageTexts {
    std::string text015, text016, text017, text195, text196;
};
// Re-reads the five texts from the current text table.
void refreshCachedLanguageTexts();
CachedLanguageTexts cachedLanguageTexts();
