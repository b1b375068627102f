#include "files/web_links.h"

#include "files/metadata_blocks.h"
#include "ui/window_side.h"

intptr_t OpenInBrowser(const PathRecord* path) { return path ? OpenInUserBrowser(path->path) : 0; }

intptr_t OpenMakerWebsite() { return OpenInUserBrowser(kMakerWebAddress); }

intptr_t OpenOtherProductPage() { return OpenInUserBrowser(kOtherProductAddress); }
