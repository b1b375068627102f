#include "files/web_links.h"

#include "files/metadata_blocks.h"
#include "platform/shell.h"

namespace {
BrowserOpener gOpener = OpenWithShell;
}  // namespace

void SetBrowserOpener(BrowserOpener opener) { gOpener = opener ? opener : OpenWithShell; }

intptr_t OpenInBrowser(const PathRecord* path) { return path ? gOpener(path->path) : 0; }

intptr_t OpenMakerWebsite() { return gOpener(kMakerWebAddress); }

intptr_t OpenOtherProductPage() { return gOpener(kOtherProductAddress); }
