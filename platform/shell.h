// Opening a document or a web address with the user's default program, as
// the shell's "open" verb does.
#pragma once
#include <cstdint>

// Above 32 when the program was started (the shell's convention), else an
// error code. A path is in the "\" form; an address holds "://".
intptr_t OpenWithShell(const char* target);
