#include "files/web_links.h"

#include "core/module_variant.h"
#include "files/metadata_blocks.h"
#include "platform/shell.h"
#include "ui/alerts.h"

namespace {
BrowserOpener gOpener = OpenWithShell;
}  // namespace

void SetBrowserOpener(BrowserOpener opener) { gOpener = opener ? opener : OpenWithShell; }

intptr_t OpenInBrowser(const PathRecord* path) { return path ? gOpener(path->path) : 0; }

intptr_t OpenMakerWebsite() {
  const intptr_t result = gOpener(kMakerWebAddress);
  // The shell reports a failure below 32; the 32-bit module says so.
  if (result < 32 && GetModuleVariant() == ModuleVariant32) ShowAlertDialog("COMPLAIN_BW");
  return result;
}

intptr_t OpenOtherProductPage() { return gOpener(kOtherProductAddress); }
