// The native module has no dialog: a run that asks for one is refused.
#include "host/dialog_host.h"

bool OpenDialogHost(HostSession&, const std::vector<ScriptAction>&, std::string& error) {
  error = "--dialog needs the Windows module and qbhost.exe: the native module has no dialog";
  return false;
}

bool CloseDialogHost(HostSession&, std::string&) { return true; }
