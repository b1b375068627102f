// The maker's web site and written pages, opened in the user's browser
// through the window side.
#pragma once
#include <cstdint>

#include "files/paths.h"

// A further page of the maker's web site.
constexpr char kOtherProductAddress[] = "https://quillabrand.example/brackenworth";

// The shell's result (above 32 when the browser was started); no caller examines it.
intptr_t OpenInBrowser(const PathRecord* path);
intptr_t OpenMakerWebsite();
intptr_t OpenOtherProductPage();
