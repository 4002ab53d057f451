#pragma once
// <windows.h> for the toolkit's Win32 code. The system headers turn names such as
// PostMessage, SendMessage and DrawText into macros (PostMessageW, ...), which silently
// renames the toolkit's own methods of those names in every file that sees them and
// breaks linking against the portable core. Include this instead of <windows.h> wherever
// toolkit headers are used too, and call the system functions by their W names.
#include <windows.h>

#undef PostMessage
#undef SendMessage
#undef DrawText
