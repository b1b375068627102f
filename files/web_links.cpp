#include "files/web_links.h"

#include "files/metadata_blocks.h"
#include "records/window_side.h"
#include "sdk/module_variant.h"

intptr_t OpenInBrowser(const PathRecord* path) { return path ? OpenInUserBrowser(path->path) : 0; }

intptr_t OpenMakerWebsite() {
  const intptr_t result = OpenInUserBrowser(kMakerWebAddress);
  // The shell reports a failure below 32; the 32-bit module says so.
  if (result < 32 && GetModuleVariant() == ModuleVariant32) ShowAlertDialog("COMPLAIN_BW");
  return result;
}

intptr_t OpenOtherProductPage() { return OpenInUserBrowser(kOtherProductAddress); }
